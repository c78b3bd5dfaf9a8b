#pragma once
// Pictures the benchmarks share, made in code.

#include <cstdint>
#include <random>

#include "convert/rgb_image.h"

namespace tessitype {

// A photo-like picture: smooth gradients with some noise.
inline RgbImage PhotoLike(int w, int h) {
  RgbImage img(w, h);
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> noise(-20, 20);
  auto clamp = [](int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.at(x, y) = Rgb{clamp(255 * x / w + noise(rng)), clamp(255 * y / h + noise(rng)),
                         clamp(128 + (x - y) / 3 + noise(rng))};
  return img;
}

}  // namespace tessitype
