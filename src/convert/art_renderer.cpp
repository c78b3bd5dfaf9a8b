#include "convert/art_renderer.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "base/code_page.h"
#include "convert/glyph_masks.h"

namespace tessitype {
namespace {

// Fills pixels [x0, x1) of a row with one colour by copying from a ready-made row of it.
inline void FillSpan(Rgb* row, int x0, int x1, const Rgb* colourRow) {
  if (x1 > x0) std::memcpy(row + x0, colourRow, static_cast<size_t>(x1 - x0) * sizeof(Rgb));
}

inline uint8_t Blend(uint8_t dst, uint8_t src, unsigned a) {
  // dst + (src - dst) × a / 255, rounded
  int v = (src - dst) * static_cast<int>(a);
  v = v + 128 + ((v + 128) >> 8);
  return static_cast<uint8_t>(dst + (v >> 8));
}

}  // namespace

RenderedArt RenderArt(const std::vector<ArtCell>& cells, const FontSpec& font, TColor background,
                      int viewWidth, int viewHeight) {
  GlyphMasks masks(font);
  const Rgb bg = FromTColor(background);

  // The masks of all cells first: they say how far the art reaches.
  std::vector<const GlyphMask*> cellMask(cells.size());
  long long needW = std::max(viewWidth, 0), needH = std::max(viewHeight, 0);
  for (size_t i = 0; i < cells.size(); ++i) {
    const ArtCell& c = cells[i];
    const GlyphMask* m = cellMask[i] = &masks.get(c.text, c.length);
    needW = std::max<long long>(needW, c.x + std::max(m->boxWidth, m->maskX + m->width));
    needH = std::max<long long>(needH, c.y + std::max(m->boxHeight, m->maskY + m->height));
  }
  RenderedArt art;
  art.clipped = needW > kMaxArtSide || needH > kMaxArtSide;
  const int W = static_cast<int>(std::min<long long>(needW, kMaxArtSide));
  const int H = static_cast<int>(std::min<long long>(needH, kMaxArtSide));
  art.picture = RgbImage(W, H, bg);
  if (W == 0 || H == 0) return art;

  const std::vector<Rgb> bgRow(static_cast<size_t>(W), bg);
  for (size_t i = 0; i < cells.size(); ++i) {
    const ArtCell& c = cells[i];
    const GlyphMask& m = *cellMask[i];
    // The opaque box behind the text.
    const int bx0 = std::max(c.x, 0), bx1 = std::min(c.x + m.boxWidth, W);
    const int by0 = std::max(c.y, 0), by1 = std::min(c.y + m.boxHeight, H);
    if (bx1 > bx0)
      for (int y = by0; y < by1; ++y) FillSpan(art.picture.row(y), bx0, bx1, bgRow.data());
    // The glyphs, blended through their coverage.
    const int mx = c.x + m.maskX, my = c.y + m.maskY;
    for (int r = 0; r < m.height; ++r) {
      const int y = my + r;
      if (y < 0) continue;
      if (y >= H) break;
      const GlyphMask::Span span = m.spans[static_cast<size_t>(r)];
      const int x0 = std::max(mx + span.begin, 0), x1 = std::min(mx + span.end, W);
      const uint8_t* a = m.alpha.data() + static_cast<size_t>(r) * m.width - mx;
      Rgb* row = art.picture.row(y);
      for (int x = x0; x < x1; ++x) {
        const unsigned cover = a[x];
        if (cover == 0) continue;
        Rgb& d = row[x];
        if (cover == 255) {
          d = c.color;
        } else {
          d.r = Blend(d.r, c.color.r, cover);
          d.g = Blend(d.g, c.color.g, cover);
          d.b = Blend(d.b, c.color.b, cover);
        }
      }
    }
  }
  return art;
}

}  // namespace tessitype
