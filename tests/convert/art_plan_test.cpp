#include "convert/art_plan.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/error.h"
#include "convert/adjusted_picture.h"
#include "convert/image_ops.h"

namespace tessitype {
namespace {

RgbImage Gradient(int w, int h) {
  RgbImage img(w, h, RgbImage::Unfilled{});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.at(x, y) = Rgb{uint8_t(x * 255 / w), uint8_t(y * 255 / h), uint8_t((x + y) % 256)};
  return img;
}

TEST(ArtPlan, DefaultWidthAndWorkingColumns) {
  EXPECT_EQ(DefaultArtWidth(1000, 750, kMinArtWidth), 300);
  EXPECT_EQ(DefaultArtWidth(77, 40, kMinArtWidth), 77);
  EXPECT_EQ(DefaultArtWidth(4, 4, kMinArtWidth), 10);
  // A tall picture: the widest art within the rows, not below what the caller allows.
  EXPECT_EQ(DefaultArtWidth(300, 60000, 1), 81);
  EXPECT_EQ(DefaultArtWidth(5, 20000, 1), 4);
  EXPECT_EQ(DefaultArtWidth(5, 20000, kMinArtWidth), 10);
  // Up to the window's widest art both front ends work from the same copy.
  EXPECT_EQ(WorkingColumns(10), kMaxWindowArtWidth);
  EXPECT_EQ(WorkingColumns(120), kMaxWindowArtWidth);
  EXPECT_EQ(WorkingColumns(4096), 4096);
}

TEST(ArtPlan, APictureIsReadWholeBelowTwiceItsCopysDetail) {
  EXPECT_EQ(WorkingCopyDetail(300), 900);
  EXPECT_EQ(WorkingCopyDetail(0), kWorkingDetail);
  struct Case {
    int pictureWidth, detail;
    bool whole;
  };
  const Case cases[] = {{1799, 900, true}, {1800, 900, false}, {4000, 900, false}, {10, 0, true}};
  for (const Case& c : cases)
    EXPECT_EQ(ReadsWhole(c.pictureWidth, c.detail), c.whole) << c.pictureWidth << " " << c.detail;
}

TEST(ArtPlan, RotationsArePlannedInSizes) {
  struct Case {
    const char* name;
    int copyW, copyH, fullW, fullH;
    double degrees;
    CopyLimits limits;
    int sourceW, sourceH, width, height, fullWidthAfter;
  };
  const Case cases[] = {
      {"small enough: as it is", 1000, 1000, 1000, 1000, 45, kPreviewCopy, 1000, 1000, 1415, 1415,
       1415},
      {"preview past twice its detail: reduced first", 1415, 1415, 1415, 1415, 45, kPreviewCopy,
       636, 636, 900, 900, 2002},
      {"reduced copy of a larger picture: its height from the full size", 900, 300, 9000, 3000, 90,
       kPreviewCopy, 900, 300, 300, 900, 3000},
      {"art fitted within the slider's widest", 300, 225, 300, 225, -45, ArtCopy(300), 242, 181,
       300, 300, 372},
      {"a quarter turn of tall art", 300, 2000, 300, 2000, 90, ArtCopy(300), 45, 300, 300, 45,
       2000},
      {"art within the command line's widest", 300, 225, 300, 225, -45,
       ArtCopy(kMaxCommandLineArtWidth), 300, 225, 372, 372, 372},
  };
  for (const Case& c : cases) {
    const RotationPlan plan = PlanRotation(c.copyW, c.copyH, c.fullW, c.fullH, c.degrees, c.limits);
    EXPECT_EQ((std::vector<int>{plan.sourceWidth, plan.sourceHeight, plan.width, plan.height,
                                plan.fullWidth}),
              (std::vector<int>{c.sourceW, c.sourceH, c.width, c.height, c.fullWidthAfter}))
        << c.name;
    int w = 0, h = 0;
    RotatedSize(plan.sourceWidth, plan.sourceHeight, c.degrees, w, h);
    EXPECT_EQ(w, plan.width) << c.name;
    EXPECT_LE(plan.width, c.limits.widest) << c.name;
  }
}

TEST(ArtPlan, RefusalsNameTheirLimitBeforeAnyWork) {
  struct Case {
    const char* name;
    std::function<void()> act;
    unsigned long long limit;
    std::string says;
  };
  const Case cases[] = {
      {"a turned picture past 100 megapixels", [] { CheckRotatedPicture(300, 16000, 45); },
       kMaxPicturePixels, "would be 11526 x 11526 pixels, more than the limit of 100 megapixels"},
      {"-w after --rotate", [] { CheckRotatedArt(4096, 16384, -45, kMaxCommandLineArtWidth); },
       4096, "art would be 14482 cells wide, more than the limit of 4096"},
      {"rows after --rotate", [] { CheckRotatedArt(2000, 16384, 3, kMaxCommandLineArtWidth); },
       kMaxArtRows, "rows, more than the limit of 16384 rows"},
      {"a width past the slider", [] { CheckWorkingSize(1000, 1000, 301, kMaxWindowArtWidth); },
       300, "301 cells wide, more than the limit of 300"},
  };
  for (const Case& c : cases) {
    try {
      c.act();
      ADD_FAILURE() << c.name << " was not refused";
    } catch (const Error& e) {
      EXPECT_EQ(e.limit(), c.limit) << c.name;
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

// The window's road: the preview and the art copy both turned, each within its limits.
TEST(ArtPlan, RepeatedFreeTurnsKeepTheWindowsCopiesBounded) {
  AdjustedPicture preview, work;
  preview.setPicture(Gradient(1000, 1000));
  work.resampleFrom(preview, kMaxWindowArtWidth);
  int made = 0;
  for (int press = 0; press < 20; ++press) {
    const int fullWidth = preview.fullWidth(), artWidth = work.width();
    try {
      const RotationPlan previewTurn = preview.planRotation(45, kPreviewCopy);
      const RotationPlan workTurn = work.planRotation(45, ArtCopy(kMaxWindowArtWidth));
      preview.rotate(previewTurn);
      work.rotate(workTurn);
      ++made;
    } catch (const Error& e) {
      // Only the picture at its own size passes a limit, and nothing changes.
      EXPECT_EQ(e.limit(), static_cast<unsigned long long>(kMaxPicturePixels)) << e.what();
      EXPECT_EQ(preview.fullWidth(), fullWidth);
      EXPECT_EQ(work.width(), artWidth);
    }
    EXPECT_LE(preview.width(), 2 * kWorkingDetail * kMaxWindowArtWidth) << press;
    EXPECT_LE(work.width(), kMaxWindowArtWidth) << press;
    EXPECT_LE(work.height(), kMaxArtRows) << press;
  }
  // About 1000 × √2⁶ = 8000 pixels a side at the sixth turn; the seventh would pass 100
  // megapixels.
  EXPECT_EQ(made, 6);
  EXPECT_EQ(preview.fullWidth(), 8013);
}

TEST(ArtPlan, ATallPicturesFreeTurnIsRefusedAndChangesNothing) {
  AdjustedPicture picture;
  picture.setPicture(RgbImage(300, 16000, kBlack));
  try {
    picture.rotate(45, kPreviewCopy);
    ADD_FAILURE() << "not refused";
  } catch (const Error& e) {
    EXPECT_EQ(e.limit(), static_cast<unsigned long long>(kMaxPicturePixels));
    EXPECT_NE(std::string(e.what()).find("100 megapixels"), std::string::npos) << e.what();
  }
  EXPECT_EQ(picture.width(), 300);
  EXPECT_EQ(picture.fullHeight(), 16000);
}

// The corner mask, a byte a pixel, moves exactly as a grey picture's channel does.
TEST(ArtPlan, MasksFollowThePicturesGeometry) {
  const RgbImage picture = Gradient(23, 17);
  GreyImage mask{23, 17, {}};
  for (const Rgb& p : picture.pixels()) mask.bytes.push_back(p.r);
  auto red = [](const RgbImage& image) {
    std::vector<uint8_t> bytes;
    for (const Rgb& p : image.pixels()) bytes.push_back(p.r);
    return bytes;
  };
  for (double degrees : {90.0, 180.0, -90.0, 30.0, -45.0, 137.0}) {
    const RgbImage turned = Rotate(picture, degrees);
    const GreyImage turnedMask = Rotate(mask, degrees, 255);
    EXPECT_EQ(turnedMask.width, turned.width()) << degrees;
    EXPECT_EQ(turnedMask.bytes, red(turned)) << degrees;
  }
  EXPECT_EQ(Resample(mask, 9, 31).bytes, red(Resample(picture, 9, 31)));
  EXPECT_EQ(FlipHorizontal(mask).bytes, red(FlipHorizontal(picture)));
  EXPECT_EQ(FlipVertical(mask).bytes, red(FlipVertical(picture)));
}

}  // namespace
}  // namespace tessitype
