#pragma once
// Image operations on RgbImage: resample, brightness/contrast/saturation, rotate, flip.
// Pure functions: the source is never changed.

#include "convert/rgb_image.h"

namespace tessitype {

// Height of a picture resampled to `width`: sourceHeight × width div sourceWidth, at least 1.
int ResampledHeight(int sourceWidth, int sourceHeight, int width);

// The picture at `width` pixels wide, aspect ratio kept (ResampledHeight), with a linear
// filter that averages every source pixel when shrinking. An empty source or a width below 1
// gives an empty picture.
RgbImage Resample(const RgbImage& source, int width);

// Brightness -100..512, contrast -100..100, saturation -100..100 (values outside are
// clamped). 0, 0, 0 returns the picture unchanged.
RgbImage AdjustBrightnessContrastSaturation(const RgbImage& source, int brightness, int contrast,
                                            int saturation);

// Rotation by `degrees`, positive counter-clockwise on screen. Multiples of 90 move pixels
// exactly (a quarter turn swaps width and height); other angles are bilinear, the picture
// grows to the rotated bounding box and the uncovered area is white.
RgbImage Rotate(const RgbImage& source, double degrees);

RgbImage FlipHorizontal(const RgbImage& source);  // mirror left-right
RgbImage FlipVertical(const RgbImage& source);    // mirror top-bottom

}  // namespace tessitype
