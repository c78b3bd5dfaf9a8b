#include "banner/text_banner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessitype {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A raster from a picture drawn with '#' for black, '.' for white and digits for dark grey
// pixels whose three components are each that digit.
RgbImage Raster(const std::vector<std::string>& rows) {
  RgbImage img(static_cast<int>(rows.empty() ? 0 : rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      char c = rows[y][x];
      if (c == '#') img.at(x, y) = kBlack;
      if (c >= '0' && c <= '9') {
        auto v = static_cast<uint8_t>(c - '0');
        img.at(x, y) = Rgb{v, v, v};
      }
    }
  return img;
}

std::vector<std::string> Build(const RgbImage& raster, BannerOptions options) {
  BannerRandom random;
  return BuildTextBanner(raster, options, random);
}

TEST(KeyLabels, HoldsTheSeventyTextsInOrder) {
  const std::string expected =
      "!@#$%^&*()~_|?"
      "1234567890"
      "-+=\\"
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
      "\""
      "[];{};':[],./<>";
  ASSERT_EQ(expected.size(), 70u);
  const auto& labels = KeyLabels();
  for (size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(labels[i], expected.substr(i, 1)) << i;
  EXPECT_EQ(labels[57], ";");
  EXPECT_EQ(labels[60], ";");
  EXPECT_EQ(labels[63], "[");
  EXPECT_EQ(labels[64], "]");
}

TEST(BannerRandom, StartsAtStateOneAndYieldsBits16To30) {
  BannerRandom random;
  EXPECT_EQ(random.state(), 1u);
  std::vector<int> first;
  for (int i = 0; i < 8; ++i) first.push_back(random.next());
  EXPECT_THAT(first, ElementsAre(346, 130, 10982, 1090, 11656, 7117, 17595, 6415));

  // The state wraps modulo 2^32 and the result never reaches bit 15.
  BannerRandom wide;
  for (int i = 0; i < 100000; ++i) {
    uint32_t before = wide.state();
    int r = wide.next();
    ASSERT_EQ(wide.state(), before * 22695477u + 1u);
    ASSERT_EQ(static_cast<uint32_t>(r), (wide.state() >> 16) & 0x7FFFu);
    ASSERT_LE(r, 32767);
  }
}

TEST(BuildTextBanner, OneCharLeavesOutRowsWithoutFill) {
  const RgbImage raster = Raster({
      "....",
      ".#..",
      "....",
      "#..#",
      "....",
  });
  EXPECT_THAT(Build(raster, {}), ElementsAre("  @     ", "@     @ "));
}

TEST(BuildTextBanner, OnlyPixelsSummingToTwoOrLessAreFill) {
  // Components 0 and 0 and 2 still average to 0; 1, 1, 1 does not.
  RgbImage raster(5, 1);
  raster.at(0, 0) = Rgb{0, 0, 2};
  raster.at(1, 0) = Rgb{1, 1, 0};
  raster.at(2, 0) = Rgb{1, 1, 1};
  raster.at(3, 0) = Rgb{0, 0, 3};
  raster.at(4, 0) = Rgb{255, 0, 0};
  EXPECT_THAT(Build(raster, {"X", ".", kBannerOneChar}), ElementsAre("X X ......"));

  // Nothing dark at all: an empty banner.
  EXPECT_THAT(Build(Raster({"111", "999"}), {}), IsEmpty());
}

TEST(BuildTextBanner, RowStepUsesTheRowCodeModulo256) {
  RgbImage raster(2, 300, kBlack);
  auto lines = Build(raster, {"@", " ", kBannerRowStep});
  ASSERT_EQ(lines.size(), 300u);
  for (int i = 0; i < 300; ++i) {
    char c = static_cast<char>((i + 61) % 256);
    ASSERT_EQ(lines[i], std::string({c, ' ', c, ' '})) << "row " << i;
  }
  EXPECT_EQ(lines[0], "= = ");
  EXPECT_EQ(lines[4], "A A ");
  EXPECT_EQ(lines[29], "Z Z ");
  EXPECT_EQ(lines[195], std::string("\0 \0 ", 4));
  EXPECT_EQ(lines[260], "A A ");
}

TEST(BuildTextBanner, ColumnStepUsesTheColumnCodeModulo256) {
  RgbImage raster(300, 2, kBlack);
  raster.at(1, 1) = kWhite;
  auto lines = Build(raster, {"@", "-", kBannerColStep});
  ASSERT_EQ(lines.size(), 2u);
  for (int j = 0; j < 300; ++j) {
    char c = static_cast<char>((j + 65) % 256);
    ASSERT_EQ(lines[0].substr(2 * j, 2), std::string({c, ' '})) << "column " << j;
  }
  EXPECT_EQ(lines[0].substr(0, 6), "A B C ");
  EXPECT_EQ(lines[0].substr(50, 4), "Z [ ");
  EXPECT_EQ(lines[0][2 * 191], '\0');
  EXPECT_EQ(lines[1].substr(0, 6), "A --C ");
}

TEST(BuildTextBanner, RandomModeDrawsOnePerFillPixelAndContinuesAcrossBuilds) {
  const RgbImage raster = Raster({
      "#.#",
      "...",
      ".#.",
  });
  BannerOptions options{"@", " ", kBannerRandom};
  BannerRandom random;
  // 346, 130, 10982 modulo 70 are 66, 60, 62.
  EXPECT_THAT(BuildTextBanner(raster, options, random), ElementsAre(".   ; ", "  :   "));
  // 1090, 11656, 7117 modulo 70 are 40, 36, 47.
  EXPECT_THAT(BuildTextBanner(raster, options, random), ElementsAre("M   I ", "  T   "));
}

TEST(BuildTextBanner, EmptyBackgroundBecomesABlankInTheOptions) {
  BannerOptions options{"@", "", kBannerOneChar};
  BannerRandom random;
  EXPECT_THAT(BuildTextBanner(Raster({"#."}), options, random), ElementsAre("@   "));
  EXPECT_EQ(options.backgroundChar, " ");

  // No pixel scanned: nothing changes.
  BannerOptions untouched{"@", "", kBannerOneChar};
  EXPECT_THAT(BuildTextBanner(RgbImage(), untouched, random), IsEmpty());
  EXPECT_EQ(untouched.backgroundChar, "");
}

TEST(BuildTextBanner, FillAndBackgroundTextsAreUsedWhole) {
  const RgbImage raster = Raster({"#.#"});
  EXPECT_THAT(Build(raster, {"", ".", kBannerOneChar}), ElementsAre(" .. "));
  EXPECT_THAT(Build(raster, {"<>", "ab", kBannerOneChar}), ElementsAre("<> abab<> "));
  // A mode number that the list does not know fills with the fill text.
  EXPECT_THAT(Build(raster, {"%", " ", 7}), ElementsAre("%   % "));
  EXPECT_THAT(Build(raster, {"%", " ", -1}), ElementsAre("%   % "));
}

TEST(ReplaceControlCodes, KeepsPrintableAndHighBytes) {
  EXPECT_EQ(ReplaceControlCodes(std::string("A\0\t\r\n\x1F \x7F~\x80\xFF", 11)),
            "A????? ?~\x80\xFF");
}

}  // namespace
}  // namespace tessitype
