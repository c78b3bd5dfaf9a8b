#include "convert/shape_glyphs.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "convert/converter.h"

namespace tessitype {
namespace {

constexpr int W = kShapeSampleWidth, H = kShapeSampleHeight;

ShapeGlyph Glyph(char byte, const std::function<int(int x, int y)>& coverage) {
  ShapeGlyph g;
  g.byte = byte;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      g.coverage[static_cast<size_t>(y * W + x)] = static_cast<uint8_t>(coverage(x, y));
  return g;
}

// Blank, full, the upper half, the left half, a soft falling diagonal and its mirror.
ShapeGlyphs Repertoire() {
  ShapeGlyphs g;
  g.glyphs = {
      Glyph(' ', [](int, int) { return 0; }),
      Glyph('#', [](int, int) { return 255; }),
      Glyph('^', [](int, int y) { return y < H / 2 ? 255 : 0; }),
      Glyph('[', [](int x, int) { return x < W / 2 ? 255 : 0; }),
      Glyph('\\', [](int x, int y) { return x == y / 2 ? 200 : 0; }),
      Glyph('/', [](int x, int y) { return x == W - 1 - y / 2 ? 200 : 0; }),
  };
  return g;
}

// A block painted as glyph `g` would draw it: ink over paper by its coverage.
std::vector<Rgb> Painted(const ShapeGlyph& g, Rgb ink, Rgb paper) {
  std::vector<Rgb> block(static_cast<size_t>(W * H));
  for (size_t i = 0; i < block.size(); ++i) {
    const int a = g.coverage[i];
    const auto mix = [a](int f, int b) {
      return static_cast<uint8_t>((a * f + (255 - a) * b) / 255);
    };
    block[i] = Rgb{mix(ink.r, paper.r), mix(ink.g, paper.g), mix(ink.b, paper.b)};
  }
  return block;
}

int Near(Rgb a, Rgb b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// A block drawn by a glyph, in any two colours, is matched back to that glyph and its colours:
// edges on either side, half blocks, soft diagonals.
TEST(ShapeMatcher, AGlyphDrawnIsMatchedBackWithItsTwoColours) {
  const ShapeGlyphs glyphs = Repertoire();
  const ShapeMatcher matcher(glyphs);
  const struct {
    Rgb ink, paper;
  } pairs[] = {{{10, 20, 30}, {200, 210, 220}}, {{250, 240, 10}, {0, 40, 90}}};
  for (size_t k = 2; k < glyphs.glyphs.size(); ++k)
    for (const auto& p : pairs) {
      SCOPED_TRACE(glyphs.glyphs[k].byte);
      const std::vector<Rgb> block = Painted(glyphs.glyphs[k], p.ink, p.paper);
      const ShapeMatch m = matcher.match(block.data(), W, nullptr);
      EXPECT_EQ(m.glyph, k);
      EXPECT_LE(Near(m.foreground, p.ink), 2);
      EXPECT_LE(Near(m.background, p.paper), 2);
    }
}

// A flat block is one colour whatever the glyph: the preferred (the ramp's) glyph keeps its
// place, or the first when none is preferred; faint grain does not move it, an edge does.
TEST(ShapeMatcher, AFlatBlockKeepsTheRampsGlyphInItsOwnColour) {
  const ShapeGlyphs glyphs = Repertoire();
  const ShapeMatcher matcher(glyphs);
  std::array<int, 256> ramp;
  ramp.fill(3);
  std::vector<Rgb> block(static_cast<size_t>(W * H), Rgb{90, 120, 150});
  for (const int* preferred :
       {static_cast<const int*>(nullptr), static_cast<const int*>(ramp.data())}) {
    const ShapeMatch m = matcher.match(block.data(), W, preferred);
    EXPECT_EQ(m.glyph, preferred ? 3 : 0);
    EXPECT_EQ(m.foreground, (Rgb{90, 120, 150}));
    EXPECT_EQ(m.background, (Rgb{90, 120, 150}));
  }
  for (size_t i = 0; i < block.size(); i += 3) block[i] = Rgb{92, 121, 151};
  EXPECT_EQ(matcher.match(block.data(), W, ramp.data()).glyph, 3);
  const std::vector<Rgb> edge = Painted(glyphs.glyphs[2], Rgb{20, 20, 20}, Rgb{230, 230, 230});
  EXPECT_EQ(matcher.match(edge.data(), W, ramp.data()).glyph, 2);
}

// The art has two characters a cell, each matched on its own half with its own colours; a
// character wholly over transparency is a blank in the background colour; rows shared out
// among threads give the same art as one thread.
TEST(ConvertImage, ShapesMatchEachHalfOfACell) {
  ConvertOptions options;
  options.style = ArtStyle::kShapes;
  options.custom = true;
  options.customText = "#^[ ";
  ShapeGlyphs glyphs = Repertoire();
  options.shapeGlyphs = std::make_shared<const ShapeGlyphs>(glyphs);
  // Two cells: the left one dark over light (upper halves), the right one a left-half edge.
  const int S = kShapeCellSamples;
  RgbImage picture(2 * S, S);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < 2 * S; ++x)
      picture.at(x, y) = x < S ? (y < S / 2 ? Rgb{0, 0, 0} : Rgb{255, 255, 255})
                               : ((x - S) % W < W / 2 ? Rgb{200, 0, 0} : Rgb{0, 0, 200});
  const ConvertResult r = ConvertImage(picture, options);
  ASSERT_EQ(r.artLines, std::vector<std::string>{"^^[["});
  ASSERT_EQ(r.foreground.width(), 4);
  EXPECT_EQ(r.foreground.at(0, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(r.background.at(1, 0), (Rgb{255, 255, 255}));
  EXPECT_EQ(r.foreground.at(3, 0), (Rgb{200, 0, 0}));
  EXPECT_EQ(r.background.at(3, 0), (Rgb{0, 0, 200}));
  ASSERT_EQ(r.cells.size(), 4u);
  EXPECT_EQ(r.cells[1].kind, kFilledCell);
  EXPECT_EQ(r.cells[1].text[0], '^');
  EXPECT_EQ(r.cells[1].x, CellPosition(options.fontSize, 1) / 2);

  std::vector<uint8_t> alpha(picture.pixels().size(), 255);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < W; ++x) alpha[static_cast<size_t>(y * 2 * S + x)] = 0;
  RgbImage clear = picture;
  clear.setAlpha(alpha);
  options.bgColor = 0x00FF00;
  const ConvertResult c = ConvertImage(clear, options);
  EXPECT_EQ(c.artLines[0][0], ' ');
  EXPECT_EQ(c.foreground.at(0, 0), (Rgb{0, 255, 0}));
  EXPECT_EQ(c.artLines[0].substr(1), "^[[");

  // Enough characters for several bands of rows, every block different: any number of threads
  // gives the same art.
  RgbImage noise(100 * W, 100 * H, RgbImage::Unfilled{});
  uint32_t seed = 12345;
  for (Rgb& p : noise.pixels()) {
    seed = seed * 1664525u + 1013904223u;
    p = Rgb{static_cast<uint8_t>(seed >> 24), static_cast<uint8_t>(seed >> 16),
            static_cast<uint8_t>(seed >> 8)};
  }
  options.bgColor = 0xFFFFFF;
  options.threads = 1;
  const ConvertResult one = ConvertImage(noise, options);
  for (const int threads : {2, 3, 0}) {
    options.threads = threads;
    const ConvertResult r = ConvertImage(noise, options);
    EXPECT_EQ(r.artLines, one.artLines) << threads;
    EXPECT_EQ(r.foreground.pixels(), one.foreground.pixels()) << threads;
    EXPECT_EQ(r.background.pixels(), one.background.pixels()) << threads;
  }
}

// A fixed symbol or a sentence has no choice to make: the shapes style makes the text
// style's art, from pixels.
TEST(ConvertImage, ShapesWithoutAChoiceIsTheTextStyle) {
  ConvertOptions options;
  options.style = ArtStyle::kShapes;
  options.preset = false;
  EXPECT_EQ(EffectiveStyle(options), ArtStyle::kText);
  EXPECT_FALSE(FineSamples(options, 10, 10).fine());
  options.preset = true;
  options.custom = true;
  options.customMode = kCustomSentence;
  options.customText = kDefaultSentence;
  EXPECT_EQ(EffectiveStyle(options), ArtStyle::kText);
  RgbImage picture(3, 2, Rgb{10, 10, 10});
  const ConvertResult r = ConvertImage(picture, options);
  EXPECT_EQ(r.style, ArtStyle::kText);
  EXPECT_EQ(r.artLines[0], "A S C ");
  options.customMode = kCustomSymbols;
  EXPECT_EQ(EffectiveStyle(options), ArtStyle::kShapes);
  EXPECT_EQ(FineSamples(options, 10, 5).width, 10 * kShapeCellSamples);
  EXPECT_EQ(FineSamples(options, 10, 5).height, 5 * kShapeCellSamples);
}

}  // namespace
}  // namespace tessitype
