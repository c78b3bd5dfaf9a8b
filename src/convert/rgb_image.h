#pragma once
// RgbImage: a picture as a value. 8 bits per channel, rows from the top, pixels left to
// right, no padding, and where the picture is transparent, a coverage byte a pixel beside the
// colours. Zero-sized images are valid (no picture loaded yet).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "base/export.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

// No member initialisers: pictures are allocated without a zeroing pass (Rgb{} is black).
struct Rgb {
  uint8_t r, g, b;
  friend bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
  friend bool operator!=(Rgb a, Rgb b) { return !(a == b); }
};

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};

// A Windows colour value: red in the low byte, then green, then blue.
using TColor = uint32_t;
constexpr TColor ToTColor(Rgb c) { return c.r + 256u * c.g + 65536u * c.b; }
constexpr Rgb FromTColor(TColor c) {
  return Rgb{static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>((c >> 8) & 0xFF),
             static_cast<uint8_t>((c >> 16) & 0xFF)};
}

// The pixels' allocator: it leaves new pixels uninitialised, so a picture is written once
// when it is filled.
template <typename T>
struct PixelAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = PixelAllocator<U>;
  };
  PixelAllocator() = default;
  template <typename U>
  PixelAllocator(const PixelAllocator<U>&) {}
  template <typename U>
  void construct(U* p) {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

using RgbPixels = std::vector<Rgb, PixelAllocator<Rgb>>;

class RgbImage {
 public:
  RgbImage() = default;
  // A width × height picture whose pixels the caller writes, every one, before reading.
  struct Unfilled {};
  RgbImage(int width, int height, Unfilled)
      : width_(width > 0 && height > 0 ? width : 0),
        height_(width > 0 && height > 0 ? height : 0),
        pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_)) {}

  // A width × height picture filled with `fill`; negative sizes count as 0.
  RgbImage(int width, int height, Rgb fill = kWhite);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return pixels_.empty(); }

  Rgb* row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
  const Rgb* row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
  Rgb& at(int x, int y) { return row(y)[x]; }
  Rgb at(int x, int y) const { return row(y)[x]; }

  RgbPixels& pixels() { return pixels_; }
  const RgbPixels& pixels() const { return pixels_; }

  // How much of each pixel the picture covers, from 0 (transparent) to 255 (opaque), a byte a
  // pixel in the pixels' order: empty when every pixel is opaque. Where a pixel is not opaque
  // its colour is the picture's over white.
  const std::vector<uint8_t>& alpha() const { return alpha_; }
  bool opaque() const { return alpha_.empty(); }
  uint8_t alphaAt(int x, int y) const {
    return alpha_.empty() ? 255 : alpha_[static_cast<size_t>(y) * width_ + x];
  }
  // Replaces the coverage with `alpha`: width × height bytes, or none for an opaque picture.
  // A coverage that is opaque everywhere is kept as none. Throws std::invalid_argument for
  // any other size.
  void setAlpha(std::vector<uint8_t> alpha);

  friend bool operator==(const RgbImage& a, const RgbImage& b) {
    return a.width_ == b.width_ && a.height_ == b.height_ && a.pixels_ == b.pixels_ &&
           a.alpha_ == b.alpha_;
  }
  friend bool operator!=(const RgbImage& a, const RgbImage& b) { return !(a == b); }

 private:
  int width_ = 0;
  int height_ = 0;
  RgbPixels pixels_;
  std::vector<uint8_t> alpha_;
};

static_assert(sizeof(Rgb) == 3, "Rgb rows are packed 3 bytes a pixel");

}  // namespace tessitype
TESSITYPE_EXPORT_END
