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

// How the art font sets a character, in whole pixels, as the renderer measures and draws it:
// a text's glyphs start at its cell's left edge, one advance apart, on a baseline an ascent
// below the cell's top; its box is the advance wide a character and the line height tall.
struct ArtFontCells {
  int pixelSize = 11;   // the font's size, pixels to the em
  int advance = 7;      // a character's advance
  int ascent = 10;      // top of the line to the baseline
  int lineHeight = 13;  // ascent + descent
};

}  // namespace tessitype
TESSITYPE_EXPORT_END
