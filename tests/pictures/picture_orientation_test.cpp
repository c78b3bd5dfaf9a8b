// A photo's EXIF orientation (a JPEG's APP1 segment, a PNG's eXIf chunk): every reader gives
// the picture upright, at its upright size,
// whichever of the eight orientations its camera wrote; a malformed EXIF block changes nothing.

#include <Magick++.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace std::string_literals;

#include "base/error.h"
#include "pictures/picture_encode.h"
#include "pictures/picture_file.h"
#include "support/process_runner.h"
#include "support/temp_dir.h"

namespace tessitype {
namespace {

// The upright picture: four solid quarters, each side a multiple of the JPEG blocks so that
// the corners keep their colours.
constexpr int kWidth = 128, kHeight = 64;
const Rgb kCorners[4] = {{220, 30, 30}, {30, 200, 40}, {40, 50, 210}, {240, 230, 40}};

Rgb UprightAt(int x, int y) {
  return kCorners[(y < kHeight / 2 ? 0 : 2) + (x < kWidth / 2 ? 0 : 1)];
}

// The picture as a camera stores it for `orientation`: where each stored pixel is upright.
RgbImage Stored(int orientation) {
  const bool swaps = orientation >= 5;
  const int w = swaps ? kHeight : kWidth, h = swaps ? kWidth : kHeight;
  RgbImage stored(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int X = kWidth - 1, Y = kHeight - 1;
      switch (orientation) {
        case 2:
          stored.at(x, y) = UprightAt(X - x, y);
          break;
        case 3:
          stored.at(x, y) = UprightAt(X - x, Y - y);
          break;
        case 4:
          stored.at(x, y) = UprightAt(x, Y - y);
          break;
        case 5:
          stored.at(x, y) = UprightAt(y, x);
          break;
        case 6:
          stored.at(x, y) = UprightAt(X - y, x);
          break;
        case 7:
          stored.at(x, y) = UprightAt(X - y, Y - x);
          break;
        case 8:
          stored.at(x, y) = UprightAt(y, Y - x);
          break;
        default:
          stored.at(x, y) = UprightAt(x, y);
      }
    }
  return stored;
}

std::string Segment(uint8_t marker, const std::string& body) {
  const size_t n = body.size() + 2;
  return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(n >> 8),
                     static_cast<char>(n & 0xFF)} +
         body;
}

// An EXIF block whose IFD0 has the one entry 0x0112 (SHORT, one value).
std::string Exif(int orientation, bool bigEndian) {
  const auto u16 = [&](unsigned v) {
    return bigEndian ? std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}
                     : std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  };
  const auto u32 = [&](unsigned v) {
    return bigEndian ? u16(v >> 16) + u16(v & 0xFFFF) : u16(v & 0xFFFF) + u16(v >> 16);
  };
  return std::string("Exif\0\0", 6) + (bigEndian ? std::string("MM\0*", 4) : "II*\0"s) + u32(8) +
         u16(1) + u16(0x0112) + u16(3) + u32(1) + u16(orientation) + u16(0) + u32(0);
}

// A JPEG of `picture` with `exif` as an APP1 segment right after its start.
std::string JpegWithExif(const RgbImage& picture, const std::string& exif,
                         const std::string& path) {
  SavePictureAs(picture, path, PictureFormat::kJpeg);
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string plain = bytes.str();
  const std::string jpeg = plain.substr(0, 2) + Segment(0xE1, exif) + plain.substr(2);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << jpeg;
  return jpeg;
}

uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFF;
  for (const char c : bytes) {
    crc ^= static_cast<uint8_t>(c);
    for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? 0xEDB88320 ^ (crc >> 1) : crc >> 1;
  }
  return ~crc;
}

// A PNG of `picture` with `tiff` (an EXIF block without its "Exif\0\0") as an eXIf chunk
// right after its header.
std::string PngWithExif(const RgbImage& picture, const std::string& tiff, const std::string& path) {
  SavePictureAs(picture, path, PictureFormat::kPng);
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string plain = bytes.str();
  const auto u32 = [](uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16 & 0xFF),
                       static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v & 0xFF)};
  };
  const std::string body = "eXIf" + tiff;
  const size_t afterHeader = 8 + 8 + 13 + 4;
  const std::string png = plain.substr(0, afterHeader) + u32(tiff.size()) + body +
                          u32(Crc32(body)) + plain.substr(afterHeader);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << png;
  return png;
}

// The picture is the upright one, possibly reduced: its size and its four corners.
void ExpectUpright(const RgbImage& picture, int width, int height, const std::string& how) {
  SCOPED_TRACE(how);
  ASSERT_EQ(picture.width(), width);
  ASSERT_EQ(picture.height(), height);
  const int inset = 2;
  const int xs[2] = {inset, width - 1 - inset}, ys[2] = {inset, height - 1 - inset};
  for (int corner = 0; corner < 4; ++corner) {
    const Rgb got = picture.at(xs[corner % 2], ys[corner / 2]);
    const Rgb want = kCorners[corner];
    EXPECT_LE(std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b), 60)
        << "corner " << corner << ": " << int(got.r) << "," << int(got.g) << "," << int(got.b);
  }
}

class Orientation : public ::testing::TestWithParam<int> {};

TEST_P(Orientation, EveryReaderGivesThePictureUpright) {
  const int orientation = GetParam();
  test::TempDir dir;
  // Both byte orders, in turn.
  const std::string exif = Exif(orientation, orientation % 2);
  const std::string jpegPath = dir / "photo.jpg", pngPath = dir / "photo.png";
  const std::string jpeg = JpegWithExif(Stored(orientation), exif, jpegPath);
  const std::string png = PngWithExif(Stored(orientation), exif.substr(6), pngPath);
  // ImageMagick's reader turns it as well (a CMYK or cut-off JPEG goes that way), and a TIFF
  // by its own orientation tag.
  ExpectUpright(LoadPictureWithMagick(jpegPath), kWidth, kHeight, "LoadPictureWithMagick");
  const RgbImage stored = Stored(orientation);
  Magick::Image tiff(static_cast<size_t>(stored.width()), static_cast<size_t>(stored.height()),
                     "RGB", Magick::CharPixel, stored.pixels().data());
  tiff.orientation(static_cast<Magick::OrientationType>(orientation));
  tiff.magick("TIFF");
  tiff.write(dir / "photo.tif");
  ExpectUpright(LoadPicture(dir / "photo.tif"), kWidth, kHeight, "a TIFF");

  struct File {
    std::string path, bytes;
    int reducedWidth, reducedHeight;  // the copy for 10 columns (30 pixels a row)
  };
  // A JPEG is decoded at a quarter in the DCT domain by its upright width, then turned; a
  // small PNG is decoded whole, turned, then resampled.
  const File files[] = {{jpegPath, jpeg, kWidth / 4, kHeight / 4}, {pngPath, png, 30, 15}};
  for (const File& file : files) {
    SCOPED_TRACE(file.path);
    ExpectUpright(LoadPicture(file.path), kWidth, kHeight, "LoadPicture");
    ExpectUpright(LoadPictureFromBytes("photo", file.bytes), kWidth, kHeight,
                  "LoadPictureFromBytes");
    for (const int columns : {300, 10}) {
      const auto check = [&](const WorkingPicture& work, const char* how) {
        EXPECT_EQ(work.width, kWidth) << how;
        EXPECT_EQ(work.height, kHeight) << how;
        ExpectUpright(work.picture, columns == 10 ? file.reducedWidth : kWidth,
                      columns == 10 ? file.reducedHeight : kHeight,
                      std::string(how) + " for " + std::to_string(columns) + " columns");
      };
      check(LoadPictureForWork(file.path, columns), "LoadPictureForWork");
      check(LoadPictureForWorkFromBytes("photo", file.bytes, columns),
            "LoadPictureForWorkFromBytes");
      const int fd = open(file.path.c_str(), O_RDONLY);
      ASSERT_GE(fd, 0);
      check(LoadPictureForWorkFromDescriptor("standard input", fd, columns),
            "LoadPictureForWorkFromDescriptor");
      close(fd);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(OneToEight, Orientation, ::testing::Range(1, 9));

// A malformed EXIF block is hostile input: the picture loads as stored.
TEST(Orientation, MalformedExifLeavesThePictureAsStored) {
  std::string cutIfd = Exif(6, false);
  cutIfd.resize(6 + 8 + 2 + 5);  // the entry count says one, the entry stops short
  std::string farIfd = Exif(6, true);
  farIfd[6 + 4] = '\x7F';  // IFD0 far past the end
  std::string manyEntries = Exif(6, false);
  manyEntries[6 + 8] = '\xFF';  // 65535 entries in a block of one
  manyEntries[6 + 9] = '\xFF';
  manyEntries.replace(6 + 10, 2, std::string("\x01\x01", 2));  // the one entry another tag
  std::string wrongType = Exif(6, false);
  wrongType[6 + 12] = 4;  // LONG
  const std::vector<std::string> blocks = {cutIfd,
                                           farIfd,
                                           manyEntries,
                                           wrongType,
                                           Exif(9, false),
                                           Exif(0, true),
                                           std::string("Exif\0\0", 6) + "II*",
                                           std::string("Exif\0\0", 6) + "XX*\0\x08\0\0\0",
                                           std::string("Exif\0\0", 6),
                                           std::string("Exi", 3)};
  test::TempDir dir;
  for (size_t i = 0; i < blocks.size(); ++i) {
    SCOPED_TRACE("block " + std::to_string(i));
    const std::string path = dir / "photo.jpg";
    JpegWithExif(Stored(1), blocks[i], path);
    ExpectUpright(LoadPicture(path), kWidth, kHeight, "LoadPicture");
    const WorkingPicture work = LoadPictureForWork(path, 10);
    EXPECT_EQ(work.width, kWidth);
    ExpectUpright(work.picture, kWidth / 4, kHeight / 4, "LoadPictureForWork");
  }
}

// The command line's art of a turned photo has the rows of the upright picture.
TEST(Orientation, TheConverterTurnsItToo) {
  test::TempDir dir;
  const auto rows = [&](const std::string& name) {
    const test::RunResult r = test::RunProgram(
        std::string(TESSITYPE_BUILD_DIR) + "/tessitype-convert", {"-w", "40", "-f", "txt", name});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    size_t lines = 0;
    for (const char c : r.out) lines += c == '\n';
    return lines;
  };
  JpegWithExif(Stored(1), Exif(1, false), dir / "upright.jpg");
  JpegWithExif(Stored(6), Exif(6, true), dir / "turned.jpg");
  JpegWithExif(Stored(6), Exif(1, true), dir / "sideways.jpg");
  EXPECT_EQ(rows(dir / "turned.jpg"), rows(dir / "upright.jpg"));
  EXPECT_GT(rows(dir / "sideways.jpg"), rows(dir / "upright.jpg"));
}

}  // namespace
}  // namespace tessitype
