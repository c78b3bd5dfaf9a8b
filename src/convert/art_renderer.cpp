#include "convert/art_renderer.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "convert/glyph_masks.h"

namespace tessitype {
namespace {

// Fills pixels [x0, x1) of a row with one colour by copying from a ready-made row of it.
inline void FillSpan(Rgb* row, int x0, int x1, const Rgb* colourRow) {
  if (x1 > x0)
    std::memcpy(static_cast<void*>(row + x0), colourRow, static_cast<size_t>(x1 - x0) * sizeof(Rgb));
}

// Blends work byte by byte in 16-bit terms; v / 255 rounded is (v + (v >> 8)) >> 8 once 128
// is added, exact for v up to 255 × 255 + 128.

// dst = (dst × (255 − a) + src × a) / 255: glyph pixels outside their own box.
void BlendBytes(uint8_t* dst, const uint8_t* src, const uint8_t* alpha, int n) {
  for (int i = 0; i < n; ++i) {
    const unsigned a = alpha[i];
    const unsigned v = dst[i] * (255 - a) + src[i] * a + 128;
    dst[i] = static_cast<uint8_t>((v + (v >> 8)) >> 8);
  }
}

// dst = (background × (255 − a) + src × a) / 255, the background half ready-made per mask:
// glyph pixels inside their box, which holds only the background there.
void ComposeBytes(uint8_t* dst, const uint8_t* src, const uint8_t* alpha, const uint16_t* terms,
                  int n) {
  for (int i = 0; i < n; ++i) {
    const unsigned v = terms[i] + src[i] * alpha[i];
    dst[i] = static_cast<uint8_t>((v + (v >> 8)) >> 8);
  }
}

__attribute__((target("avx2"))) inline void ComposeChunk16(uint8_t* dst, __m128i colour,
                                                           const uint8_t* alpha,
                                                           const uint16_t* terms) {
  const __m256i a = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha)));
  const __m256i c = _mm256_cvtepu8_epi16(colour);
  const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(terms));
  __m256i v = _mm256_add_epi16(t, _mm256_mullo_epi16(c, a));
  v = _mm256_srli_epi16(_mm256_add_epi16(v, _mm256_srli_epi16(v, 8)), 8);
  const __m128i packed =
      _mm_packus_epi16(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), packed);
}

// ComposeBytes for a pixel colour over `rows` rows of n bytes (dst rows `stride` bytes apart,
// the mask's rows packed), 16 bytes at a time; the last chunk of a row overlaps the one
// before (it reads only the mask's arrays, so computing a byte twice gives the same value).
__attribute__((target("avx2"))) void ComposeRowsAvx2(uint8_t* dst, size_t stride, Rgb colour,
                                                     const uint8_t* alpha,
                                                     const uint16_t* terms, int n, int rows) {
  // The colour's bytes R, G, B repeated, starting at each of the three phases.
  const __m128i rgb = _mm_setr_epi8(static_cast<char>(colour.r), static_cast<char>(colour.g),
                                    static_cast<char>(colour.b), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                    0, 0);
  const __m128i phase[3] = {
      _mm_shuffle_epi8(rgb, _mm_setr_epi8(0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0)),
      _mm_shuffle_epi8(rgb, _mm_setr_epi8(1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1)),
      _mm_shuffle_epi8(rgb, _mm_setr_epi8(2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2))};
  uint8_t row[16 * 3];
  if (n < 16)
    for (int i = 0; i < n; ++i) row[i] = i % 3 == 0 ? colour.r : i % 3 == 1 ? colour.g : colour.b;
  for (int r = 0; r < rows; ++r, dst += stride, alpha += n, terms += n) {
    if (n < 16) {
      ComposeBytes(dst, row, alpha, terms, n);
      continue;
    }
    int i = 0;
    for (; i + 16 <= n; i += 16) ComposeChunk16(dst + i, phase[i % 3], alpha + i, terms + i);
    if (i < n) ComposeChunk16(dst + n - 16, phase[(n - 16) % 3], alpha + n - 16, terms + n - 16);
  }
}

void ComposeRows(uint8_t* dst, size_t stride, Rgb colour, const uint8_t* alpha,
                 const uint16_t* terms, int n, int rows) {
  for (int r = 0; r < rows; ++r, dst += stride, alpha += n, terms += n)
    for (int i = 0; i < n; ++i) {
      const uint8_t c = i % 3 == 0 ? colour.r : i % 3 == 1 ? colour.g : colour.b;
      const unsigned v = terms[i] + c * alpha[i];
      dst[i] = static_cast<uint8_t>((v + (v >> 8)) >> 8);
    }
}

using ComposeRowsFn = void (*)(uint8_t*, size_t, Rgb, const uint8_t*, const uint16_t*, int, int);

ComposeRowsFn PickComposeRows() {
  return __builtin_cpu_supports("avx2") ? ComposeRowsAvx2 : ComposeRows;
}

void PrepareBackgroundTerms(GlyphMask& m, Rgb bg) {
  const uint32_t key = ToTColor(bg);
  if (m.termsFor == key) return;
  m.termsFor = key;
  m.backgroundTerms.resize(m.alpha3.size());
  const uint8_t channel[3] = {bg.r, bg.g, bg.b};
  for (size_t i = 0; i < m.alpha3.size(); ++i)
    m.backgroundTerms[i] = static_cast<uint16_t>(channel[i % 3] * (255 - m.alpha3[i]) + 128);
}

// A row of `width` pixels of one colour, as bytes.
const uint8_t* ColourRow(std::vector<Rgb>& row, Rgb colour, int width) {
  // One spare pixel, so that each pixel is one 4-byte store.
  if (row.size() < static_cast<size_t>(width) + 1) row.resize(static_cast<size_t>(width) + 1);
  uint32_t rgbx = 0;
  std::memcpy(&rgbx, &colour, 3);
  for (int x = 0; x < width; ++x) std::memcpy(&row[static_cast<size_t>(x)], &rgbx, 4);
  return reinterpret_cast<const uint8_t*>(row.data());
}

// Every cell in order: its opaque box, then its glyphs through their coverage.
void PaintCells(const std::vector<ArtCell>& cells, const std::vector<GlyphMask*>& cellMask, Rgb bg,
                RgbImage& picture) {
  static const ComposeRowsFn composeRows = PickComposeRows();
  const int W = picture.width(), H = picture.height();
  const std::vector<Rgb> bgRow(static_cast<size_t>(W), bg);
  // The picture comes unfilled: rows get their background, top down, just before the first
  // cell that reaches them, while the cells of that band keep them in the cache. Rows above
  // `filled` hold the background or cells.
  const bool grey = bg.r == bg.g && bg.g == bg.b;
  int filled = 0;
  auto fillRowsTo = [&](int y1) {
    for (y1 = std::min(y1, H); filled < y1; ++filled) {
      if (grey)  // memset writes fresh memory at about twice the speed of a copy
        std::memset(static_cast<void*>(picture.row(filled)), bg.r, static_cast<size_t>(W) * sizeof(Rgb));
      else
        FillSpan(picture.row(filled), 0, W, bgRow.data());
    }
  };
  std::vector<Rgb> colourRow;
  // Per picture row: from this column on, every pixel still holds the background (the fill
  // and the boxes write nothing else), so a box needs cleaning only left of it.
  std::vector<int> dirtyEnd(static_cast<size_t>(H), 0);
  for (size_t i = 0; i < cells.size(); ++i) {
    const ArtCell& c = cells[i];
    GlyphMask& m = *cellMask[i];
    const int bx0 = std::max(c.x, 0), bx1 = std::min(c.x + m.boxWidth, W);
    const int by0 = std::max(c.y, 0), by1 = std::min(c.y + m.boxHeight, H);
    fillRowsTo(std::max(by1, c.y + m.maskY + m.height));
    const int mx = c.x + m.maskX, my = c.y + m.maskY;
    const bool inside = m.height > 0 && mx >= bx0 && mx + m.width <= bx1 && my >= by0 &&
                        my + m.height <= by1;
    if (inside) {
      // The usual case, the glyphs inside their box on the picture: every pixel of the mask's
      // rectangle is composed afresh, so only the rest of the box may need cleaning.
      PrepareBackgroundTerms(m, bg);
      for (int y = by0; y < by1; ++y) {
        const int dirty = dirtyEnd[static_cast<size_t>(y)];
        if (dirty <= bx0) continue;
        if (y < my || y >= my + m.height) {
          FillSpan(picture.row(y), bx0, std::min(bx1, dirty), bgRow.data());
        } else {
          FillSpan(picture.row(y), bx0, std::min(mx, dirty), bgRow.data());
          FillSpan(picture.row(y), mx + m.width, std::min(bx1, dirty), bgRow.data());
        }
      }
      composeRows(reinterpret_cast<uint8_t*>(picture.row(my) + mx), static_cast<size_t>(W) * sizeof(Rgb),
                  c.color, m.alpha3.data(), m.backgroundTerms.data(), 3 * m.width, m.height);
      for (int r = 0; r < m.height; ++r) {
        int& dirty = dirtyEnd[static_cast<size_t>(my + r)];
        dirty = std::max(dirty, mx + m.spans[static_cast<size_t>(r)].end);
      }
      continue;
    }

    for (int y = by0; y < by1; ++y)
      FillSpan(picture.row(y), bx0, std::min(bx1, dirtyEnd[static_cast<size_t>(y)]), bgRow.data());
    if (m.height == 0) continue;
    PrepareBackgroundTerms(m, bg);
    const uint8_t* colour = ColourRow(colourRow, c.color, m.width);

    // Glyphs that overhang their box or the picture: composed inside the box, blended over
    // what is there outside it.
    const int cx0 = std::max(0, -mx), cx1 = std::min(m.width, W - mx);  // columns on the picture
    const int inBox0 = bx0 - mx, inBox1 = bx1 - mx;                    // box columns, mask terms
    for (int r = std::max(0, -my); r < m.height && my + r < H; ++r) {
      const int y = my + r;
      const GlyphMask::Span span = m.spans[static_cast<size_t>(r)];
      const int x0 = std::max(span.begin, cx0), x1 = std::min(span.end, cx1);
      if (x1 <= x0) continue;
      uint8_t* row = reinterpret_cast<uint8_t*>(picture.row(y) + mx);
      const size_t base = static_cast<size_t>(r) * m.width * 3;
      const uint8_t* alpha = m.alpha3.data() + base;
      int in0 = x1, in1 = x1;  // the part inside the box
      if (y >= by0 && y < by1) {
        in0 = std::clamp(inBox0, x0, x1);
        in1 = std::clamp(inBox1, in0, x1);
      }
      BlendBytes(row + 3 * x0, colour + 3 * x0, alpha + 3 * x0, 3 * (in0 - x0));
      composeRows(row + 3 * in0, 0, c.color, alpha + 3 * in0,
                  m.backgroundTerms.data() + base + 3 * in0, 3 * (in1 - in0), 1);
      BlendBytes(row + 3 * in1, colour + 3 * in1, alpha + 3 * in1, 3 * (x1 - in1));
      int& dirty = dirtyEnd[static_cast<size_t>(y)];
      dirty = std::max(dirty, mx + x1);
    }
  }
  fillRowsTo(H);  // rows no cell reached
}

}  // namespace

RenderedArt RenderArt(const std::vector<ArtCell>& cells, const FontSpec& font, TColor background,
                      int viewWidth, int viewHeight) {
  GlyphMasks& masks = GlyphMasks::ForFont(font);
  const Rgb bg = FromTColor(background);

  // The masks of all cells first: they say how far the art reaches.
  std::vector<GlyphMask*> cellMask(cells.size());
  long long needW = std::max(viewWidth, 0), needH = std::max(viewHeight, 0);
  for (size_t i = 0; i < cells.size(); ++i) {
    const ArtCell& c = cells[i];
    GlyphMask* m = cellMask[i] = &masks.get(c.text, c.length);
    needW = std::max<long long>(needW, c.x + std::max(m->boxWidth, m->maskX + m->width));
    needH = std::max<long long>(needH, c.y + std::max(m->boxHeight, m->maskY + m->height));
  }
  RenderedArt art;
  art.clipped = needW > kMaxArtSide || needH > kMaxArtSide;
  const int W = static_cast<int>(std::min<long long>(needW, kMaxArtSide));
  const int H = static_cast<int>(std::min<long long>(needH, kMaxArtSide));
  art.picture = RgbImage(W, H, RgbImage::Unfilled{});
  if (W > 0 && H > 0) PaintCells(cells, cellMask, bg, art.picture);
  return art;
}

}  // namespace tessitype
