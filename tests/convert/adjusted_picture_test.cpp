#include "convert/adjusted_picture.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tessitype
