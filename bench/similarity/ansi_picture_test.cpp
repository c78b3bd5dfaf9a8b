#include "ansi_picture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tessitype::similarity {
namespace {

Coverage NoGlyph(char32_t) {
  ADD_FAILURE() << "only block elements are drawn here";
  return {};
}

TEST(AnsiPicture, TwoCellsDrawnAsATerminalShowsThem) {
  // An upper half block in 24-bit colours, then a lower right quadrant in 16 colours after a
  // reset; the line's end resets nothing.
  const AnsiArt art =
      ParseAnsi("\x1b[38;2;255;0;0;48;2;0;0;255m\u2580\x1b[0m\x1b[92;41m\u2597\x1b[0m\n");
  ASSERT_EQ(art.columns, 2);
  ASSERT_EQ(art.rows.size(), 1u);
  const RgbImage picture = DrawAnsiArt(art, NoGlyph);
  ASSERT_EQ(picture.width(), 16);
  ASSERT_EQ(picture.height(), 16);
  const Rgb red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0}, xtermRed{205, 0, 0};
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const Rgb expected = x < 8 ? (y < 8 ? red : blue) : (x >= 12 && y >= 8 ? green : xtermRed);
      ASSERT_EQ(picture.at(x, y), expected) << "pixel " << x << ", " << y;
    }
  }
}

TEST(AnsiPicture, SextantEdgesCutPixelsInProportion) {
  // The upper left sextant: 4 of 8 columns and 16 / 3 rows, so the sixth row a third covered.
  Coverage c;
  ASSERT_TRUE(BlockCoverage(U'\U0001FB00', c));
  EXPECT_FLOAT_EQ(c[4 * 8 + 3], 1.0f);
  EXPECT_NEAR(c[5 * 8 + 0], 1.0 / 3, 1e-6);
  EXPECT_FLOAT_EQ(c[0 * 8 + 4], 0.0f);
  EXPECT_FLOAT_EQ(c[6 * 8 + 0], 0.0f);
  EXPECT_FALSE(BlockCoverage(U'A', c));
  EXPECT_THROW(ParseAnsi("\x1b[2J"), std::runtime_error);
}

TEST(AnsiPicture, SsimIsOneForTheSamePictureAndLowerForANoisyOne) {
  RgbImage a(24, 24), b(24, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      const auto v = static_cast<uint8_t>(10 * x);
      a.at(x, y) = {v, v, v};
      b.at(x, y) = (x + y) % 2 ? Rgb{v, v, v} : kBlack;
    }
  EXPECT_NEAR(Ssim(a, a), 1.0, 1e-12);
  EXPECT_LT(Ssim(a, b), 0.5);
  EXPECT_DOUBLE_EQ(ColourRmse(a, a), 0.0);
}

}  // namespace
}  // namespace tessitype::similarity
