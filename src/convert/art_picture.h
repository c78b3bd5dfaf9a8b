#pragma once
// What the art renderer (render/art_renderer.h) gives back, as plain data: tessitype-convert
// handles these without linking the renderer, which it loads only for picture outputs.

#include "base/export.h"
#include "convert/rgb_image.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

// Largest side of an art picture, in pixels.
constexpr int kMaxArtSide = 16384;

struct RenderedArt {
  RgbImage picture;
  bool clipped = false;  // the cells needed more than kMaxArtSide on a side
};

struct ArtPictureExtent {
  int width = 0, height = 0;  // pixels
  bool clipped = false;       // as RenderedArt::clipped
};

}  // namespace tessitype
TESSITYPE_EXPORT_END
