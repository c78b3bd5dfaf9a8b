#pragma once
// Image operations on RgbImage: resample, brightness/contrast/saturation, rotate, flip.
// Pure functions: the source is never changed. A picture's coverage (RgbImage::alpha) goes
// with its pixels through every one of them.

#include <cstdint>
#include <vector>

#include "base/export.h"
#include "convert/rgb_image.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

// Height of a picture resampled to `width`: sourceHeight × width div sourceWidth, at least 1.
int ResampledHeight(int sourceWidth, int sourceHeight, int width);

// The picture at `width` pixels wide, aspect ratio kept (ResampledHeight), with a linear
// filter that averages every source pixel when shrinking. An empty source or a width below 1
// gives an empty picture.
RgbImage Resample(const RgbImage& source, int width);
// The same at `width` × `height`: for a reduced copy of a picture whose own size sets the
// height.
RgbImage Resample(const RgbImage& source, int width, int height);

// Brightness -100..512, contrast -100..100, saturation -100..100 (values outside are
// clamped). 0, 0, 0 returns the picture unchanged.
RgbImage AdjustBrightnessContrastSaturation(const RgbImage& source, int brightness, int contrast,
                                            int saturation);

// Rotation by `degrees`, positive counter-clockwise on screen. Multiples of 90 move pixels
// exactly (a quarter turn swaps width and height); other angles are bilinear, the picture
// grows to the rotated bounding box and the uncovered area is white (and transparent in a
// picture with transparency).
RgbImage Rotate(const RgbImage& source, double degrees);
// The size Rotate gives a picture of width × height.
void RotatedSize(int width, int height, double degrees, int& rotatedWidth, int& rotatedHeight);
// Whether Rotate turns by whole quarters (exactly, uncovering nothing); false for NaN and
// infinities, which Rotate leaves alone.
bool IsQuarterTurn(double degrees);

RgbImage FlipHorizontal(const RgbImage& source);  // mirror left-right
RgbImage FlipVertical(const RgbImage& source);    // mirror top-bottom

// One byte a pixel (a mask), row by row: width × height bytes.
struct GreyImage {
  int width = 0, height = 0;
  std::vector<uint8_t> bytes;
  bool empty() const { return bytes.empty(); }
};
// The operations above on a mask, with the same geometry as on a picture: the resample's
// filter, the turn's bilinear samples (reading `outside` beyond the mask) and the flips.
GreyImage Resample(const GreyImage& source, int width, int height);
GreyImage Rotate(const GreyImage& source, double degrees, uint8_t outside);
GreyImage FlipHorizontal(const GreyImage& source);
GreyImage FlipVertical(const GreyImage& source);

}  // namespace tessitype
TESSITYPE_EXPORT_END
