#include "convert/shape_match.h"

#include <array>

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

// Sums of a block's samples, one table entry per corner: rectangle sums in four look-ups.
struct Integral {
  std::array<int32_t, (W + 1) * (H + 1) * 3> s{};
  int32_t at(int x, int y, int c) const {
    return s[static_cast<size_t>((y * (W + 1) + x) * 3 + c)];
  }
};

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
}

MosaicMatch MosaicMatcher::match(const Rgb* block, size_t stride) const {
  Integral in;
  for (int y = 0; y < H; ++y) {
    const Rgb* row = block + static_cast<size_t>(y) * stride;
    int32_t line[3] = {0, 0, 0};
    for (int x = 0; x < W; ++x) {
      line[0] += row[x].r, line[1] += row[x].g, line[2] += row[x].b;
      for (int c = 0; c < 3; ++c)
        in.s[static_cast<size_t>(((y + 1) * (W + 1) + x + 1) * 3 + c)] =
            in.at(x + 1, y, c) + line[c];
    }
  }
  const int32_t total[3] = {in.at(W, H, 0), in.at(W, H, 1), in.at(W, H, 2)};
  const std::vector<MosaicSymbol>& table = MosaicSymbolTable();
  // The squared error is the block's sum of squares less Σ|S|²/n over both parts: the best
  // symbol has the largest such sum, compared as exact fractions num / den.
  int64_t bestNum = -1, bestDen = 1;
  int best = 0;
  int32_t bestSum[3] = {0, 0, 0};
  for (uint8_t index : symbols_) {
    const MosaicSymbol& s = table[index];
    int32_t sum[3] = {0, 0, 0};
    for (int i = 0; i < s.rectCount; ++i) {
      const MosaicRect& r = s.rects[i];
      for (int c = 0; c < 3; ++c)
        sum[c] += in.at(r.x1, r.y1, c) - in.at(r.x0, r.y1, c) - in.at(r.x1, r.y0, c) +
                  in.at(r.x0, r.y0, c);
    }
    const int64_t nf = s.covered, nb = W * H - s.covered;
    int64_t fore = 0, back = 0;
    for (int c = 0; c < 3; ++c) {
      fore += int64_t{sum[c]} * sum[c];
      back += int64_t{total[c] - sum[c]} * (total[c] - sum[c]);
    }
    int64_t num, den;
    if (nf == 0)
      num = back, den = nb;
    else if (nb == 0)
      num = fore, den = nf;
    else
      num = fore * nb + back * nf, den = nf * nb;
    if (bestNum < 0 || num * bestDen > bestNum * den) {
      bestNum = num, bestDen = den, best = index;
      for (int c = 0; c < 3; ++c) bestSum[c] = sum[c];
    }
  }
  const MosaicSymbol& s = table[static_cast<size_t>(best)];
  const int nf = s.covered, nb = W * H - s.covered;
  const auto mean = [](int32_t sum, int n) { return static_cast<uint8_t>((sum + n / 2) / n); };
  MosaicMatch m;
  m.symbol = static_cast<uint8_t>(best);
  if (nf > 0) m.foreground = {mean(bestSum[0], nf), mean(bestSum[1], nf), mean(bestSum[2], nf)};
  if (nb > 0)
    m.background = {mean(total[0] - bestSum[0], nb), mean(total[1] - bestSum[1], nb),
                    mean(total[2] - bestSum[2], nb)};
  if (nf == 0) m.foreground = m.background;
  if (nb == 0) m.background = m.foreground;
  return m;
}

}  // namespace tessitype
