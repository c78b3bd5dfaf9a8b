#include "convert/image_ops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace tessitype {
namespace {

// A small picture whose every pixel is different.
RgbImage Numbered(int w, int h) {
  RgbImage img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.at(x, y) = Rgb{uint8_t(x * 10), uint8_t(y * 10), uint8_t(x + y)};
  return img;
}

TEST(Resample, SizeFollowsTheAspectRatioTruncatedAndAtLeastOne) {
  struct Case {
    int sw, sh, w, h;
  } cases[] = {{640, 480, 300, 225}, {100, 50, 60, 30}, {641, 481, 300, 225},
               {5, 5, 10, 10},       {1000, 1, 10, 1},  {7, 3, 2, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(ResampledHeight(c.sw, c.sh, c.w), c.h);
    RgbImage r = Resample(RgbImage(c.sw, c.sh), c.w);
    EXPECT_EQ(r.width(), c.w);
    EXPECT_EQ(r.height(), c.h);
  }
  EXPECT_TRUE(Resample(RgbImage(), 60).empty());
  RgbImage same = Numbered(6, 4);
  EXPECT_EQ(Resample(same, 6), same);
}

TEST(Resample, ShrinkingAveragesInsteadOfAliasing) {
  // One-pixel black and white stripes: a point sampler would give all black or all white.
  RgbImage stripes(640, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) stripes.at(x, y) = (x % 2) ? kWhite : kBlack;
  RgbImage small = Resample(stripes, 60);
  ASSERT_EQ(small.height(), 45);
  for (int y = 0; y < small.height(); ++y)
    for (int x = 1; x < small.width() - 1; ++x) EXPECT_NEAR(small.at(x, y).r, 128, 6) << x;
  // Flat colours stay exact, also when enlarging.
  RgbImage flat(13, 7, Rgb{10, 200, 77});
  for (int w : {3, 13, 40}) {
    RgbImage r = Resample(flat, w);
    for (Rgb p : r.pixels()) EXPECT_EQ(p, (Rgb{10, 200, 77}));
  }
}

TEST(Adjust, ZeroChangesNothingAndFormulasHold) {
  RgbImage img = Numbered(20, 20);
  EXPECT_EQ(AdjustBrightnessContrastSaturation(img, 0, 0, 0), img);

  RgbImage px(1, 1, Rgb{100, 50, 0});
  // Brightness scales the channels.
  EXPECT_EQ(AdjustBrightnessContrastSaturation(px, 50, 0, 0).at(0, 0), (Rgb{150, 75, 0}));
  EXPECT_EQ(AdjustBrightnessContrastSaturation(px, 512, 0, 0).at(0, 0), (Rgb{255, 255, 0}));
  EXPECT_EQ(AdjustBrightnessContrastSaturation(px, -100, 0, 0).at(0, 0), (Rgb{0, 0, 0}));
  // Contrast -100 is flat at 170; +100 doubles the distance from 170.
  EXPECT_EQ(AdjustBrightnessContrastSaturation(px, 0, -100, 0).at(0, 0), (Rgb{170, 170, 170}));
  EXPECT_EQ(AdjustBrightnessContrastSaturation(px, 0, 100, 0).at(0, 0), (Rgb{30, 0, 0}));
  // Saturation moves channels from the grey (50): -100 grey, +100 twice as far.
  EXPECT_EQ(AdjustBrightnessContrastSaturation(px, 0, 0, -100).at(0, 0), (Rgb{50, 50, 50}));
  EXPECT_EQ(AdjustBrightnessContrastSaturation(px, 0, 0, 100).at(0, 0), (Rgb{150, 50, 0}));
}

TEST(Rotate, QuarterTurnsAreExactAndCounterClockwise) {
  RgbImage img = Numbered(3, 2);
  RgbImage r90 = Rotate(img, 90);
  ASSERT_EQ(r90.width(), 2);
  ASSERT_EQ(r90.height(), 3);
  // The top-right pixel comes to the top-left corner.
  EXPECT_EQ(r90.at(0, 0), img.at(2, 0));
  EXPECT_EQ(r90.at(1, 2), img.at(0, 1));
  EXPECT_EQ(Rotate(img, 180), FlipVertical(FlipHorizontal(img)));
  EXPECT_EQ(Rotate(img, 270), Rotate(Rotate(Rotate(img, 90), 90), 90));
  EXPECT_EQ(Rotate(img, -90), Rotate(img, 270));
  EXPECT_EQ(Rotate(Rotate(img, 90), 270), img);
  EXPECT_EQ(Rotate(img, 0), img);
  EXPECT_EQ(Rotate(img, 720), img);
  EXPECT_EQ(FlipHorizontal(img).at(0, 0), img.at(2, 0));
  EXPECT_EQ(FlipVertical(img).at(0, 0), img.at(0, 1));
  EXPECT_EQ(FlipHorizontal(FlipHorizontal(img)), img);
}

TEST(Rotate, FreeAnglesGrowThePictureWithWhiteCorners) {
  RgbImage black(100, 50, kBlack);
  RgbImage r = Rotate(black, 30);
  double a = 30 * M_PI / 180;
  EXPECT_NEAR(r.width(), 100 * std::cos(a) + 50 * std::sin(a), 1.0);
  EXPECT_NEAR(r.height(), 100 * std::sin(a) + 50 * std::cos(a), 1.0);
  EXPECT_EQ(r.at(0, 0), kWhite);
  EXPECT_EQ(r.at(r.width() - 1, r.height() - 1), kWhite);
  EXPECT_EQ(r.at(r.width() / 2, r.height() / 2), kBlack);
  // Counter-clockwise: the picture's right end rises, so the top-right area is covered and
  // the top-left is not... the long side's right end moves up.
  int topBlackX = -1;
  for (int x = 0; x < r.width(); ++x)
    if (r.at(x, 1).r < 128) topBlackX = x;
  EXPECT_GT(topBlackX, r.width() / 2);
  // A clockwise turn mirrors that.
  RgbImage cw = Rotate(black, -30);
  EXPECT_EQ(cw, FlipHorizontal(r));
}

}  // namespace
}  // namespace tessitype
