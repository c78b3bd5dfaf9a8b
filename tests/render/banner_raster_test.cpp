#include "render/banner_raster.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <set>
#include <string>

#include "banner/text_banner.h"

namespace tessitype {
namespace {

class BannerRaster : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "banner_raster_tests";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
  }
};

std::set<uint32_t> Colours(const RgbImage& img) {
  std::set<uint32_t> colours;
  for (Rgb p : img.pixels()) colours.insert(ToTColor(p));
  return colours;
}

TEST_F(BannerRaster, DrawsTheTextInPureBlackOnWhite) {
  const FontSpec font;  // Courier New, 8 points, black
  const RgbImage raster = RasterizeBannerText("ASCII", font);
  ASSERT_FALSE(raster.empty());
  // A fixed-pitch font: five equal advances; 8 points are 11 pixels at 96 dpi, so the line
  // is taller than that.
  EXPECT_EQ(raster.width() % 5, 0);
  EXPECT_EQ(RasterizeBannerText("A", font).width() * 5, raster.width());
  EXPECT_GE(raster.height(), 11);
  EXPECT_LT(raster.height(), 20);
  // No smoothing: every pixel is either the font's black or the white ground.
  EXPECT_EQ(Colours(raster), (std::set<uint32_t>{0x000000, 0xFFFFFF}));

  // The rows above and below the letters hold no ink and drop out of the banner.
  BannerOptions options;
  BannerRandom random;
  auto lines = BuildTextBanner(raster, options, random);
  ASSERT_FALSE(lines.empty());
  EXPECT_LT(lines.size(), static_cast<size_t>(raster.height()));
  for (const auto& line : lines) {
    ASSERT_EQ(line.size(), 2u * raster.width());
    EXPECT_NE(line.find("@ "), std::string::npos);
    for (size_t k = 0; k < line.size(); k += 2)
      EXPECT_TRUE(line.compare(k, 2, "@ ") == 0 || line.compare(k, 2, "  ") == 0) << line;
  }
}

TEST_F(BannerRaster, BiggerFontsGiveBiggerRasters) {
  FontSpec small, big;
  big.pointSize = 24;
  RgbImage a = RasterizeBannerText("Hi", small), b = RasterizeBannerText("Hi", big);
  EXPECT_GT(b.width(), 2 * a.width());
  EXPECT_GT(b.height(), 2 * a.height());
}

TEST_F(BannerRaster, AColouredFontGivesNoFill) {
  FontSpec red;
  red.color = 0x0000FF;  // TColor: red in the low byte
  const RgbImage raster = RasterizeBannerText("ASCII", red);
  EXPECT_EQ(Colours(raster), (std::set<uint32_t>{0x0000FF, 0xFFFFFF}));
  BannerOptions options;
  BannerRandom random;
  EXPECT_TRUE(BuildTextBanner(raster, options, random).empty());
}

TEST_F(BannerRaster, EmptyTextGivesAnEmptyRaster) {
  bool clipped = true;
  EXPECT_TRUE(RasterizeBannerText("", FontSpec(), &clipped).empty());
  EXPECT_FALSE(clipped);
}

TEST_F(BannerRaster, CodePageBytesAreDrawnAsTheirCharacters) {
  // Byte 0xC9 is a capital letter in every Windows code page the program uses, never a
  // replacement box; it has the same advance as any other letter of a fixed-pitch font.
  const RgbImage raster = RasterizeBannerText("\xC9", FontSpec());
  EXPECT_EQ(raster.width(), RasterizeBannerText("E", FontSpec()).width());
  EXPECT_EQ(Colours(raster).count(0x000000), 1u);
}

TEST_F(BannerRaster, TooLargeTextsAreCutAtTheRight) {
  FontSpec font;
  font.pointSize = 200;
  bool clipped = false;
  const RgbImage raster = RasterizeBannerText(std::string(200, 'W'), font, &clipped);
  EXPECT_TRUE(clipped);
  EXPECT_LE(raster.width(), kMaxBannerSide);
  EXPECT_LE(static_cast<long long>(raster.width()) * raster.height(), kMaxBannerPixels);
  EXPECT_EQ(raster.height(), RasterizeBannerText("W", font).height());
}

}  // namespace
}  // namespace tessitype
