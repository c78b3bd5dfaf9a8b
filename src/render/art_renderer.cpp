#include "render/art_renderer.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define TESSITYPE_X86 1
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include "base/bands.h"
#include "render/glyph_masks.h"

namespace tessitype {
namespace {

// Fills pixels [x0, x1) of a row with one colour by copying from a ready-made row of it.
inline void FillSpan(Rgb* row, int x0, int x1, const Rgb* colourRow) {
  if (x1 > x0)
    std::memcpy(static_cast<void*>(row + x0), colourRow,
                static_cast<size_t>(x1 - x0) * sizeof(Rgb));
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

// dst = (background × (255 − a) + colour × a) / 255, the background half ready-made per
// mask: glyph pixels inside their box, which holds only the background there. `alpha` holds
// the mask's coverage as 16-bit values, byte for byte.
void ComposeRows(uint8_t* dst, size_t stride, Rgb colour, const uint16_t* alpha,
                 const uint16_t* terms, int n, int rows) {
  const uint8_t channel[3] = {colour.r, colour.g, colour.b};
  for (int r = 0; r < rows; ++r, dst += stride, alpha += n, terms += n)
    for (int i = 0; i < n; ++i) {
      const unsigned v = terms[i] + channel[i % 3] * alpha[i];
      dst[i] = static_cast<uint8_t>((v + (v >> 8)) >> 8);
    }
}

// dst = (box × (255 − a) + ink × a) / 255: glyphs on a box of their own colour (the fill
// style), which every cell has in another colour, so nothing is made ready per mask.
void ComposeOverBox(uint8_t* dst, size_t stride, Rgb box, Rgb ink, const uint16_t* alpha, int n,
                    int rows) {
  const uint8_t under[3] = {box.r, box.g, box.b}, over[3] = {ink.r, ink.g, ink.b};
  for (int r = 0; r < rows; ++r, dst += stride, alpha += n)
    for (int i = 0; i < n; ++i) {
      const unsigned a = alpha[i];
      const unsigned v = under[i % 3] * (255 - a) + over[i % 3] * a + 128;
      dst[i] = static_cast<uint8_t>((v + (v >> 8)) >> 8);
    }
}

// ComposeOverBox for a dispatcher that may skip rows [0, inkTop) and [inkBottom, rows),
// which have no coverage; these loops compose them all alike.
void ComposeOverBoxRows(uint8_t* dst, size_t stride, Rgb box, Rgb ink, const uint16_t* alpha, int n,
                        int rows, int, int) {
  ComposeOverBox(dst, stride, box, ink, alpha, n, rows);
}

#ifdef TESSITYPE_X86
// A colour's channels as 16-bit lanes R, G, B, R, ..., starting at each of the three phases.
__attribute__((target("avx2"))) inline void ColourPhases(Rgb colour, __m256i phase[3],
                                                         __m128i bytes[3] = nullptr) {
  const __m128i rgb =
      _mm_setr_epi8(static_cast<char>(colour.r), static_cast<char>(colour.g),
                    static_cast<char>(colour.b), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m128i shuffled[3] = {
      _mm_shuffle_epi8(rgb, _mm_setr_epi8(0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0)),
      _mm_shuffle_epi8(rgb, _mm_setr_epi8(1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1)),
      _mm_shuffle_epi8(rgb, _mm_setr_epi8(2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2))};
  for (int p = 0; p < 3; ++p) {
    phase[p] = _mm256_cvtepu8_epi16(shuffled[p]);
    if (bytes) bytes[p] = shuffled[p];
  }
}

// box × 255 + 128 + (ink − box) × a lies in 0..65153, so 16-bit lanes that wrap give it
// exactly even where the product alone does not fit.
__attribute__((target("avx2"))) inline void OverBoxChunk16(uint8_t* dst, __m256i base, __m256i step,
                                                           const uint16_t* alpha) {
  const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(alpha));
  const __m256i v = _mm256_mulhi_epu16(_mm256_add_epi16(base, _mm256_mullo_epi16(step, a)),
                                       _mm256_set1_epi16(257));
  const __m128i packed =
      _mm_packus_epi16(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), packed);
}

// Rows without glyphs take the box colour as it is: stores only.
__attribute__((target("avx2"))) void ComposeOverBoxRowsAvx2(uint8_t* dst, size_t stride, Rgb box,
                                                            Rgb ink, const uint16_t* alpha, int n,
                                                            int rows, int inkTop, int inkBottom) {
  if (n < 16) return ComposeOverBox(dst, stride, box, ink, alpha, n, rows);
  __m256i under[3], over[3], base[3], step[3];
  __m128i plain[3];
  ColourPhases(box, under, plain);
  ColourPhases(ink, over);
  for (int p = 0; p < 3; ++p) {
    // box × 256 − box + 128
    base[p] = _mm256_add_epi16(_mm256_sub_epi16(_mm256_slli_epi16(under[p], 8), under[p]),
                               _mm256_set1_epi16(128));
    step[p] = _mm256_sub_epi16(over[p], under[p]);
  }
  const int last = n - 16;
  for (int r = 0; r < rows; ++r, dst += stride, alpha += n) {
    int i = 0;
    if (r < inkTop || r >= inkBottom) {
      for (; i < last; i += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), plain[i % 3]);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + last), plain[last % 3]);
      continue;
    }
    for (; i < last; i += 16) OverBoxChunk16(dst + i, base[i % 3], step[i % 3], alpha + i);
    OverBoxChunk16(dst + last, base[last % 3], step[last % 3], alpha + last);
  }
}

__attribute__((target("avx2"))) inline void ComposeChunk16(uint8_t* dst, __m256i colour,
                                                           const uint16_t* alpha,
                                                           const uint16_t* terms) {
  const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(alpha));
  const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(terms));
  // (v + (v >> 8)) >> 8 is (v × 257) >> 16: one high-half multiply.
  const __m256i v = _mm256_mulhi_epu16(_mm256_add_epi16(t, _mm256_mullo_epi16(colour, a)),
                                       _mm256_set1_epi16(257));
  const __m128i packed =
      _mm_packus_epi16(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), packed);
}

// ComposeRows 16 bytes at a time; the last chunk of a row overlaps the one before (it reads
// only the mask's arrays, so computing a byte twice gives the same value).
__attribute__((target("avx2"))) void ComposeRowsAvx2(uint8_t* dst, size_t stride, Rgb colour,
                                                     const uint16_t* alpha, const uint16_t* terms,
                                                     int n, int rows) {
  if (n < 16) return ComposeRows(dst, stride, colour, alpha, terms, n, rows);
  __m256i phase[3];
  ColourPhases(colour, phase);
  for (int r = 0; r < rows; ++r, dst += stride, alpha += n, terms += n) {
    int i = 0;
    for (; i + 16 <= n; i += 16) ComposeChunk16(dst + i, phase[i % 3], alpha + i, terms + i);
    if (i < n) ComposeChunk16(dst + n - 16, phase[(n - 16) % 3], alpha + n - 16, terms + n - 16);
  }
}

#endif

using ComposeRowsFn = void (*)(uint8_t*, size_t, Rgb, const uint16_t*, const uint16_t*, int, int);

ComposeRowsFn PickComposeRows() {
#ifdef TESSITYPE_X86
  if (__builtin_cpu_supports("avx2")) return ComposeRowsAvx2;
#endif
  return ComposeRows;
}

std::atomic<ComposeRowsFn> composeRowsInUse{PickComposeRows()};

using ComposeOverBoxFn = void (*)(uint8_t*, size_t, Rgb, Rgb, const uint16_t*, int, int, int, int);

ComposeOverBoxFn PickComposeOverBox() {
#ifdef TESSITYPE_X86
  if (__builtin_cpu_supports("avx2")) return ComposeOverBoxRowsAvx2;
#endif
  return ComposeOverBoxRows;
}

std::atomic<ComposeOverBoxFn> composeOverBoxInUse{PickComposeOverBox()};

void PrepareBackgroundTerms(GlyphMask& m, Rgb bg) {
  const uint32_t key = ToTColor(bg);
  if (m.termsFor == key) return;
  m.termsFor = key;
  m.backgroundTerms.resize(m.alpha3.size());
  m.alpha16.assign(m.alpha3.begin(), m.alpha3.end());
  const uint8_t channel[3] = {bg.r, bg.g, bg.b};
  for (size_t i = 0; i < m.alpha3.size(); ++i)
    m.backgroundTerms[i] = static_cast<uint16_t>(channel[i % 3] * (255 - m.alpha3[i]) + 128);
}

// Whether the glyphs lie inside their box, and boxAlpha16 is made with at least `rows` rows.
bool PrepareBoxAlpha(GlyphMask& m, int rows) {
  rows = std::max(rows, m.boxHeight);
  if (m.boxAlphaRows >= rows) return true;
  if (m.height <= 0 || m.maskX < 0 || m.maskY < 0 || m.maskX + m.width > m.boxWidth ||
      m.maskY + m.height > m.boxHeight)
    return false;
  const size_t rowValues = 3 * static_cast<size_t>(m.boxWidth);
  m.boxAlphaRows = rows;
  m.boxAlpha16.assign(rowValues * static_cast<size_t>(rows), 0);
  for (int r = 0; r < m.height; ++r)
    std::copy_n(
        m.alpha3.begin() + static_cast<long>(3 * static_cast<size_t>(r) * m.width), 3 * m.width,
        m.boxAlpha16.begin() +
            static_cast<long>((m.maskY + r) * rowValues + 3 * static_cast<size_t>(m.maskX)));
  return true;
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

// Copies n bytes with streaming stores: the art picture is written once and not read back,
// so its lines need not be fetched into the cache first.
void StreamCopy(uint8_t* dst, const uint8_t* src, size_t n) {
  // Whole cache lines at a time: a line written in parts leaves the write-combining buffer
  // half full, which costs a read of the line after all.
  size_t head = (64 - reinterpret_cast<uintptr_t>(dst) % 64) % 64;
  head = std::min(head, n);
  std::memcpy(dst, src, head);
  dst += head, src += head, n -= head;
#ifdef TESSITYPE_X86
  for (; n >= 64; n -= 64, dst += 64, src += 64)
    for (int k = 0; k < 64; k += 16)
      _mm_stream_si128(reinterpret_cast<__m128i*>(dst + k),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + k)));
#endif
  std::memcpy(dst, src, n);
}

// The rows [top, bottom) of the picture as the cells are painted on them, kept in a small
// ring that stays in the cache; a row goes to the picture, once, when no cell still to come
// reaches it.
class RowWindow {
 public:
  // Columns [0, opaque[y]) of row y are painted whole by boxes, so they never need the
  // background first.
  RowWindow(RgbImage& picture, Rgb bg, int top, int bottom, const std::vector<int>& opaque)
      : picture_(picture),
        W_(picture.width()),
        H_(bottom),
        bgRow_(static_cast<size_t>(W_), bg),
        grey_(bg.r == bg.g && bg.g == bg.b),
        opaque_(opaque),
        flushed_(top),
        filled_(top) {
    resize(32);
  }

  // Rows up to y1 (not included) are available, new ones holding the background where no
  // box paints them.
  void reach(int y1) {
    for (y1 = std::min(y1, H_); filled_ < y1; ++filled_) {
      if (filled_ - flushed_ >= capacity_) resize(capacity_ * 2);
      const int from = opaque_[static_cast<size_t>(filled_)];
      if (from >= W_) continue;
      Rgb* row = slot(filled_) + from;
      const size_t bytes = static_cast<size_t>(W_ - from) * sizeof(Rgb);
      if (grey_)
        std::memset(static_cast<void*>(row), bgRow_[0].r, bytes);
      else
        std::memcpy(static_cast<void*>(row), bgRow_.data(), bytes);
    }
  }
  Rgb* row(int y) { return slot(y); }
  // Rows y..y+n-1 as at most two runs [r0, r1) of offsets from y, each following each other
  // in the ring (it wraps around once at most).
  template <typename Run>
  void inRuns(int y, int n, Run run) const {
    const int first = std::min(n, capacity_ - (y & (capacity_ - 1)));
    run(0, first);
    if (first < n) run(first, n);
  }
  size_t rowBytes() const { return static_cast<size_t>(W_) * sizeof(Rgb); }
  const Rgb* background() const { return bgRow_.data(); }

  // Rows above y are final.
  void flushTo(int y) {
    for (y = std::min(y, filled_); flushed_ < y; ++flushed_)
      StreamCopy(reinterpret_cast<uint8_t*>(picture_.row(flushed_)),
                 reinterpret_cast<const uint8_t*>(slot(flushed_)), rowBytes());
  }
  // Everything to the picture; rows no cell reached get the background.
  void finish() {
    flushTo(filled_);
    for (int y = filled_; y < H_; ++y)
      StreamCopy(reinterpret_cast<uint8_t*>(picture_.row(y)),
                 reinterpret_cast<const uint8_t*>(bgRow_.data()), rowBytes());
#ifdef TESSITYPE_X86
    _mm_sfence();  // the streamed rows are in memory before another thread reads them
#endif
  }

 private:
  Rgb* slot(int y) {
    return ring_.data() + static_cast<size_t>(y & (capacity_ - 1)) * W_;
  }
  // Cells out of row order may need more rows at once: the ring grows (a power of two rows),
  // live rows kept.
  void resize(int capacity) {
    std::vector<Rgb> ring(static_cast<size_t>(capacity) * W_);
    for (int y = flushed_; y < filled_; ++y)
      std::memcpy(static_cast<void*>(ring.data() + static_cast<size_t>(y & (capacity - 1)) * W_),
                  slot(y), rowBytes());
    ring_.swap(ring);
    capacity_ = capacity;
  }

  RgbImage& picture_;
  const int W_, H_;
  std::vector<Rgb> bgRow_;
  const bool grey_;  // a memset fills the row
  const std::vector<int>& opaque_;
  std::vector<Rgb> ring_;
  int capacity_ = 1;
  int flushed_;  // rows above are in the picture
  int filled_;   // rows above are in the picture or the ring
};

// The opaque box of a cell: a block's own size, else the text's advance and line height,
// which a filled cell stretches to its step.
inline int BoxWidth(const ArtCell& c, const GlyphMask& m) {
  return c.kind == kBlockCell || c.kind == kMosaicCell ? c.width
         : c.kind == kFilledCell                       ? std::max<int>(m.boxWidth, c.width)
                                                       : m.boxWidth;
}
inline int BoxHeight(const ArtCell& c, const GlyphMask& m) {
  return c.kind == kBlockCell || c.kind == kMosaicCell ? c.height
         : c.kind == kFilledCell                       ? std::max<int>(m.boxHeight, c.height)
                                                       : m.boxHeight;
}

// The first picture row that any cell from index i on reaches, for every i: rows above it are
// final once cell i - 1 is painted.
std::vector<int> FirstRowsFrom(const std::vector<ArtCell>& cells,
                               const std::vector<GlyphMask*>& cellMask, int height) {
  std::vector<int> first(cells.size() + 1, height);
  for (size_t i = cells.size(); i-- > 0;) {
    const GlyphMask& m = *cellMask[i];
    const int top = m.height > 0 ? std::min(cells[i].y, cells[i].y + m.maskY) : cells[i].y;
    first[i] = std::min(first[i + 1], std::max(top, 0));
  }
  return first;
}

// For each picture row in [top, bottom), how far from column 0 the boxes of filled and block
// cells, which write every pixel they cover, reach without a gap. Cells of one art row share
// their box rows, so the reach is followed per run of such cells.
std::vector<int> OpaqueReach(const std::vector<ArtCell>& cells,
                             const std::vector<GlyphMask*>& cellMask, int width, int top,
                             int bottom) {
  std::vector<int> reach(static_cast<size_t>(bottom), 0);
  int runY = 0, runHeight = 0, runReach = 0;
  const auto close = [&] {
    for (int y = std::max(runY, top); y < std::min(runY + runHeight, bottom); ++y)
      reach[static_cast<size_t>(y)] = std::max(reach[static_cast<size_t>(y)], runReach);
    runHeight = 0;
  };
  for (size_t i = 0; i < cells.size(); ++i) {
    const ArtCell& c = cells[i];
    if (c.kind == kGlyphCell) continue;
    const int height = BoxHeight(c, *cellMask[i]);
    if (c.y != runY || height != runHeight) {
      close();
      runY = c.y, runHeight = height, runReach = 0;
    }
    if (c.x <= runReach)
      runReach = std::min(std::max(runReach, c.x + BoxWidth(c, *cellMask[i])), width);
  }
  close();
  return reach;
}

// Cells painted in order on picture rows [top, bottom) only: each its opaque box, then its
// glyphs through their coverage. Parts with different rows may be painted at the same time.
// Four ways to paint a cell, from the cheapest: a block's two halves; a filled box composed
// with its glyphs in one pass; glyphs inside their own box, composed over the background; and
// any other cell, whose glyphs may overhang its box or the picture.
class CellPainter {
 public:
  CellPainter(const std::vector<ArtCell>& cells, const std::vector<GlyphMask*>& cellMask, Rgb bg,
              RgbImage& picture, int top, int bottom)
      : composeRows_(composeRowsInUse.load(std::memory_order_relaxed)),
        composeOverBox_(composeOverBoxInUse.load(std::memory_order_relaxed)),
        W_(picture.width()),
        H_(bottom),
        top_(top),
        opaque_(OpaqueReach(cells, cellMask, W_, top, bottom)),
        rows_(picture, bg, top, bottom, opaque_),
        dirtyEnd_(static_cast<size_t>(bottom), 0) {}

  void paint(const std::vector<ArtCell>& cells, const std::vector<GlyphMask*>& cellMask,
             const std::vector<int>& firstRowFrom) {
    for (size_t i = 0; i < cells.size(); ++i) {
      const ArtCell& c = cells[i];
      const GlyphMask& m = *cellMask[i];
      const Place p = PlaceOf(c, m);
      if (std::max(c.y + p.boxHeight, p.my + m.height) <= top_ || std::min(c.y, p.my) >= H_)
        continue;
      rows_.reach(std::max(p.by1, p.my + m.height));
      if (c.kind == kGlyphCell && p.glyphsInBox(m)) {
        paintGlyphsInBox(c, m, p);
      } else {
        bandTop_ = bandBottom_ = -1;  // glyphs may reach other rows: look again next time
        if (c.kind == kBlockCell)
          paintBlock(c, p);
        else if (c.kind == kMosaicCell)
          paintMosaic(c, p);
        else if (composesInOnePass(c, m, p))
          paintFilledInOnePass(c, m, p);
        else
          paintAnyCell(c, m, p);
      }
      rows_.flushTo(firstRowFrom[i + 1]);
    }
    rows_.finish();
  }

 private:
  // Where a cell lies: its glyphs' corner, its box's height, and the part of its box on the
  // rows painted.
  struct Place {
    int mx, my;  // the mask's top-left corner
    int boxHeight;
    int bx0, bx1, by0, by1;
    bool glyphsInBox(const GlyphMask& m) const {
      return m.height > 0 && mx >= bx0 && mx + m.width <= bx1 && my >= by0 && my + m.height <= by1;
    }
  };
  Place PlaceOf(const ArtCell& c, const GlyphMask& m) const {
    Place p;
    p.mx = c.x + m.maskX, p.my = c.y + m.maskY;
    p.boxHeight = BoxHeight(c, m);
    p.bx0 = std::max(c.x, 0), p.bx1 = std::min(c.x + BoxWidth(c, m), W_);
    p.by0 = std::max(c.y, top_), p.by1 = std::min(c.y + p.boxHeight, H_);
    return p;
  }

  // dirtyEnd_, per picture row: from this column on, every pixel still holds the background,
  // so a box needs cleaning only left of it.
  void markDirty(int y0, int y1, int x1) {
    for (int y = y0; y < y1; ++y) {
      int& dirty = dirtyEnd_[static_cast<size_t>(y)];
      dirty = std::max(dirty, x1);
    }
  }

  // Fills box rows [y0, y1) between columns [x0, x1) with one colour.
  void fillBox(int x0, int x1, int y0, int y1, Rgb colour) {
    if (x1 <= x0) return;
    const Rgb* line = reinterpret_cast<const Rgb*>(ColourRow(boxRow_, colour, x1 - x0));
    for (int y = y0; y < y1; ++y) FillSpan(rows_.row(y) + x0, 0, x1 - x0, line);
    markDirty(y0, y1, x1);
  }

  void paintBlock(const ArtCell& c, const Place& p) {
    const int middle = std::clamp(c.y + p.boxHeight / 2, p.by0, p.by1);
    fillBox(p.bx0, p.bx1, p.by0, middle, c.color);
    fillBox(p.bx0, p.bx1, middle, p.by1, c.boxColor);
  }

  // The box in the background colour, then the symbol's rectangles, their edges at the
  // samples' share of the cell, so neighbouring parts meet without a gap.
  void paintMosaic(const ArtCell& c, const Place& p) {
    fillBox(p.bx0, p.bx1, p.by0, p.by1, c.boxColor);
    const MosaicSymbol& s = MosaicSymbolTable()[c.shape];
    const auto xAt = [&](int u) { return c.x + c.width * u / kMosaicSampleWidth; };
    const auto yAt = [&](int v) { return c.y + c.height * v / kMosaicSampleHeight; };
    for (int i = 0; i < s.rectCount; ++i) {
      const MosaicRect& r = s.rects[i];
      fillBox(std::max(xAt(r.x0), p.bx0), std::min(xAt(r.x1), p.bx1), std::max(yAt(r.y0), p.by0),
              std::min(yAt(r.y1), p.by1), c.color);
    }
  }

  // A filled box whose glyphs and box lie whole on the rows painted, with its coverage made
  // ready at the box's size.
  bool composesInOnePass(const ArtCell& c, const GlyphMask& m, const Place& p) const {
    return c.kind == kFilledCell && p.boxHeight <= m.boxAlphaRows && c.x >= 0 &&
           c.x + m.boxWidth <= W_ && c.y >= top_ && c.y + p.boxHeight <= H_;
  }

  // The box and its glyphs in one composition, every pixel of the box written once.
  void paintFilledInOnePass(const ArtCell& c, const GlyphMask& m, const Place& p) {
    const int n = 3 * m.boxWidth;
    const size_t stride = rows_.rowBytes();
    rows_.inRuns(c.y, p.boxHeight, [&](int r0, int r1) {
      composeOverBox_(reinterpret_cast<uint8_t*>(rows_.row(c.y + r0) + c.x), stride, c.boxColor,
                      c.color, m.boxAlpha16.data() + static_cast<size_t>(r0) * n, n, r1 - r0,
                      m.maskY - r0, m.maskY + m.height - r0);
    });
    // A box stretched wider than its text's advance.
    fillBox(c.x + m.boxWidth, p.bx1, p.by0, p.by1, c.boxColor);
    markDirty(p.by0, p.by1, p.bx1);
  }

  // The usual case, the glyphs inside their box on the picture: every pixel of the mask's
  // rectangle is composed afresh, so only the rest of the box may need cleaning.
  void paintGlyphsInBox(const ArtCell& c, const GlyphMask& m, const Place& p) {
    const Rgb* bgRow = rows_.background();
    // Cells of one row of the art share their box rows: how far earlier glyphs reach there
    // is known from the cell before, without looking at every row.
    if (p.by0 != bandTop_ || p.by1 != bandBottom_) {
      bandTop_ = p.by0, bandBottom_ = p.by1, bandDirty_ = 0;
      for (int y = p.by0; y < p.by1; ++y)
        bandDirty_ = std::max(bandDirty_, dirtyEnd_[static_cast<size_t>(y)]);
    }
    for (int y = p.by0; bandDirty_ > p.bx0 && y < p.by1; ++y) {
      const int dirty = dirtyEnd_[static_cast<size_t>(y)];
      if (dirty <= p.bx0) continue;
      if (y < p.my || y >= p.my + m.height) {
        FillSpan(rows_.row(y), p.bx0, std::min(p.bx1, dirty), bgRow);
      } else {
        FillSpan(rows_.row(y), p.bx0, std::min(p.mx, dirty), bgRow);
        FillSpan(rows_.row(y), p.mx + m.width, std::min(p.bx1, dirty), bgRow);
      }
    }
    const int n = 3 * m.width;
    const size_t stride = rows_.rowBytes();
    rows_.inRuns(p.my, m.height, [&](int r0, int r1) {
      const size_t at = static_cast<size_t>(r0) * n;
      composeRows_(reinterpret_cast<uint8_t*>(rows_.row(p.my + r0) + p.mx), stride, c.color,
                   m.alpha16.data() + at, m.backgroundTerms.data() + at, n, r1 - r0);
    });
    int right = 0;
    for (int r = 0; r < m.height; ++r) {
      int& dirty = dirtyEnd_[static_cast<size_t>(p.my + r)];
      dirty = std::max(dirty, p.mx + m.spans[static_cast<size_t>(r)].end);
      right = std::max(right, dirty);
    }
    bandDirty_ = std::max(bandDirty_, right);
  }

  // Any other cell: its box, then glyphs that may overhang it or the picture, composed
  // inside the box and blended over what is there outside it.
  void paintAnyCell(const ArtCell& c, const GlyphMask& m, const Place& p) {
    const bool filled = c.kind == kFilledCell;
    if (filled)
      fillBox(p.bx0, p.bx1, p.by0, p.by1, c.boxColor);
    else
      for (int y = p.by0; y < p.by1; ++y)
        FillSpan(rows_.row(y), p.bx0, std::min(p.bx1, dirtyEnd_[static_cast<size_t>(y)]),
                 rows_.background());
    if (m.height <= 0) return;
    const uint8_t* colour = ColourRow(colourRow_, c.color, m.width);
    const int cx0 = std::max(0, -p.mx), cx1 = std::min(m.width, W_ - p.mx);  // on the picture
    const int inBox0 = p.bx0 - p.mx, inBox1 = p.bx1 - p.mx;  // box columns, mask terms
    for (int r = std::max(0, top_ - p.my); r < m.height && p.my + r < H_; ++r) {
      const int y = p.my + r;
      const GlyphMask::Span span = m.spans[static_cast<size_t>(r)];
      const int x0 = std::max(span.begin, cx0), x1 = std::min(span.end, cx1);
      if (x1 <= x0) continue;
      uint8_t* row = reinterpret_cast<uint8_t*>(rows_.row(y) + p.mx);
      const size_t base = static_cast<size_t>(r) * m.width * 3;
      const uint8_t* alpha = m.alpha3.data() + base;
      int in0 = x1, in1 = x1;  // the part inside the box; a filled box is blended over
      if (!filled && y >= p.by0 && y < p.by1) {
        in0 = std::clamp(inBox0, x0, x1);
        in1 = std::clamp(inBox1, in0, x1);
      }
      BlendBytes(row + 3 * x0, colour + 3 * x0, alpha + 3 * x0, 3 * (in0 - x0));
      composeRows_(row + 3 * in0, 0, c.color, m.alpha16.data() + base + 3 * in0,
                   m.backgroundTerms.data() + base + 3 * in0, 3 * (in1 - in0), 1);
      BlendBytes(row + 3 * in1, colour + 3 * in1, alpha + 3 * in1, 3 * (x1 - in1));
      int& dirty = dirtyEnd_[static_cast<size_t>(y)];
      dirty = std::max(dirty, p.mx + x1);
    }
  }

  const ComposeRowsFn composeRows_;
  const ComposeOverBoxFn composeOverBox_;
  const int W_, H_, top_;
  const std::vector<int> opaque_;  // before rows_, which reads it
  RowWindow rows_;
  std::vector<int> dirtyEnd_;
  std::vector<Rgb> boxRow_, colourRow_;                 // ready-made rows of one colour
  int bandTop_ = -1, bandBottom_ = -1, bandDirty_ = 0;  // the rows of the last box, their reach
};

void PaintCells(const std::vector<ArtCell>& cells, const std::vector<GlyphMask*>& cellMask,
                const std::vector<int>& firstRowFrom, Rgb bg, RgbImage& picture, int top,
                int bottom) {
  CellPainter(cells, cellMask, bg, picture, top, bottom).paint(cells, cellMask, firstRowFrom);
}

// Grows the needed size to hold a cell's box and its glyphs.
void Reach(long long& needW, long long& needH, const ArtCell& c, const GlyphMask& m) {
  needW = std::max<long long>(needW, c.x + std::max(BoxWidth(c, m), m.maskX + m.width));
  needH = std::max<long long>(needH, c.y + std::max(BoxHeight(c, m), m.maskY + m.height));
}

ArtPictureExtent Capped(long long needW, long long needH) {
  ArtPictureExtent extent;
  extent.clipped = needW > kMaxArtSide || needH > kMaxArtSide;
  extent.width = static_cast<int>(std::min<long long>(needW, kMaxArtSide));
  extent.height = static_cast<int>(std::min<long long>(needH, kMaxArtSide));
  return extent;
}

}  // namespace

void UseArtComposition(ArtComposition composition) {
  composeRowsInUse = composition == ArtComposition::kPlain ? ComposeRows : PickComposeRows();
  composeOverBoxInUse =
      composition == ArtComposition::kPlain ? ComposeOverBoxRows : PickComposeOverBox();
}

ArtPictureExtent ArtPictureSize(const std::vector<ArtCell>& cells, const FontSpec& font,
                                int viewWidth, int viewHeight) {
  const std::shared_ptr<GlyphMasks> masks = GlyphMasks::ForFont(font);
  long long needW = std::max(viewWidth, 0), needH = std::max(viewHeight, 0);
  for (const ArtCell& c : cells) Reach(needW, needH, c, masks->of(c));
  return Capped(needW, needH);
}

ArtLayout::ArtLayout(std::vector<ArtCell> cells, const FontSpec& font, TColor background,
                     int viewWidth, int viewHeight)
    : cells_(std::move(cells)),
      font_(font),
      masks_(GlyphMasks::ForFont(font)),
      background_(FromTColor(background)) {
  Lay(viewWidth, viewHeight);
}

ArtLayout::ArtLayout(const ArtLayout& art, double ratio)
    : cells_(art.cells_),
      font_(art.font_),
      masks_(GlyphMasks::ForFont(art.font_, ratio)),
      background_(art.background_) {
  const auto at = [ratio](int v) { return static_cast<int>(std::lround(v * ratio)); };
  // Each cell's far edges where the next cell's near ones land, so neighbours still meet.
  for (ArtCell& c : cells_) {
    const int x = at(c.x), y = at(c.y);
    c.width = static_cast<uint16_t>(std::clamp(at(c.x + c.width) - x, 0, 0xFFFF));
    c.height = static_cast<uint16_t>(std::clamp(at(c.y + c.height) - y, 0, 0xFFFF));
    c.x = x, c.y = y;
  }
  Lay(0, 0);
  const auto up = [ratio](const ArtPictureExtent& e) {
    ArtPictureExtent out = e;
    out.width = static_cast<int>(std::ceil(e.width * ratio - 1e-9));
    out.height = static_cast<int>(std::ceil(e.height * ratio - 1e-9));
    return out;
  };
  extent_ = up(art.extent_);
  cellExtent_ = up(art.cellExtent_);
}

void ArtLayout::Lay(int viewWidth, int viewHeight) {
  cellMask_.assign(cells_.size(), nullptr);
  // The masks of all cells first: they say how far the art reaches.
  long long needW = std::max(viewWidth, 0), needH = std::max(viewHeight, 0);
  long long cellsW = 1, cellsH = 1;
  for (size_t i = 0; i < cells_.size(); ++i) {
    const ArtCell& c = cells_[i];
    GlyphMask& m = masks_->of(c);
    cellMask_[i] = &m;
    if (c.kind == kFilledCell) PrepareBoxAlpha(m, c.height);
    Reach(needW, needH, c, m);
    Reach(cellsW, cellsH, c, m);
    reachRight_ = std::max(reachRight_, BoxWidth(c, m));
    reachDown_ = std::max(reachDown_, BoxHeight(c, m));
    if (m.height > 0) {
      reachLeft_ = std::max(reachLeft_, -m.maskX);
      reachUp_ = std::max(reachUp_, -m.maskY);
      reachRight_ = std::max(reachRight_, m.maskX + m.width);
      reachDown_ = std::max(reachDown_, m.maskY + m.height);
    }
    if (i > 0 && c.y < cells_[i - 1].y) rowOrder_ = false;
  }
  extent_ = Capped(needW, needH);
  cellExtent_ = Capped(cellsW, cellsH);
}

ArtLayout::~ArtLayout() = default;

RgbImage ArtLayout::PaintRegion(int x, int y, int width, int height) const {
  width = std::max(width, 0), height = std::max(height, 0);
  // Only the part inside the whole picture is painted; the rest is background there too.
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + width, extent_.width), y1 = std::min(y + height, extent_.height);
  if (x1 <= x0 || y1 <= y0) return RgbImage(width, height, background_);

  // The cells that can touch the part, moved so that its corner is the origin; their order
  // stays, so every pixel sees the same boxes and glyphs in the same order as in the whole.
  size_t first = 0, last = cells_.size();
  if (rowOrder_) {
    const auto byY = [](const ArtCell& c, int value) { return c.y < value; };
    first = static_cast<size_t>(
        std::lower_bound(cells_.begin(), cells_.end(), y0 - reachDown_ + 1, byY) - cells_.begin());
    last = static_cast<size_t>(std::lower_bound(cells_.begin() + static_cast<long>(first),
                                                cells_.end(), y1 + reachUp_, byY) -
                               cells_.begin());
  }
  std::vector<ArtCell> moved;
  std::vector<GlyphMask*> masks;
  for (size_t i = first; i < last; ++i) {
    const ArtCell& c = cells_[i];
    if (c.y <= y0 - reachDown_ || c.y >= y1 + reachUp_) continue;
    if (c.x <= x0 - reachRight_ || c.x >= x1 + reachLeft_) continue;
    ArtCell m = c;
    m.x -= x0;
    m.y -= y0;
    moved.push_back(m);
    PrepareBackgroundTerms(*cellMask_[i], background_);
    masks.push_back(cellMask_[i]);
  }
  RgbImage part(x1 - x0, y1 - y0, RgbImage::Unfilled{});
  PaintCells(moved, masks, FirstRowsFrom(moved, masks, part.height()), background_, part, 0,
             part.height());
  if (x0 == x && y0 == y && part.width() == width && part.height() == height) return part;
  RgbImage out(width, height, background_);
  for (int r = 0; r < part.height(); ++r)
    std::memcpy(static_cast<void*>(out.row(y0 - y + r) + (x0 - x)), part.row(r),
                static_cast<size_t>(part.width()) * sizeof(Rgb));
  return out;
}

RenderedArt ArtLayout::PaintWhole(int threads) const {
  // Each mask is made ready for this background here, so that the painting only reads them.
  for (GlyphMask* m : cellMask_) PrepareBackgroundTerms(*m, background_);
  const int W = extent_.width, H = extent_.height;
  RenderedArt art;
  art.clipped = extent_.clipped;
  art.picture = RgbImage(W, H, RgbImage::Unfilled{});
  if (W == 0 || H == 0) return art;

  // Large pictures are painted in bands of rows at the same time, one per processor core.
  if (threads <= 0)
    threads = static_cast<long long>(W) * H < (2 << 20)
                  ? 1
                  : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
  threads = std::clamp(threads, 1, H);
  const std::vector<int> firstRowFrom = FirstRowsFrom(cells_, cellMask_, H);
  auto bandTop = [&](int k) { return static_cast<int>(static_cast<long long>(H) * k / threads); };
  RunBands(threads, [&](int k) {
    PaintCells(cells_, cellMask_, firstRowFrom, background_, art.picture, bandTop(k),
               bandTop(k + 1));
  });
  return art;
}

const Rgb* ArtPictureRows::row(int y) {
  if (band_.empty() || y < bandTop_ || y >= bandTop_ + band_.height()) {
    // About 16 MB a band, whatever the width.
    const int rows = std::clamp((16 << 20) / std::max(1, width() * 3), 16, 1024);
    bandTop_ = y;
    band_ = layout_.PaintRegion(0, y, width(), std::min(rows, height() - y));
  }
  return band_.row(y - bandTop_);
}

RenderedArt RenderArt(const std::vector<ArtCell>& cells, const FontSpec& font, TColor background,
                      int viewWidth, int viewHeight, int threads) {
  return ArtLayout(cells, font, background, viewWidth, viewHeight).PaintWhole(threads);
}

}  // namespace tessitype
