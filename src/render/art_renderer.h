#pragma once
// Paints the converter's cells onto the art picture in the art font: each distinct cell text
// is rasterised once into a coverage mask, then every cell is a box fill plus a blend.

#include <vector>

#include "base/font_spec.h"
#include "convert/art_picture.h"
#include "convert/converter.h"
#include "convert/rgb_image.h"

namespace tessitype {

// The size of the picture RenderArt would paint for these arguments (same rule, same cap),
// without painting it: so that a save can be refused before the picture is drawn. Needs a
// QGuiApplication (it measures the cells' glyphs).
ArtPictureExtent ArtPictureSize(const std::vector<ArtCell>& cells, const FontSpec& font,
                                int viewWidth, int viewHeight);

// How glyphs are blended into their boxes: with the processor's vector instructions where it
// has them (AVX2), or with plain loops, which other processors always use. Both give the same
// picture; tests switch to the plain loops to check that on any machine. Not for use while a
// picture is being rendered.
enum class ArtComposition { kFastest, kPlain };
void UseArtComposition(ArtComposition composition);

// The art picture: large enough for every cell's box and at least viewWidth × viewHeight,
// sides capped at kMaxArtSide; filled with `background`, then the cells in order, each with
// an opaque background box behind its text. Needs a QGuiApplication. Large pictures are
// painted by `threads` threads at once (0: one per core, up to 4); the picture is the same.
RenderedArt RenderArt(const std::vector<ArtCell>& cells, const FontSpec& font, TColor background,
                      int viewWidth, int viewHeight, int threads = 0);

}  // namespace tessitype
