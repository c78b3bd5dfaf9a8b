#pragma once
// A photo's EXIF orientation (tag 0x0112): how the camera's stored picture is mirrored or
// turned to stand upright. Readers apply it on load, so every size rule sees the upright
// picture.

#include <string_view>

#include "base/export.h"
#include "convert/rgb_image.h"

namespace tessitype {

// The orientation an APP1 segment's payload gives ("Exif\0\0", then a TIFF header in either
// byte order and IFD0): 1 to 8, and 1 when it gives none or is malformed in any way.
TESSITYPE_EXPORT int ExifOrientation(std::string_view payload);
// The same for the TIFF header and IFD0 alone, as a PNG's eXIf chunk holds them.
int TiffOrientation(std::string_view tiff);
// The orientation of the first eXIf chunk before a PNG's image data, from the file's first
// bytes (`head`, its signature included); 1 when there is none among them.
int PngOrientation(std::string_view head);

// Whether an orientation swaps width and height (5 to 8).
inline bool OrientationSwapsSides(int orientation) {
  return orientation >= 5 && orientation <= 8;
}

// The picture stored with `orientation`, upright; its coverage goes with the pixels. 1 or
// anything outside 1..8 leaves it as it is.
TESSITYPE_EXPORT RgbImage OrientUpright(RgbImage picture, int orientation);

}  // namespace tessitype
