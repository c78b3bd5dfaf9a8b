#include "convert/rgb_image.h"

#include <cstring>

namespace tessitype {

RgbImage::RgbImage(int width, int height, Rgb fill) : RgbImage(width, height, Unfilled{}) {
  // One pass of memset or memcpy: a 3-byte fill loop is several times slower on the large
  // art pictures.
  if (pixels_.empty()) return;
  if (fill.r == fill.g && fill.g == fill.b) {
    std::memset(static_cast<void*>(pixels_.data()), fill.r, pixels_.size() * sizeof(Rgb));
    return;
  }
  Rgb* first = pixels_.data();
  for (int x = 0; x < width_; ++x) first[x] = fill;
  for (int y = 1; y < height_; ++y)
    std::memcpy(static_cast<void*>(row(y)), first, static_cast<size_t>(width_) * sizeof(Rgb));
}

}  // namespace tessitype
