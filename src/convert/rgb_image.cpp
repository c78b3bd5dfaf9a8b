/*
 * Fills new pictures and replaces their coverage. The fill constructor sets up the unfilled
 * picture, then writes it once; setAlpha checks the coverage's size and keeps an everywhere-opaque
 * coverage as none, so it compares equal to an opaque picture.
 */
#include "convert/rgb_image.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace tessitype {

RgbImage::RgbImage(int width, int height, Rgb fill) : RgbImage(width, height, Unfilled{}) {
  // One pass of memset or memcpy: a 3-byte fill loop is several times slower on the large
  // art pictures.
  if (pixels_.empty()) return;
  // A grey fill has three equal bytes, so a single memset writes every pixel.
  if (fill.r == fill.g && fill.g == fill.b) {
    std::memset(static_cast<void*>(pixels_.data()), fill.r, pixels_.size() * sizeof(Rgb));
    return;
  }
  // Row 0 is written pixel by pixel, then copied whole into each later row.
  Rgb* first = pixels_.data();
  for (int x = 0; x < width_; ++x) first[x] = fill;
  for (int y = 1; y < height_; ++y)
    std::memcpy(static_cast<void*>(row(y)), first, static_cast<size_t>(width_) * sizeof(Rgb));
}

void RgbImage::setAlpha(std::vector<uint8_t> alpha) {
  // An empty coverage is accepted and makes the picture opaque.
  if (!alpha.empty() && alpha.size() != pixels_.size())
    throw std::invalid_argument("a coverage of " + std::to_string(alpha.size()) + " bytes for " +
                                std::to_string(pixels_.size()) + " pixels");
  if (std::all_of(alpha.begin(), alpha.end(), [](uint8_t a) { return a == 255; }))
    alpha = std::vector<uint8_t>();
  alpha_ = std::move(alpha);
}

}  // namespace tessitype
