#include "convert/adjusted_picture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "convert/image_ops.h"

namespace tessitype {
namespace {

RgbImage Gradient(int w, int h) {
  RgbImage img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.at(x, y) = Rgb{uint8_t(x * 7), uint8_t(y * 9), uint8_t(100)};
  return img;
}

TEST(AdjustedPicture, AdjustmentsReplaceEachOtherAndSurviveTurns) {
  RgbImage original = Gradient(30, 20);
  AdjustedPicture pic;
  pic.setPicture(original);
  pic.setAdjustment({50, 0, 0});
  pic.setAdjustment({20, 0, 0});
  EXPECT_EQ(pic.picture(), AdjustBrightnessContrastSaturation(original, 20, 0, 0));
  pic.setAdjustment({});
  EXPECT_EQ(pic.picture(), original);

  // A slider moved after a rotation keeps the rotation.
  pic.rotate(90);
  pic.flipHorizontal();
  pic.setAdjustment({0, 30, -40});
  RgbImage turned = FlipHorizontal(Rotate(original, 90));
  EXPECT_EQ(pic.unadjusted(), turned);
  EXPECT_EQ(pic.picture(), AdjustBrightnessContrastSaturation(turned, 0, 30, -40));

  // The working image resamples the unadjusted preview and shows its own adjustment.
  AdjustedPicture work;
  work.setAdjustment(pic.adjustment());
  work.resampleFrom(pic, 10);
  EXPECT_EQ(work.width(), 10);
  EXPECT_EQ(work.height(), 15);
  EXPECT_EQ(work.picture(), AdjustBrightnessContrastSaturation(Resample(turned, 10), 0, 30, -40));
}

TEST(AdjustedPicture, CornersAFreeRotationUncoversStayWhiteUnderEveryAdjustment) {
  const RgbImage original(40, 30, Rgb{30, 90, 200});
  const std::vector<Adjustment> adjustments = {{-50, 0, 0},  {0, -80, 0},   {0, 60, 0},
                                               {0, 0, -100}, {300, 40, 70}, {-100, -100, -100}};
  for (const Adjustment& adjustment : adjustments) {
    for (bool adjustFirst : {true, false}) {
      AdjustedPicture pic;
      pic.setPicture(original);
      if (adjustFirst) pic.setAdjustment(adjustment);
      pic.rotate(30);
      pic.flipVertical();
      pic.rotate(90);
      if (!adjustFirst) pic.setAdjustment(adjustment);
      const RgbImage& shown = pic.picture();
      const Rgb adjusted =
          AdjustBrightnessContrastSaturation(original, adjustment.brightness, adjustment.contrast,
                                             adjustment.saturation)
              .at(0, 0);
      for (auto [x, y] : {std::pair{0, 0},
                          {shown.width() - 1, 0},
                          {0, shown.height() - 1},
                          {shown.width() - 1, shown.height() - 1}})
        EXPECT_EQ(shown.at(x, y), kWhite) << adjustment.brightness << " " << x << "," << y;
      EXPECT_EQ(shown.at(shown.width() / 2, shown.height() / 2), adjusted);

      // The working copy resampled from it keeps the white corners too.
      AdjustedPicture work;
      work.setAdjustment(adjustment);
      work.resampleFrom(pic, 20);
      EXPECT_EQ(work.picture().at(0, 0), kWhite);
    }
  }
  // Without an adjustment, a free rotation gives Rotate's pixels, edges and all.
  AdjustedPicture plain;
  plain.setPicture(Gradient(30, 20));
  plain.rotate(30);
  EXPECT_EQ(plain.picture(), Rotate(Gradient(30, 20), 30));
}

}  // namespace
}  // namespace tessitype
