#include "convert/shape_match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "convert/converter.h"

namespace tessitype {
namespace {

constexpr int W = kMosaicSampleWidth, H = kMosaicSampleHeight;
constexpr Rgb kInk{20, 30, 140}, kPaper{240, 220, 90};

int IndexOf(char32_t cp) {
  const auto& table = MosaicSymbolTable();
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].codePoint == cp) return static_cast<int>(i);
  return -1;
}

// A block painted as symbol `index` in ink on paper.
std::vector<Rgb> Painted(int index) {
  std::vector<Rgb> block(static_cast<size_t>(W * H));
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      block[static_cast<size_t>(y * W + x)] = MosaicCovers(index, x, y) ? kInk : kPaper;
  return block;
}

// The block as the match draws it.
std::vector<Rgb> Drawn(const MosaicMatch& m) {
  std::vector<Rgb> block(static_cast<size_t>(W * H));
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      block[static_cast<size_t>(y * W + x)] =
          MosaicCovers(m.symbol, x, y) ? m.foreground : m.background;
  return block;
}

TEST(MosaicSymbolTable, MasksCoverWhatTheyCountAndNoTwoAreAlike) {
  const auto& table = MosaicSymbolTable();
  EXPECT_EQ(table.size(), 90u);
  std::vector<std::vector<bool>> seen;
  for (size_t i = 0; i < table.size(); ++i) {
    std::vector<bool> mask;
    int covered = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        mask.push_back(MosaicCovers(static_cast<int>(i), x, y));
        covered += mask.back();
      }
    EXPECT_EQ(covered, table[i].covered) << std::hex << uint32_t(table[i].codePoint);
    for (const auto& other : seen)
      EXPECT_NE(mask, other) << std::hex << uint32_t(table[i].codePoint);
    seen.push_back(mask);
  }
  // Sextant 1 is the upper left sixth, sextant 23456 all but it.
  EXPECT_TRUE(MosaicCovers(IndexOf(0x1FB00), 3, 7));
  EXPECT_FALSE(MosaicCovers(IndexOf(0x1FB00), 4, 7));
  EXPECT_FALSE(MosaicCovers(IndexOf(0x1FB00), 3, 8));
  EXPECT_EQ(table[static_cast<size_t>(IndexOf(0x1FB3B))].covered, W * H * 5 / 6);
}

// Every symbol of a repertoire painted in two colours comes back as itself, or as the earlier
// symbol of its complement with the colours swapped: the block is drawn again exactly.
TEST(MosaicMatcher, EverySymbolPaintedIsDrawnBackExactly) {
  for (MosaicSymbols set :
       {MosaicSymbols::kBlocks, MosaicSymbols::kSextants, MosaicSymbols::kAll}) {
    const MosaicMatcher matcher(set);
    for (uint8_t index : matcher.symbols()) {
      const std::vector<Rgb> block = Painted(index);
      const MosaicMatch m = matcher.match(block.data(), W);
      EXPECT_EQ(Drawn(m), block) << std::hex << uint32_t(MosaicSymbolTable()[index].codePoint);
    }
  }
}

TEST(MosaicMatcher, ChoosesTheShapeAndItsTwoColours) {
  struct Case {
    MosaicSymbols set;
    char32_t painted, expected;
    Rgb foreground, background;
  } cases[] = {
      // Half dark on top: the upper half block, dark over light.
      {MosaicSymbols::kBlocks, U'\u2580', U'\u2580', kInk, kPaper},
      // Dark below: the upper half in light over dark, its complement coming first.
      {MosaicSymbols::kBlocks, U'\u2584', U'\u2580', kPaper, kInk},
      {MosaicSymbols::kBlocks, U'\u2597', U'\u2597', kInk, kPaper},
      {MosaicSymbols::kSextants, U'\u258C', U'\u258C', kInk, kPaper},
      {MosaicSymbols::kSextants, 0x1FB02, 0x1FB02, kInk, kPaper},
      {MosaicSymbols::kAll, U'\u2582', U'\u2582', kInk, kPaper},
  };
  for (const Case& c : cases) {
    const std::vector<Rgb> block = Painted(IndexOf(c.painted));
    const MosaicMatch m = MosaicMatcher(c.set).match(block.data(), W);
    EXPECT_EQ(MosaicSymbolTable()[m.symbol].codePoint, c.expected)
        << std::hex << uint32_t(c.painted);
    EXPECT_EQ(m.foreground, c.foreground);
    EXPECT_EQ(m.background, c.background);
  }
}

// A flat block is one colour, a space, whatever the repertoire.
TEST(MosaicMatcher, AFlatBlockIsOneColour) {
  const std::vector<Rgb> flat(static_cast<size_t>(W * H), Rgb{90, 140, 70});
  for (MosaicSymbols set :
       {MosaicSymbols::kBlocks, MosaicSymbols::kSextants, MosaicSymbols::kAll}) {
    const MosaicMatch m = MosaicMatcher(set).match(flat.data(), W);
    EXPECT_EQ(MosaicSymbolTable()[m.symbol].codePoint, U' ');
    EXPECT_EQ(m.foreground, (Rgb{90, 140, 70}));
    EXPECT_EQ(m.background, (Rgb{90, 140, 70}));
  }
}

// A diagonal edge, dark below the line from the upper left to the lower right corner: a
// stepped shape along it, not a half or a flat block.
TEST(MosaicMatcher, ADiagonalEdgeTakesAShapeOnItsSide) {
  std::vector<Rgb> block(static_cast<size_t>(W * H));
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) block[static_cast<size_t>(y * W + x)] = 3 * x < y ? kInk : kPaper;
  struct Case {
    MosaicSymbols set;
    char32_t expected;
  } cases[] = {
      {MosaicSymbols::kBlocks, U'\u2599'},  // ▙: all but the upper right quadrant
      {MosaicSymbols::kSextants, 0x1FB0A},  // sextant 124: the light steps, on dark
  };
  const auto nearer = [](Rgb c, Rgb a, Rgb b) {
    const auto d = [c](Rgb o) {
      return (c.r - o.r) * (c.r - o.r) + (c.g - o.g) * (c.g - o.g) + (c.b - o.b) * (c.b - o.b);
    };
    return d(a) < d(b);
  };
  for (const Case& c : cases) {
    const MosaicMatch m = MosaicMatcher(c.set).match(block.data(), W);
    const std::vector<Rgb> drawn = Drawn(m);
    EXPECT_EQ(MosaicSymbolTable()[m.symbol].codePoint, c.expected);
    // The lower left corner drawn dark, the upper right light.
    EXPECT_TRUE(nearer(drawn[static_cast<size_t>((H - 1) * W)], kInk, kPaper));
    EXPECT_TRUE(nearer(drawn[static_cast<size_t>(W - 1)], kPaper, kInk));
  }
}

// Rows of cells shared out among threads give the same art as one thread, however many.
TEST(ConvertImage, MosaicIsTheSameOnAnyNumberOfThreads) {
  // Enough cells for several bands, in a picture whose every block differs.
  const int columns = 130, rows = 100;
  RgbImage samples(columns * W, rows * H, RgbImage::Unfilled{});
  uint32_t seed = 12345;
  for (Rgb& p : samples.pixels()) {
    seed = seed * 1664525u + 1013904223u;
    p = Rgb{static_cast<uint8_t>(seed >> 24), static_cast<uint8_t>(seed >> 16),
            static_cast<uint8_t>(seed >> 8)};
  }
  ConvertOptions options;
  options.style = ArtStyle::kMosaic;
  options.symbols = MosaicSymbols::kAll;
  options.threads = 1;
  const ConvertResult one = ConvertImage(samples, options);
  for (const int threads : {2, 3, 0}) {
    options.threads = threads;
    const ConvertResult r = ConvertImage(samples, options);
    EXPECT_EQ(r.artLines, one.artLines) << threads;
    EXPECT_EQ(r.foreground.pixels(), one.foreground.pixels()) << threads;
    EXPECT_EQ(r.background.pixels(), one.background.pixels()) << threads;
    ASSERT_EQ(r.cells.size(), one.cells.size()) << threads;
    for (size_t i = 0; i < r.cells.size(); ++i)
      ASSERT_EQ(r.cells[i].shape, one.cells[i].shape) << threads << " " << i;
  }
}

// A mosaic's copy is read for at least a pixel a sample across and down (two rows of the
// art's pixels a cell hold kMosaicSampleHeight samples), and no fewer columns than other art.
TEST(MosaicWorkingColumns, APixelOfTheCopyASample) {
  for (const int columns : {1, 75, 76, 80, 300, 1000, kMaxCommandLineArtWidth}) {
    const int detail = WorkingCopyDetail(MosaicWorkingColumns(columns));
    EXPECT_GE(detail, MosaicSampleWidth(columns)) << columns;
    EXPECT_GE(detail, columns * H / 2) << columns;
    EXPECT_LE(detail, std::max(WorkingCopyDetail(WorkingColumns(columns)),
                               columns * H / 2 + kWorkingDetail - 1))
        << columns;
    EXPECT_GE(MosaicWorkingColumns(columns), WorkingColumns(columns)) << columns;
  }
  // Art up to 75 columns is sampled from the window's own copy.
  EXPECT_EQ(MosaicWorkingColumns(75), WorkingColumns(kMaxWindowArtWidth));
  EXPECT_EQ(MosaicWorkingColumns(80), 320);
}

// The converter reads one block a cell: rows of symbols in UTF-8, their colours, and cells
// the size of a block cell; transparent samples are the background.
TEST(ConvertImage, MosaicCellsAreMatchedBlocks) {
  RgbImage samples(2 * W, H, kPaper);
  std::vector<uint8_t> alpha(static_cast<size_t>(2 * W * H), 255);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < 2 * W; ++x) {
      if (x < W && y < H / 2) samples.at(x, y) = kInk;
      if (x >= W) alpha[static_cast<size_t>(y * 2 * W + x)] = 0;
    }
  samples.setAlpha(alpha);
  ConvertOptions options;
  options.style = ArtStyle::kMosaic;
  options.symbols = MosaicSymbols::kBlocks;
  options.bgColor = 0x00FF00;
  options.fontSize = 10;
  const ConvertResult r = ConvertImage(samples, options);
  const Rgb bg = FromTColor(options.bgColor);
  EXPECT_EQ(r.artLines, (std::vector<std::string>{"\u2580 "}));
  ASSERT_EQ(r.cells.size(), 2u);
  EXPECT_EQ(r.cells[0].kind, kMosaicCell);
  EXPECT_EQ(MosaicSymbolTable()[r.cells[0].shape].codePoint, U'\u2580');
  EXPECT_EQ(r.cells[0].color, kInk);
  EXPECT_EQ(r.cells[0].boxColor, kPaper);
  EXPECT_EQ(r.cells[1].color, bg);
  EXPECT_EQ(r.cells[1].boxColor, bg);
  // One character of a text cell's two: 8 pixels across, 16 down at 10 points.
  EXPECT_EQ(r.cells[1].x, 8);
  EXPECT_EQ(r.cells[1].width, 8);
  EXPECT_EQ(r.cells[1].height, 16);
  EXPECT_EQ(r.foreground.at(0, 0), kInk);
  EXPECT_EQ(r.background.at(1, 0), bg);
}

}  // namespace
}  // namespace tessitype
