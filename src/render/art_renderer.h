#pragma once
// Paints the converter's cells onto the art picture in the art font: each distinct cell text
// is rasterised once into a coverage mask, then every cell is a box fill plus a blend.

#include <memory>
#include <vector>

#include "base/font_spec.h"
#include "convert/art_picture.h"
#include "convert/converter.h"
#include "convert/rgb_image.h"
#include "pictures/picture_encode.h"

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

class GlyphMasks;
struct GlyphMask;

// The converter's cells laid out in the art font, ready to be painted: the whole art picture
// (as RenderArt paints it) or any region of it, pixel for pixel the same. A view paints what it
// shows and nothing else. Needs a QGuiApplication; used on the thread that made it.
class ArtLayout {
 public:
  // No cells: a picture of the background, at least viewWidth × viewHeight.
  ArtLayout(std::vector<ArtCell> cells, const FontSpec& font, TColor background, int viewWidth,
            int viewHeight);
  // The same art for a screen with `ratio` device pixels to each of `art`'s pixels: its cells
  // where `art` has them times `ratio`, their glyphs rasterised from the font at `ratio` times
  // its pixel size (not `art`'s pixels enlarged). Extent and CellExtent are `art`'s times
  // `ratio`, rounded up, and not capped: a view paints regions of it, never the whole.
  ArtLayout(const ArtLayout& art, double ratio);
  ~ArtLayout();
  ArtLayout(const ArtLayout&) = delete;
  ArtLayout& operator=(const ArtLayout&) = delete;

  // The whole picture's size: RenderArt's rule and cap.
  const ArtPictureExtent& Extent() const { return extent_; }
  // The art's own size: every cell's box and glyphs, at least 1 × 1, whatever the view's size
  // (what RenderArt paints for a 1 × 1 view). The top-left part of the whole picture.
  const ArtPictureExtent& CellExtent() const { return cellExtent_; }
  TColor Background() const { return ToTColor(background_); }
  // The pixels of the whole picture in [x, x + width) × [y, y + height); parts outside the
  // whole picture are background.
  RgbImage PaintRegion(int x, int y, int width, int height) const;
  // The whole picture, painted by `threads` threads at once as RenderArt does. What any of
  // them throws (std::bad_alloc) comes out here once all have ended; a band whose thread
  // cannot be started is painted on the calling thread.
  RenderedArt PaintWhole(int threads = 0) const;

 private:
  // Finds every cell's mask and how far the cells reach; the extents hold the cells and a
  // view of viewWidth × viewHeight.
  void Lay(int viewWidth, int viewHeight);

  std::vector<ArtCell> cells_;
  FontSpec font_;
  std::shared_ptr<GlyphMasks> masks_;
  std::vector<GlyphMask*> cellMask_;
  Rgb background_;
  ArtPictureExtent extent_;
  ArtPictureExtent cellExtent_;
  bool rowOrder_ = true;  // cells come with non-decreasing y
  // How far any cell's box or glyphs reach from its position, pixels.
  int reachLeft_ = 0, reachRight_ = 0, reachUp_ = 0, reachDown_ = 0;
};

// The whole art picture a band of rows at a time, for encoders that take rows as they come:
// the same rows as ArtLayout::PaintWhole, never all at once. With `extent`, only its top-left
// part of that size (the layout's CellExtent, for the art without the view's margins).
class ArtPictureRows : public PictureRows {
 public:
  explicit ArtPictureRows(const ArtLayout& layout) : ArtPictureRows(layout, layout.Extent()) {}
  ArtPictureRows(const ArtLayout& layout, const ArtPictureExtent& extent)
      : layout_(layout), extent_(extent) {}
  int width() const override { return extent_.width; }
  int height() const override { return extent_.height; }
  const Rgb* row(int y) override;

 private:
  const ArtLayout& layout_;
  ArtPictureExtent extent_;
  RgbImage band_;
  int bandTop_ = 0;
};

// The art picture: large enough for every cell's box and at least viewWidth × viewHeight,
// sides capped at kMaxArtSide; filled with `background`, then the cells in order, each with
// an opaque background box behind its text. Needs a QGuiApplication. Large pictures are
// painted by `threads` threads at once (0: one per core, up to 4); the picture is the same.
RenderedArt RenderArt(const std::vector<ArtCell>& cells, const FontSpec& font, TColor background,
                      int viewWidth, int viewHeight, int threads = 0);

}  // namespace tessitype
