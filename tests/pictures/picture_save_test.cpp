#include "pictures/picture_save.h"

#include <Magick++.h>
#include <dirent.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "base/error.h"
#include "base/safe_file.h"
#include "pictures/picture_encode.h"
#include "pictures/picture_file.h"
#include "support/temp_dir.h"

using ::testing::HasSubstr;

namespace tessitype {
namespace {

std::string Magic(const std::string& bytes) {
  if (bytes.rfind("BM", 0) == 0) return "BMP";
  if (bytes.rfind("\xFF\xD8\xFF", 0) == 0) return "JPEG";
  if (bytes.rfind("GIF8", 0) == 0) return "GIF";
  if (bytes.rfind("\x89PNG", 0) == 0) return "PNG";
  return "?";
}

uint32_t BigEndian(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// Smooth colours, so that JPEG's loss stays small, and no two neighbours alike.
RgbImage Gradient(int w, int h) {
  RgbImage img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.at(x, y) = Rgb{uint8_t(40 + 9 * x), uint8_t(30 + 11 * y), uint8_t(200 - 4 * x - 3 * y)};
  return img;
}

class PictureSave : public ::testing::Test {
 protected:
  void SetUp() override { art_ = RgbImage(8, 5, Rgb{10, 200, 30}); }
  int FileCount() {
    int n = 0;
    DIR* d = opendir(dir_.c_str());
    while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
    closedir(d);
    return n;
  }
  test::TempDir temp_;
  std::string dir_ = temp_.path().string();
  RgbImage art_;
};

// The format given is written, whatever the name says (the window's and the command line's
// naming rules choose it).
TEST_F(PictureSave, TheFormatGivenIsWrittenWhateverTheName) {
  const struct {
    const char* name;
    PictureFormat format;
    const char* magic;
  } cases[] = {{"a.bmp", PictureFormat::kBmp, "BMP"},
               {"b.png", PictureFormat::kJpeg, "JPEG"},
               {"c.htm", PictureFormat::kGif, "GIF"},
               {"d", PictureFormat::kPng, "PNG"}};
  for (const auto& c : cases) {
    const std::string path = dir_ + "/" + c.name;
    SaveArtPicture(art_, path, c.format);
    EXPECT_EQ(Magic(ReadWholeFile(path)), c.magic) << c.name;
  }
  EXPECT_EQ(FileCount(), static_cast<int>(std::size(cases)));
}

TEST_F(PictureSave, EncodedPicturesReadBackWithTheirPixels) {
  // An odd width, so that BMP rows carry padding.
  const RgbImage picture = Gradient(13, 7);
  const struct {
    const char* name;
    int tolerance;
  } cases[] = {{"r.bmp", 0}, {"r.png", 0}, {"r.jpg", 16}};
  for (const auto& c : cases) {
    const std::string path = dir_ + "/" + c.name;
    SaveArtPicture(picture, path, *PictureFormatForName(path));
    // Two independent readers.
    const RgbImage magick = LoadPictureWithMagick(path);
    const QImage qt = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB888);
    ASSERT_EQ(magick.width(), 13) << c.name;
    ASSERT_EQ(magick.height(), 7) << c.name;
    ASSERT_EQ(qt.size(), QSize(13, 7)) << c.name;
    int largest = 0;
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 13; ++x) {
        const Rgb want = picture.at(x, y), got = magick.at(x, y);
        const QRgb q = qt.pixel(x, y);
        largest = std::max({largest, std::abs(want.r - got.r), std::abs(want.g - got.g),
                            std::abs(want.b - got.b), std::abs(want.r - qRed(q)),
                            std::abs(want.g - qGreen(q)), std::abs(want.b - qBlue(q))});
      }
    EXPECT_LE(largest, c.tolerance) << c.name;
  }
}

TEST_F(PictureSave, LargeArtPicturesSavePastThePictureLibrarysLimits) {
  {
    // 155 megapixels, beyond what ImageMagick may hold here; one colour keeps it quick.
    const RgbImage big(14400, 10797, Rgb{250, 250, 250});
    SaveArtPicture(big, dir_ + "/big.png", PictureFormat::kPng);
  }
  const std::string header = RegularFile(dir_ + "/big.png").head(24);
  EXPECT_EQ(Magic(header), "PNG");
  EXPECT_EQ(BigEndian(header, 16), 14400u);
  EXPECT_EQ(BigEndian(header, 20), 10797u);

  // Taller than 16000 pixels; the mark on the last row shows BMP's bottom-up rows in order.
  RgbImage tall(3, 16385, Rgb{1, 2, 3});
  tall.at(1, 16384) = Rgb{200, 100, 50};
  for (const char* name : {"tall.png", "tall.bmp"}) {
    const std::string path = dir_ + "/" + name;
    SaveArtPicture(tall, path, *PictureFormatForName(path));
    const QImage back(QString::fromStdString(path));
    EXPECT_EQ(back.size(), QSize(3, 16385)) << name;
    EXPECT_EQ(back.pixel(1, 16384), qRgb(200, 100, 50)) << name;
    EXPECT_EQ(back.pixel(1, 16383), qRgb(1, 2, 3)) << name;
  }
}

TEST_F(PictureSave, GifBeyondThePictureLibrarysLimitsIsRefusedNamingTheLimit) {
  // The refusal reads the limits in force; lowered here (once the module has set its own), it
  // names the lowered ones.
  PictureSizeLimit(PictureFormat::kGif, 1, 1);
  const Magick::MagickSizeType side = Magick::ResourceLimits::width(),
                               memory = Magick::ResourceLimits::memory(),
                               disk = Magick::ResourceLimits::disk();
  Magick::ResourceLimits::width(2000);
  Magick::ResourceLimits::height(2000);
  Magick::ResourceLimits::memory(8 << 20);
  Magick::ResourceLimits::disk(36 << 20);
  EXPECT_EQ(PictureSizeLimit(PictureFormat::kGif, 2000, 1024), "");
  for (PictureFormat other : {PictureFormat::kBmp, PictureFormat::kJpeg, PictureFormat::kPng})
    EXPECT_EQ(PictureSizeLimit(other, 16384, 16384), "");
  try {
    CheckArtPictureSize(dir_ + "/a.gif", PictureFormat::kGif, 2001, 10);
    ADD_FAILURE() << "too wide a GIF was not refused";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot write \"" + dir_ +
                  "/a.gif\": GIF pictures can be written up to 2000 pixels a side here; this art "
                  "picture would be 2001 x 10 pixels");
  }
  // The writer holds the picture twice, 18 bytes a pixel: 2 megapixels in 36 MiB of disk.
  EXPECT_THAT(PictureSizeLimit(PictureFormat::kGif, 1500, 1500),
              HasSubstr("GIF pictures can be written up to 2.0 megapixels here"));
  EXPECT_THAT(PictureSizeLimit(PictureFormat::kGif, 1500, 1500), HasSubstr("36 MiB on disk"));
  // The largest allowed GIF is written, so the rule is no stricter than the library.
  SaveArtPicture(RgbImage(2000, 1048, Rgb{9, 9, 9}), dir_ + "/most.gif", PictureFormat::kGif);
  EXPECT_EQ(Magic(RegularFile(dir_ + "/most.gif").head(4)), "GIF");
  Magick::ResourceLimits::width(side);
  Magick::ResourceLimits::height(side);
  Magick::ResourceLimits::memory(memory);
  Magick::ResourceLimits::disk(disk);
}

TEST_F(PictureSave, FailuresNameTheFileAndLeaveTheEarlierOne) {
  const std::string path = dir_ + "/art.jpg";
  WriteFileSafely(path, "earlier");
  try {
    SaveArtPicture(RgbImage(), path, PictureFormat::kJpeg);
    ADD_FAILURE() << "an empty picture was saved";
  } catch (const Error& e) {
    EXPECT_THAT(e.what(), HasSubstr(path));
  }
  // An encoder's own failure: JPEG takes at most 65500 pixels a side.
  try {
    SaveArtPicture(RgbImage(65501, 1, kBlack), path, PictureFormat::kJpeg);
    ADD_FAILURE() << "an impossible JPEG was saved";
  } catch (const Error& e) {
    EXPECT_THAT(e.what(), HasSubstr("Cannot write \"" + path + "\": the JPEG encoder failed: "));
  }
  EXPECT_EQ(ReadWholeFile(path), "earlier");
  EXPECT_THROW(SaveArtPicture(art_, dir_ + "/missing/art.png", PictureFormat::kPng), Error);
  EXPECT_EQ(FileCount(), 1);
}

// Counts what it is given; past `room` bytes it fails as a full disk does.
class FullSink : public ByteSink {
 public:
  explicit FullSink(size_t room) : room_(room) {}
  void write(const void*, size_t size) override {
    if (size > room_ - taken_) throw Error("Cannot write \"sink\": No space left on device");
    taken_ += size;
  }
  size_t taken_ = 0;

 private:
  size_t room_;
};

TEST(PictureEncode, TheSinksFailurePassesOnUnchanged) {
  // Noise, so that every encoder hands over its bytes in several parts.
  RgbImage noise(640, 480, RgbImage::Unfilled{});
  uint32_t seed = 1;
  for (Rgb& p : noise.pixels()) {
    seed = seed * 1664525u + 1013904223u;
    p = Rgb{uint8_t(seed >> 24), uint8_t(seed >> 16), uint8_t(seed >> 8)};
  }
  for (PictureFormat format :
       {PictureFormat::kBmp, PictureFormat::kJpeg, PictureFormat::kGif, PictureFormat::kPng}) {
    FullSink whole(SIZE_MAX);
    EncodePicture(noise, format, "out", whole);
    for (size_t room : {size_t{0}, whole.taken_ / 2}) {
      FullSink full(room);
      try {
        EncodePicture(noise, format, "out", full);
        ADD_FAILURE() << PictureFormatName(format) << " ignored a full sink";
      } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Cannot write \"sink\": No space left on device")
            << PictureFormatName(format);
      }
    }
  }
}

}  // namespace
}  // namespace tessitype
