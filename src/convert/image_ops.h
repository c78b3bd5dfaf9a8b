#pragma once
// Image operations on RgbImage: resample, brightness/contrast/saturation, rotate, flip.
// Pure functions: the source is never changed. A picture's coverage (RgbImage::alpha) goes
// with its pixels through every one of them.

#include "base/export.h"
#include "convert/rgb_image.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

// Limits of the working image the art is made from, in cells.
constexpr int kMaxArtRows = 16384;
constexpr int kMaxWindowArtWidth = 300;
constexpr int kMaxCommandLineArtWidth = 4096;

// Throws Error naming the limit when a sourceWidth × sourceHeight picture resampled to
// `width` would be wider than `maxWidth` or taller than kMaxArtRows. Call before resampling.
void CheckWorkingSize(int sourceWidth, int sourceHeight, int width, int maxWidth);

// The largest width up to `width` whose resampled height stays within kMaxArtRows; 0 when
// even width 1 is too tall.
int WidestFittingWidth(int sourceWidth, int sourceHeight, int width);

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

}  // namespace tessitype
TESSITYPE_EXPORT_END
