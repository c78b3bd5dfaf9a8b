#include "convert/shape_match.h"

#include <algorithm>
#include <array>
#include <bitset>

#include "base/code_page.h"

namespace tessitype {
namespace {

constexpr int W = kMosaicSampleWidth, H = kMosaicSampleHeight;

MosaicSymbol Rects(char32_t cp, std::initializer_list<MosaicRect> rects) {
  MosaicSymbol s;
  s.codePoint = cp;
  for (const MosaicRect& r : rects) {
    s.rects[s.rectCount++] = r;
    s.covered = static_cast<uint16_t>(s.covered + (r.x1 - r.x0) * (r.y1 - r.y0));
  }
  return s;
}

// A pattern of a 2-column grid, bit 2 × row + column set for a covered part, as rectangles:
// one a row of parts, rows alike merged.
MosaicSymbol Pattern(char32_t cp, unsigned bits, int rows) {
  MosaicSymbol s;
  s.codePoint = cp;
  const int step = H / rows;
  for (int r = 0; r < rows;) {
    const unsigned part = (bits >> (2 * r)) & 3u;
    int end = r + 1;
    while (end < rows && ((bits >> (2 * end)) & 3u) == part) ++end;
    if (part != 0) {
      const int x0 = part == 2 ? W / 2 : 0, x1 = part == 1 ? W / 2 : W;
      s.rects[s.rectCount++] =
          MosaicRect{static_cast<uint8_t>(x0), static_cast<uint8_t>(r * step),
                     static_cast<uint8_t>(x1), static_cast<uint8_t>(end * step)};
      s.covered = static_cast<uint16_t>(s.covered + (x1 - x0) * (end - r) * step);
    }
    r = end;
  }
  return s;
}

std::vector<MosaicSymbol> MakeTable() {
  std::vector<MosaicSymbol> t;
  const auto u = [](int v) { return static_cast<uint8_t>(v); };
  t.push_back(Rects(U' ', {}));
  t.push_back(Rects(U'\u2588', {{0, 0, u(W), u(H)}}));
  t.push_back(Rects(U'\u2580', {{0, 0, u(W), u(H / 2)}}));
  for (int k = 1; k <= 7; ++k)  // lower k eighths
    t.push_back(Rects(static_cast<char32_t>(0x2580 + k), {{0, u(H - 3 * k), u(W), u(H)}}));
  for (int k = 7; k >= 1; --k)  // left k eighths
    t.push_back(Rects(static_cast<char32_t>(0x2590 - k), {{0, 0, u(k), u(H)}}));
  t.push_back(Rects(U'\u2590', {{u(W / 2), 0, u(W), u(H)}}));
  t.push_back(Rects(U'\u2594', {{0, 0, u(W), u(H / 8)}}));
  t.push_back(Rects(U'\u2595', {{u(W - 1), 0, u(W), u(H)}}));
  // U+2596-U+259F, as 2 × 2 patterns (bit 0 upper left, 1 upper right, 2 lower left, 3 lower
  // right).
  static const unsigned kQuadrants[10] = {4, 8, 1, 13, 9, 7, 11, 2, 6, 14};
  for (int i = 0; i < 10; ++i)
    t.push_back(Pattern(static_cast<char32_t>(0x2596 + i), kQuadrants[i], 2));
  // U+1FB00-U+1FB3B: every 2 × 3 pattern but the empty, full, left and right ones, in order.
  char32_t cp = 0x1FB00;
  for (unsigned bits = 1; bits < 63; ++bits)
    if (bits != 21 && bits != 42) t.push_back(Pattern(cp++, bits, 3));
  return t;
}

constexpr size_t kBlocksEnd = 30;  // the table's symbols from U+2580-U+259F and the space

// Every symbol's coverage, one bit a sample.
using Mask = std::bitset<W * H>;
const std::vector<Mask>& Masks() {
  static const std::vector<Mask> masks = [] {
    std::vector<Mask> all;
    for (size_t i = 0; i < MosaicSymbolTable().size(); ++i) {
      Mask m;
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
          m[static_cast<size_t>(y * W + x)] = MosaicCovers(static_cast<int>(i), x, y);
      all.push_back(m);
    }
    return all;
  }();
  return masks;
}

}  // namespace

const std::vector<MosaicSymbol>& MosaicSymbolTable() {
  static const std::vector<MosaicSymbol> table = MakeTable();
  return table;
}

bool MosaicCovers(int index, int x, int y) {
  const MosaicSymbol& s = MosaicSymbolTable()[static_cast<size_t>(index)];
  for (int i = 0; i < s.rectCount; ++i) {
    const MosaicRect& r = s.rects[i];
    if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) return true;
  }
  return false;
}

void AppendMosaicUtf8(std::string& out, int index) {
  AppendUtf8(out, MosaicSymbolTable()[static_cast<size_t>(index)].codePoint);
}

MosaicMatcher::MosaicMatcher(MosaicSymbols repertoire) {
  const std::vector<MosaicSymbol>& table = MosaicSymbolTable();
  for (size_t i = 0; i < table.size(); ++i) {
    const bool block = i < kBlocksEnd;
    const char32_t cp = table[i].codePoint;
    const bool sextantGrid =
        cp == U' ' || cp == U'\u2588' || cp == U'\u258C' || cp == U'\u2590' || cp >= 0x1FB00;
    if (repertoire == MosaicSymbols::kAll || (repertoire == MosaicSymbols::kBlocks && block) ||
        (repertoire == MosaicSymbols::kSextants && sextantGrid))
      symbols_.push_back(static_cast<uint8_t>(i));
  }
  // The atoms: the block cut at every edge a symbol of the repertoire has.
  bool xEdge[W + 1] = {}, yEdge[H + 1] = {};
  xEdge[W] = yEdge[H] = true;
  for (uint8_t index : symbols_)
    for (int i = 0; i < table[index].rectCount; ++i) {
      const MosaicRect& r = table[index].rects[i];
      xEdge[r.x0] = xEdge[r.x1] = yEdge[r.y0] = yEdge[r.y1] = true;
    }
  uint8_t xAtom[W + 1], yAtom[H + 1];
  for (int x = 0; x <= W; ++x) {
    xAtom[x] = static_cast<uint8_t>(columns_);
    if (x < W && xEdge[x + 1]) columnEnd_[columns_++] = static_cast<uint8_t>(x + 1);
  }
  for (int y = 0; y <= H; ++y) {
    yAtom[y] = static_cast<uint8_t>(rows_);
    if (y < H) rowOf_[y] = static_cast<uint8_t>(rows_);
    if (y < H && yEdge[y + 1]) ++rows_;
  }
  const std::vector<Mask>& masks = Masks();
  for (size_t k = 0; k < symbols_.size(); ++k) {
    const uint8_t index = symbols_[k];
    const bool complementEarlier =
        std::any_of(symbols_.begin(), symbols_.begin() + static_cast<std::ptrdiff_t>(k),
                    [&](uint8_t other) { return masks[other] == ~masks[index]; });
    if (complementEarlier) continue;
    Candidate c{index, table[index].rectCount, {}, table[index].covered};
    for (int i = 0; i < c.rectCount; ++i) {
      const MosaicRect& r = table[index].rects[i];
      c.rects[i] = {xAtom[r.x0], yAtom[r.y0], xAtom[r.x1], yAtom[r.y1]};
    }
    candidates_.push_back(c);
  }
}

MosaicMatch MosaicMatcher::match(const Rgb* block, size_t stride) const {
  MosaicMatch m;
  matchRow(block, stride, 1, &m);
  return m;
}

void MosaicMatcher::matchRow(const Rgb* row, size_t stride, int count, MosaicMatch* out) const {
  if (count <= 0) return;
  // Each block's atom rows, their bytes summed down their sample rows, a lane a byte of a
  // block's row (8 samples × 3 channels): every row of samples is read once, in order, and
  // added as vectors; a lane holds at most H × 255, within 16 bits.
  const size_t perBlock = static_cast<size_t>(rows_) * kLanes;
  std::vector<uint16_t> lanes(perBlock * static_cast<size_t>(count));
  for (int y = 0; y < H; ++y) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(row + static_cast<size_t>(y) * stride);
    uint16_t* sums = lanes.data() + static_cast<size_t>(rowOf_[y]) * kLanes;
    for (int c = 0; c < count; ++c, bytes += kLanes, sums += perBlock)
      for (int i = 0; i < kLanes; ++i) sums[i] = static_cast<uint16_t>(sums[i] + bytes[i]);
  }
  for (int c = 0; c < count; ++c) out[c] = fromLanes(lanes.data() + perBlock * c);
}

MosaicMatch MosaicMatcher::fromLanes(const uint16_t* lanes) const {
  // The atoms' sums, then their sums from the upper left corner: a rectangle of atoms in
  // four look-ups.
  constexpr int kMaxAtoms = (W + 1) * (H + 1);
  // Across, a channel at a time, into the atoms.
  int32_t atom[kMaxAtoms][3];
  for (int r = 0; r < rows_; ++r)
    for (int c = 0, x = 0; c < columns_; ++c) {
      int32_t sum[3] = {0, 0, 0};
      for (const int end = columnEnd_[c]; x < end; ++x)
        for (int k = 0; k < 3; ++k) sum[k] += lanes[r * kLanes + 3 * x + k];
      for (int k = 0; k < 3; ++k) atom[r * columns_ + c][k] = sum[k];
    }
  const int stride1 = columns_ + 1;
  int32_t in[kMaxAtoms][3];
  for (int x = 0; x <= columns_; ++x) in[x][0] = in[x][1] = in[x][2] = 0;
  for (int r = 0; r < rows_; ++r) {
    int32_t line[3] = {0, 0, 0};
    int32_t(*above)[3] = in + r * stride1;
    int32_t(*here)[3] = in + (r + 1) * stride1;
    here[0][0] = here[0][1] = here[0][2] = 0;
    for (int c = 0; c < columns_; ++c)
      for (int k = 0; k < 3; ++k) {
        line[k] += atom[r * columns_ + c][k];
        here[c + 1][k] = above[c + 1][k] + line[k];
      }
  }
  const int32_t* all = in[rows_ * stride1 + columns_];
  const int32_t total[3] = {all[0], all[1], all[2]};
  // The squared error is the block's sum of squares less Σ|S|²/n over both parts: the best
  // symbol has the largest such sum, compared as exact fractions num / den.
  int64_t bestNum = -1, bestDen = 1;
  const Candidate* best = &candidates_.front();
  int32_t bestSum[3] = {0, 0, 0};
  for (const Candidate& s : candidates_) {
    int32_t sum[3] = {0, 0, 0};
    for (int i = 0; i < s.rectCount; ++i) {
      const MosaicRect& r = s.rects[i];
      const int32_t* a = in[r.y1 * stride1 + r.x1];
      const int32_t* b = in[r.y1 * stride1 + r.x0];
      const int32_t* c = in[r.y0 * stride1 + r.x1];
      const int32_t* d = in[r.y0 * stride1 + r.x0];
      for (int k = 0; k < 3; ++k) sum[k] += a[k] - b[k] - c[k] + d[k];
    }
    const int64_t nf = s.covered, nb = W * H - s.covered;
    int64_t fore = 0, back = 0;
    for (int k = 0; k < 3; ++k) {
      fore += int64_t{sum[k]} * sum[k];
      back += int64_t{total[k] - sum[k]} * (total[k] - sum[k]);
    }
    int64_t num, den;
    if (nf == 0)
      num = back, den = nb;
    else if (nb == 0)
      num = fore, den = nf;
    else
      num = fore * nb + back * nf, den = nf * nb;
    if (bestNum < 0 || num * bestDen > bestNum * den) {
      bestNum = num, bestDen = den, best = &s;
      for (int k = 0; k < 3; ++k) bestSum[k] = sum[k];
    }
  }
  const int nf = best->covered, nb = W * H - best->covered;
  const auto mean = [](int32_t sum, int n) { return static_cast<uint8_t>((sum + n / 2) / n); };
  MosaicMatch m;
  m.symbol = best->index;
  if (nf > 0) m.foreground = {mean(bestSum[0], nf), mean(bestSum[1], nf), mean(bestSum[2], nf)};
  if (nb > 0)
    m.background = {mean(total[0] - bestSum[0], nb), mean(total[1] - bestSum[1], nb),
                    mean(total[2] - bestSum[2], nb)};
  if (nf == 0) m.foreground = m.background;
  if (nb == 0) m.background = m.foreground;
  return m;
}

}  // namespace tessitype
