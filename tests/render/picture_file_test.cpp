#include "pictures/picture_file.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "base/error.h"
#include "base/safe_file.h"
#include "convert/image_ops.h"
#include "pictures/picture_encode.h"
#include "pictures/picture_file_detail.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace tessitype {
namespace {

class PictureFiles : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // Runs ImageMagick's own convert to make a fixture.
  void Make(const std::string& args) {
    ASSERT_EQ(std::system(("convert " + args + " 2>/dev/null").c_str()), 0) << args;
  }

  static RgbImage Sample() {
    RgbImage img(7, 5);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x)
        img.at(x, y) = Rgb{uint8_t(x * 36), uint8_t(y * 60), uint8_t(200 - x * 20)};
    return img;
  }

  // The refusal names the file, and carries the file, the reason and the limit as parts.
  void ExpectRefused(const std::string& file, const std::string& reason,
                     std::optional<unsigned long long> limit = std::nullopt) {
    try {
      LoadPicture(file);
      ADD_FAILURE() << "loaded " << file;
    } catch (const Error& e) {
      EXPECT_EQ(e.path(), file);
      EXPECT_THAT(e.reason(), HasSubstr(reason)) << e.what();
      EXPECT_EQ(e.what(), "Cannot open the picture \"" + file + "\": " + e.reason());
      EXPECT_EQ(e.limit(), limit) << e.what();
    }
  }

  test::TempDir temp_;
  fs::path dir_ = temp_.path();
};

TEST_F(PictureFiles, LosslessFormatsRoundTripExactly) {
  RgbImage img = Sample();
  SavePicture(img, path("a.png"));
  SavePicture(img, path("b.BMP"));
  // Formats the program only reads: ImageMagick's own convert makes them from the PNG.
  for (const char* name : {"c.tga", "d.ppm", "e.tif", "f.pcx"})
    Make(path("a.png") + " " + path(name));
  for (const char* name : {"a.png", "b.BMP", "c.tga", "d.ppm", "e.tif", "f.pcx"})
    EXPECT_EQ(LoadPicture(path(name)), img) << name;
  // JPEG is lossy but close; GIF keeps a picture of few colours exactly.
  SavePicture(img, path("g.jpg"));
  RgbImage jpg = LoadPicture(path("g.jpg"));
  ASSERT_EQ(jpg.width(), 7);
  RgbImage two(4, 4, Rgb{255, 0, 0});
  two.at(1, 1) = Rgb{0, 0, 255};
  SavePicture(two, path("h.gif"));
  EXPECT_EQ(LoadPicture(path("h.gif")), two);
}

TEST_F(PictureFiles, SavedFilesCarryTheFormatOfTheirExtension) {
  struct Case {
    const char* name;
    std::string magic;
  } cases[] = {{"x.bmp", "BM"},
               {"x.JPG", "\xFF\xD8\xFF"},
               {"x.jpeg", "\xFF\xD8\xFF"},
               {"x.gif", "GIF8"},
               {"x.Png", "\x89PNG"}};
  for (const auto& c : cases) {
    SavePicture(Sample(), path(c.name));
    EXPECT_EQ(ReadWholeFile(path(c.name)).substr(0, c.magic.size()), c.magic) << c.name;
  }
  EXPECT_EQ(PictureFormatForName("/a/b.c/noext"), std::nullopt);
  EXPECT_EQ(PictureFormatForName("art.qqq"), std::nullopt);
  EXPECT_THROW(SavePicture(Sample(), path("art.qqq")), Error);
  EXPECT_FALSE(fs::exists(path("art.qqq")));
  SavePictureAs(Sample(), path("named.txt"), PictureFormat::kPng);
  EXPECT_EQ(LoadPicture(path("named.txt")), Sample());
}

TEST_F(PictureFiles, AFailedSaveKeepsTheEarlierFile) {
  SavePicture(Sample(), path("keep.png"));
  std::string before = ReadWholeFile(path("keep.png"));
  EXPECT_THROW(SavePicture(RgbImage(), path("keep.png")), Error);
  // Past the GIF writer's limits: an error, not an aborted program.
  EXPECT_THROW(SavePictureAs(RgbImage(16001, 13), path("keep.png"), PictureFormat::kGif), Error);
  EXPECT_EQ(ReadWholeFile(path("keep.png")), before);
  try {
    SavePicture(Sample(), path("missing/dir.png"));
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_THAT(e.what(), HasSubstr(path("missing/dir.png")));
  }
}

TEST_F(PictureFiles, FirstFrameTransparencyGreyPaletteAndDeepPictures) {
  // Two frames: red then blue; only the first counts.
  Make("-size 4x3 xc:red -size 4x3 xc:blue " + path("two.gif"));
  RgbImage first = LoadPicture(path("two.gif"));
  EXPECT_EQ(first, RgbImage(4, 3, Rgb{255, 0, 0}));
  Make("-size 4x3 xc:red -size 4x3 xc:blue " + path("two.tif"));
  EXPECT_EQ(LoadPicture(path("two.tif")), RgbImage(4, 3, Rgb{255, 0, 0}));

  // Fully transparent becomes white; half transparent black becomes mid grey.
  Make("-size 2x1 xc:none -fill '#00000080' -draw 'point 1,0' " + path("alpha.png"));
  RgbImage alpha = LoadPicture(path("alpha.png"));
  EXPECT_EQ(alpha.at(0, 0), kWhite);
  EXPECT_NEAR(alpha.at(1, 0).r, 127, 2);

  Make("-size 3x1 xc:'gray(100)' -depth 8 -type Grayscale " + path("grey.png"));
  EXPECT_EQ(LoadPicture(path("grey.png")), RgbImage(3, 1, Rgb{100, 100, 100}));
  Make("-size 3x1 xc:'rgb(10,20,30)' -depth 16 " + path("deep.png"));
  EXPECT_EQ(LoadPicture(path("deep.png")), RgbImage(3, 1, Rgb{10, 20, 30}));
  Make("-size 3x2 xc:'rgb(0,128,255)' -type Palette " + path("palette.bmp"));
  EXPECT_EQ(LoadPicture(path("palette.bmp")), RgbImage(3, 2, Rgb{0, 128, 255}));
  Make("-size 5x5 xc:'rgb(200,30,60)' " + path("cmyk.jpg") + " && convert " + path("cmyk.jpg") +
       " -colorspace CMYK " + path("cmyk2.jpg"));
  RgbImage cmyk = LoadPicture(path("cmyk2.jpg"));
  EXPECT_NEAR(cmyk.at(2, 2).r, 200, 12);
  EXPECT_NEAR(cmyk.at(2, 2).g, 30, 12);

  // Qt reads the same pixels where it reads the format.
  SavePicture(Sample(), path("qt.png"));
  QImage q = QImage(QString::fromStdString(path("qt.png"))).convertToFormat(QImage::Format_RGB888);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) {
      QRgb c = q.pixel(x, y);
      EXPECT_EQ(LoadPicture(path("qt.png")).at(x, y),
                (Rgb{uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c))}));
    }
}

// Transparency is composited over white as before, and kept beside the colours as coverage,
// by every reader and in reduced working copies.
TEST_F(PictureFiles, TransparencyIsKeptBesideTheColoursOverWhite) {
  // Columns: transparent, half transparent black, opaque red.
  QImage made(3, 2, QImage::Format_ARGB32);
  for (int y = 0; y < 2; ++y) {
    made.setPixel(0, y, qRgba(0, 0, 255, 0));
    made.setPixel(1, y, qRgba(0, 0, 0, 128));
    made.setPixel(2, y, qRgba(255, 0, 0, 255));
  }
  ASSERT_TRUE(made.save(QString::fromStdString(path("rgba.png"))));
  Make(path("rgba.png") + " " + path("rgba.tif"));
  Make(path("rgba.png") + " " + path("rgba.ico"));
  Make(path("rgba.png") + " " + path("rgba.gif"));  // one bit of transparency
  struct Case {
    std::string name;
    RgbImage (*load)(const std::string&);
    bool halfKept;
  } cases[] = {{"rgba.png", LoadPicture, true},
               {"rgba.png", LoadPictureWithMagick, true},
               {"rgba.tif", LoadPicture, true},
               {"rgba.ico", LoadPicture, true},
               {"rgba.gif", LoadPicture, false}};
  for (const Case& c : cases) {
    const RgbImage picture = c.load(path(c.name));
    ASSERT_EQ(picture.alpha().size(), 6u) << c.name;
    for (int y = 0; y < 2; ++y) {
      EXPECT_EQ(picture.alphaAt(0, y), 0) << c.name;
      EXPECT_EQ(picture.at(0, y), kWhite) << c.name;
      EXPECT_EQ(picture.alphaAt(2, y), 255) << c.name;
      EXPECT_EQ(picture.at(2, y), (Rgb{255, 0, 0})) << c.name;
      if (c.halfKept) {
        EXPECT_NEAR(picture.alphaAt(1, y), 128, 1) << c.name;
      }
    }
  }
  // An alpha channel that is opaque everywhere gives none.
  Make("-size 2x2 xc:red -alpha on PNG32:" + path("opaque32.png"));
  EXPECT_TRUE(LoadPicture(path("opaque32.png")).opaque());
  EXPECT_TRUE(LoadPictureWithMagick(path("opaque32.png")).opaque());
  made = made.scaled(2400, 1600);
  ASSERT_TRUE(made.save(QString::fromStdString(path("large.png"))));
  const WorkingPicture reduced = LoadPictureForWork(path("large.png"), 100);
  EXPECT_LT(reduced.picture.width(), 2400);
  ASSERT_EQ(reduced.picture.alpha().size(), reduced.picture.pixels().size());
  EXPECT_EQ(reduced.picture.alphaAt(0, 0), 0);
  EXPECT_EQ(reduced.picture.alphaAt(reduced.picture.width() - 1, 0), 255);
}

TEST_F(PictureFiles, QtReadersGiveTheSamePixelsAsImageMagick) {
  const char* fixtures[][2] = {
      {"-size 64x48 plasma:fractal -seed 2", "photo.jpg"},
      {"-size 64x48 plasma:fractal -seed 2 -sampling-factor 4:4:4 -quality 97", "fine.jpg"},
      {"-size 33x17 gradient:black-white -colorspace Gray", "grey.jpg"},
      {"-size 64x48 plasma:fractal -seed 4", "photo.png"},
      {"-size 20x10 gradient:'#ff000000'-'#0000ffff'", "alpha.png"},
      {"-size 9x9 xc:'rgb(1,2,3)' -depth 16", "deep.png"},
      {"-size 9x9 xc:red -fill none -draw 'point 2,2' -type PaletteMatte", "palette.png"},
      {"-size 30x20 gradient:black-white -type Grayscale", "grey.png"},
  };
  for (const auto& f : fixtures) {
    Make(std::string(f[0]) + " " + path(f[1]));
    EXPECT_EQ(LoadPicture(path(f[1])), LoadPictureWithMagick(path(f[1]))) << f[1];
  }
  // A JPEG cut short or in CMYK is left to ImageMagick, which refuses or converts it.
  std::string whole = ReadWholeFile(path("photo.jpg"));
  WriteFileSafely(path("short.jpg"), whole.substr(0, whole.size() - 40));
  ExpectRefused(path("short.jpg"), "damaged");
}

TEST_F(PictureFiles, BadInputIsRefusedWithTheFileAndTheReason) {
  ExpectRefused(path("none.png"), "No such file");
  WriteFileSafely(path("empty.png"), "");
  ExpectRefused(path("empty.png"), "empty");
  WriteFileSafely(path("text.png"), "this is not a picture at all\n");
  ExpectRefused(path("text.png"), "");
  ExpectRefused(dir_.string(), "folder");

  // A JPEG cut in half never comes back as half a picture.
  Make("-size 200x200 plasma:fractal -seed 1 " + path("whole.jpg"));
  std::string whole = ReadWholeFile(path("whole.jpg"));
  WriteFileSafely(path("cut.jpg"), whole.substr(0, whole.size() / 2));
  ExpectRefused(path("cut.jpg"), "damaged");

  // Over 100 megapixels: refused from the header, before the pixels are decoded.
  std::string header = "P6\n20000 6000\n255\n";
  WriteFileSafely(path("huge.ppm"), header + std::string(64, '\0'));
  ExpectRefused(path("huge.ppm"), "100 megapixels", kMaxPicturePixels);

  // Wider than the picture library reads: refused with the size, not an empty picture.
  Make("-size 8x2 xc:red " + path("narrow.bmp"));
  std::string bmp = ReadWholeFile(path("narrow.bmp"));
  const uint32_t wide = 20000;
  bmp.replace(18, 4, reinterpret_cast<const char*>(&wide), 4);  // the header's width field
  WriteFileSafely(path("wide.bmp"), bmp);
  ExpectRefused(path("wide.bmp"), "20000 x 2");
}

TEST_F(PictureFiles, TheBytesPickTheReaderNeverTheName) {
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  const RgbImage red(3, 2, Rgb{255, 0, 0});
  // Names ImageMagick would take as a reader's prefix: "xc:red" would make a red picture,
  // "ephemeral:" would delete the file after reading it.
  for (auto load : {&LoadPicture, &LoadPictureWithMagick}) {
    EXPECT_THROW(load("xc:red"), Error);
    EXPECT_THROW(load("text:a.png"), Error);
  }
  Make("-size 4x1 xc:blue png:xc:red");
  Make("-size 5x1 xc:lime a.png");
  Make("-size 5x1 xc:lime ephemeral:a.png");
  Make("-size 6x1 xc:yellow gif:painted.png");  // a GIF under a PNG name
  for (auto load : {&LoadPicture, &LoadPictureWithMagick}) {
    EXPECT_EQ(load("xc:red"), RgbImage(4, 1, Rgb{0, 0, 255}));
    EXPECT_EQ(load("ephemeral:a.png"), RgbImage(5, 1, Rgb{0, 255, 0}));
    EXPECT_EQ(load("painted.png"), RgbImage(6, 1, Rgb{255, 255, 0}));
  }
  EXPECT_TRUE(fs::exists("a.png"));
  EXPECT_TRUE(fs::exists("ephemeral:a.png"));
  ASSERT_EQ(chdir(here), 0);
}

TEST_F(PictureFiles, OnlyRegularFilesOfBoundedSizeAndShapeAreRead) {
  // A pipe would block the reader for ever.
  ASSERT_EQ(mkfifo(path("pipe.png").c_str(), 0600), 0);
  ExpectRefused(path("pipe.png"), "it is not a regular file (a named pipe)");

  // Large files are judged by their first bytes and size before they are read (sparse here).
  for (const char* name : {"zeros.png", "signed.png"}) {
    const int fd = open(path(name).c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    if (std::string(name) == "signed.png") {
      ASSERT_EQ(write(fd, "\x89PNG\r\n\x1a\n", 8), 8);
    }
    ASSERT_EQ(ftruncate(fd, 3LL << 30), 0);
    close(fd);
  }
  ExpectRefused(path("zeros.png"), "not a picture in a format that can be opened");
  ExpectRefused(path("signed.png"), "more than the limit of 1073741824", kMaxPictureFileBytes);

  // One pixel wide and a million tall: its art would pass the row limit at any width, so it
  // is refused from the header, in both readers.
  QImage tall(1, 1000000, QImage::Format_RGB32);
  tall.fill(Qt::red);
  ASSERT_TRUE(tall.save(QString::fromStdString(path("tall.png"))));
  ExpectRefused(path("tall.png"), "more than the limit of 16384 rows at any width", kMaxArtRows);
  EXPECT_THROW(LoadPictureWithMagick(path("tall.png")), Error);

  // A WBMP header claiming a width of about 2^63 (found by fuzzing: the size check overflowed).
  WriteFileSafely(path("vast.wbmp"),
                  std::string("\0\0", 2) + std::string(100, '\xC2') + std::string("-->=\0 ", 6));
  ExpectRefused(path("vast.wbmp"), "more than the limit of 100 megapixels", kMaxPicturePixels);
}

// A photo: smooth light and shade, edges, and fine texture, all over the picture.
RgbImage Photo(int w, int h) {
  RgbImage img(w, h, RgbImage::Unfilled{});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double u = static_cast<double>(x) / w, v = static_cast<double>(y) / h;
      const int texture = ((x * 7 + y * 13) % 23) - 11;
      const bool disc = (u - 0.6) * (u - 0.6) + (v - 0.4) * (v - 0.4) < 0.04;
      img.at(x, y) = Rgb{static_cast<uint8_t>(std::clamp(int(220 * u) + texture, 0, 255)),
                         static_cast<uint8_t>(disc ? 30 : std::clamp(int(200 * v) + 20, 0, 255)),
                         static_cast<uint8_t>(std::clamp(int(128 + 100 * (u - v)), 0, 255))};
    }
  return img;
}

// Mean and largest channel difference of two pictures of one size.
std::pair<double, int> Difference(const RgbImage& a, const RgbImage& b) {
  long long sum = 0;
  int largest = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const Rgb p = a.at(x, y), q = b.at(x, y);
      for (int d : {p.r - q.r, p.g - q.g, p.b - q.b}) {
        sum += std::abs(d);
        largest = std::max(largest, std::abs(d));
      }
    }
  return {static_cast<double>(sum) / (3.0 * a.width() * a.height()), largest};
}

TEST_F(PictureFiles, LargePicturesComeReducedAndResampleAsTheWholeDoes) {
  struct Case {
    int w, h;
    const char* name;
    bool reduced;
  };
  const Case cases[] = {{640, 427, "small.jpg", false}, {640, 427, "small.png", false},
                        {4000, 2667, "mid.jpg", true},  {4000, 2667, "mid.png", true},
                        {8000, 5333, "big.jpg", true},  {8000, 5333, "big.png", true}};
  for (const Case& c : cases) {
    SavePicture(Photo(c.w, c.h), path(c.name));
    const RgbImage whole = LoadPicture(path(c.name));
    const WorkingPicture work = LoadPictureForWork(path(c.name), 300);
    EXPECT_EQ(work.width, c.w) << c.name;
    EXPECT_EQ(work.height, c.h) << c.name;
    if (!c.reduced) {
      EXPECT_EQ(work.picture, whole) << c.name;
      continue;
    }
    // Reduced, but with at least three pixels for every column of the widest art.
    EXPECT_LT(work.picture.width(), c.w / 2) << c.name;
    EXPECT_GE(work.picture.width(), kWorkingDetail * 300) << c.name;
    for (int columns : {10, 77, 300}) {
      const int rows = ResampledHeight(c.w, c.h, columns);
      const auto [mean, largest] =
          Difference(Resample(work.picture, columns, rows), Resample(whole, columns));
      EXPECT_LT(mean, 1.0) << c.name << " at " << columns;
      EXPECT_LE(largest, 12) << c.name << " at " << columns;
    }
  }
}

// Two column counts share a copy exactly when the reader makes the same one for both: a JPEG's
// DCT scale, a large PNG's row factor, another picture's width, or whole.
TEST_F(PictureFiles, SameWorkingCopyIsWhatTheReaderMakes) {
  struct Case {
    const char* name;
    int w, h;
  };
  const Case cases[] = {
      {"photo.jpg", 1600, 1000}, {"large.png", 2500, 1700}, {"photo.bmp", 1600, 1000}};
  const int columns[] = {60, 100, 101, 120, 140, 290, 300};
  for (const Case& c : cases) {
    SavePicture(Photo(c.w, c.h), path(c.name));
    std::vector<RgbImage> copies;
    for (const int k : columns) copies.push_back(LoadPictureForWork(path(c.name), k).picture);
    int shared = 0;
    for (size_t a = 0; a < copies.size(); ++a)
      for (size_t b = 0; b < copies.size(); ++b) {
        const bool same = copies[a] == copies[b];
        shared += a != b && same;
        EXPECT_EQ(SameWorkingCopy(path(c.name), c.w, columns[a], columns[b]), same)
            << c.name << " " << columns[a] << " " << columns[b];
      }
    EXPECT_GT(shared, 0) << c.name;
  }
  // A file that cannot be read: only copies both whole, or for the same columns.
  EXPECT_TRUE(SameWorkingCopy(path("gone.jpg"), 4000, 100, 100));
  EXPECT_TRUE(SameWorkingCopy(path("gone.jpg"), 500, 100, 120));
  EXPECT_FALSE(SameWorkingCopy(path("gone.jpg"), 4000, 100, 120));
}

TEST_F(PictureFiles, TheDirectDecodersGiveThePixelsOfQtAndImageMagick) {
  struct Case {
    const char* name;
    const char* make;  // ImageMagick's convert arguments before the file name
    int tolerance;     // largest channel difference allowed against either reader
  };
  const Case cases[] = {
      {"colour.jpg", "-size 37x23 gradient:red-blue -quality 85", 0},
      {"grey.jpg", "-size 31x17 gradient:black-white -colorspace Gray", 0},
      {"progressive.jpg", "-size 40x30 plasma:fractal -seed 3 -interlace JPEG", 0},
      {"rgb.png", "-size 29x19 plasma:fractal -seed 5", 0},
      {"alpha.png", "-size 21x13 gradient:#ff000000-#00ff00ff", 0},
      {"palette.png", "-size 25x15 gradient:red-blue -colors 7 PNG8:", 0},
      {"grey2.png", "-size 25x15 gradient:black-white -depth 2 -colorspace Gray", 0},
      {"deep.png", "-size 27x11 gradient:#123456-#fedcba -depth 16", 1},
      {"interlaced.png", "-size 33x21 plasma:fractal -seed 7 -interlace PNG", 0},
  };
  for (const Case& c : cases) {
    const std::string make = c.make;
    const size_t colon = make.rfind(' ');
    const bool prefixed = make.back() == ':';  // "PNG8:" goes in front of the name
    Make(prefixed ? make.substr(0, colon) + " " + make.substr(colon + 1) + path(c.name)
                  : make + " " + path(c.name));
    const RgbImage direct = LoadPicture(path(c.name));
    QImage qt(QString::fromStdString(path(c.name)));
    ASSERT_FALSE(qt.isNull()) << c.name;
    qt = qt.convertToFormat(QImage::Format_RGBA8888);
    RgbImage viaQt(qt.width(), qt.height());
    for (int y = 0; y < qt.height(); ++y)
      picture_detail::CompositeOverWhite(qt.constScanLine(y), viaQt.row(y),
                                         static_cast<size_t>(qt.width()));
    const RgbImage viaMagick = LoadPictureWithMagick(path(c.name));
    const RgbImage* readers[] = {&viaQt, &viaMagick};
    for (const RgbImage* other : readers) {
      ASSERT_EQ(direct.width(), other->width()) << c.name;
      ASSERT_EQ(direct.height(), other->height()) << c.name;
      EXPECT_LE(Difference(direct, *other).second, c.tolerance)
          << c.name << (other == &viaQt ? " against Qt" : " against ImageMagick");
    }
  }
}

}  // namespace
}  // namespace tessitype
