// Pictures made to hurt the reader: each is refused quickly, after reading little, with a
// reason, and without an outside program or a file left in the temporary folder.

#include <Magick++.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>
#include <QImage>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/safe_file.h"
#include "pictures/picture_encode.h"
#include "pictures/picture_file.h"
#include "support/temp_dir.h"

using ::testing::HasSubstr;

namespace tessitype {
namespace {

// Bytes this process has read through read() and its kin so far.
long long BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return 0;
}

// ---- a JPEG written by hand: grey, progressive, any number of scans ----

class BitWriter {
 public:
  void put(unsigned bits, int count) {
    for (int i = count - 1; i >= 0; --i) {
      byte_ = static_cast<uint8_t>(byte_ << 1 | ((bits >> i) & 1));
      if (++used_ == 8) flush();
    }
  }
  std::string finish() {
    while (used_ != 0) put(1, 1);  // padded with ones, as JPEG asks
    return std::move(out_);
  }

 private:
  void flush() {
    out_ += static_cast<char>(byte_);
    if (byte_ == 0xFF) out_ += '\0';  // a coded 0xFF is followed by a zero byte
    byte_ = 0;
    used_ = 0;
  }
  std::string out_;
  uint8_t byte_ = 0;
  int used_ = 0;
};

std::string Segment(uint8_t marker, const std::string& body) {
  const size_t n = body.size() + 2;
  return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(n >> 8),
                     static_cast<char>(n & 0xFF)} +
         body;
}

// A side × side grey progressive JPEG: one scan of DC values (all 0, a bit a block), then
// `acScans` scans of coefficients 1..63 that say only "no more coefficients" over every
// block. Valid, empty, and each scan a pass over every block for a few bytes.
std::string ScanBomb(int side, int acScans) {
  using namespace std::string_literals;
  std::string jpeg = "\xFF\xD8"s;
  jpeg += Segment(0xDB, "\0"s + std::string(64, '\1'));
  const std::string size{static_cast<char>(side >> 8), static_cast<char>(side & 0xFF)};
  jpeg += Segment(0xC2, "\x08"s + size + size + "\x01\x01\x11\x00"s);
  // DC table 0: one code, category 0. AC table 0: runs of blocks without coefficients, of
  // 2^n + n more bits: n = 14 ("0"), 3 ("10"), 2 ("110"), 1 ("1110") and 0 ("11110").
  jpeg += Segment(0xC4, "\x00\x01"s + std::string(15, '\0') + "\x00"s);
  jpeg +=
      Segment(0xC4, "\x10\x01\x01\x01\x01\x01"s + std::string(11, '\0') + "\xE0\x30\x20\x10\x00"s);
  const long long blocks = static_cast<long long>((side + 7) / 8) * ((side + 7) / 8);
  BitWriter dc;
  for (long long i = 0; i < blocks; ++i) dc.put(0, 1);
  jpeg += Segment(0xDA, "\x01\x01\x00\x00\x00\x00"s) + dc.finish();
  BitWriter ac;
  for (long long left = blocks; left > 0;) {
    const long long run = std::min(left, 32767LL);
    int n = 0;
    while (n < 3 && (2LL << n) <= run) ++n;
    if (run >= 1 << 14) n = 14;
    const unsigned codes[15] = {0x1E, 0x0E, 0x06, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const int lengths[15] = {5, 4, 3, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    const long long taken = std::min(run, (2LL << n) - 1);
    ac.put(codes[n], lengths[n]);
    ac.put(static_cast<unsigned>(taken - (1LL << n)), n);
    left -= taken;
  }
  const std::string acScan = Segment(0xDA, "\x01\x01\x00\x01\x3F\x00"s) + ac.finish();
  for (int i = 0; i < acScans; ++i) jpeg += acScan;
  return jpeg + "\xFF\xD9"s;
}

// ---- PNG pieces ----

uint32_t Crc(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

std::string BigEndian32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

// A PNG signature and header for an RGB picture of w × h, and nothing after it.
std::string PngHeader(uint32_t w, uint32_t h) {
  const std::string ihdr =
      "IHDR" + BigEndian32(w) + BigEndian32(h) + std::string("\x08\x02\0\0\0", 5);
  return std::string("\x89PNG\r\n\x1a\n") + BigEndian32(13) + ihdr + BigEndian32(Crc(ihdr));
}

class HostilePictures : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return temp_ / name; }

  // A 1 GiB file (the largest read) that holds `lead` and then zeros, without using the disk.
  std::string Sparse(const std::string& name, const std::string& lead) {
    const int fd = open(path(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, lead.data(), lead.size()), static_cast<ssize_t>(lead.size()));
    EXPECT_EQ(ftruncate(fd, kMaxPictureFileBytes), 0);
    close(fd);
    return path(name);
  }
  std::string File(const std::string& name, const std::string& bytes) {
    WriteFileSafely(path(name), bytes);
    return path(name);
  }

  test::TempDir temp_;
};

TEST_F(HostilePictures, AreRefusedWithAReasonAfterReadingLittle) {
  using namespace std::string_literals;
  // A photo-like JPEG from our own encoder, to cut.
  RgbImage photo(400, 300);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x)
      photo.at(x, y) = Rgb{uint8_t(x * 7 + y), uint8_t(y * 5 ^ x), uint8_t(x * y)};
  SavePictureAs(photo, path("photo.jpg"), PictureFormat::kJpeg);
  const std::string jpeg = ReadWholeFile(path("photo.jpg"));

  struct Case {
    const char* what;
    std::string file;
    const char* reason;
    long long mostRead;  // bytes the refusal may read, at most
  };
  const Case cases[] = {
      {"zeros", Sparse("zeros.png", ""), "not a picture in a format that can be opened", 1 << 16},
      {"GIF signature then zeros", Sparse("sparse.gif", "GIF89a"), "its GIF blocks", 1 << 16},
      {"PNG signature then zeros", Sparse("sparse.png", "\x89PNG\r\n\x1a\n"),
       "its PNG header is missing", 1 << 16},
      {"JPEG start then zeros", Sparse("sparse.jpg", "\xFF\xD8\xFF"), "JPEG markers", 1 << 16},
      {"TIFF start then zeros", Sparse("sparse.tif", "II*\0"s), "TIFF directory", 1 << 16},
      {"DCX pages outside the file", Sparse("sparse.dcx", "\xB1\x68\xDE\x3A\xFF\xFF\xFF\x7F"),
       "its first page lies outside", 1 << 16},
      {"icon directory past the end",
       File("far.ico",
            "\0\0\1\0\1\0"s + std::string(8, '\x10') + BigEndian32(0x10000000) + "\0\0\0\x7F"s),
       "icon directory", 1 << 16},
      {"cursor of a huge bitmap",
       File("huge.cur", "\0\0\2\0\1\0"s + "\0\0\0\0\0\0\0\0"s + "\x28\0\0\0"s + "\x16\0\0\0"s +
                            "\x28\0\0\0"s + "\xFF\xFF\0\0"s + "\xFF\xFF\0\0"s + "\1\0\x18\0"s +
                            std::string(32, '\0')),
       "more than the limit of 100 megapixels", 1 << 16},
      {"TGA of no image type", File("none.tga", std::string(18, '\0') + std::string(100, 'x')),
       "TGA header", 1 << 16},
      {"TGA claiming 65535 x 65535",
       File("vast.tga",
            "\0\0\2"s + std::string(9, '\0') + "\xFF\xFF\xFF\xFF\x18\0"s + std::string(64, '\0')),
       "more than the limit of 100 megapixels", 1 << 16},
      {"WBMP of an unknown type", File("odd.wbmp", "\x05\0\x10\x10"s + std::string(64, '\0')),
       "WBMP header", 1 << 16},
      {"PNG header over the picture limit", File("vast.png", PngHeader(20000, 20000)),
       "more than the limit of 100 megapixels", 1 << 16},
      {"AVI, read only by an outside program",
       File("clip.avi", "RIFF\0\0\0\0AVI LIST"s + std::string(200, '\0')),
       "only an outside program (ffmpeg) could read", 1 << 16},
      {"camera raw, read only by an outside program",
       File("raw.raf", "FUJIFILMCCD-RAW 0201"s + std::string(200, '\0')),
       "only an outside program (ufraw-batch) could read", 1 << 16},
      {"JPEG cut in half that still ends in FF D9",
       File("cut.jpg", jpeg.substr(0, jpeg.size() / 2) + "\xFF\xD9"s), "damaged", 1 << 20},
      {"501 scans", File("scans.jpg", ScanBomb(16, 500)), "more than the limit of 500 scans",
       1 << 20},
      {"empty scans over a large frame", File("bomb.jpg", ScanBomb(4096, 100)),
       "ask for far more decoding than its", 1 << 20},
  };
  for (const Case& c : cases) {
    for (auto load : {+[](const std::string& p) { LoadPicture(p); },
                      +[](const std::string& p) { LoadPictureForWork(p, 80); },
                      +[](const std::string& p) { LoadPictureWithMagick(p); }}) {
      const long long before = BytesRead();
      try {
        load(c.file);
        ADD_FAILURE() << c.what << " was read";
      } catch (const Error& e) {
        EXPECT_EQ(e.path(), c.file) << c.what;
        EXPECT_THAT(e.reason(), HasSubstr(c.reason)) << c.what;
      }
      EXPECT_LE(BytesRead() - before, c.mostRead) << c.what;
    }
  }
  // The same scans, fewer of them, are a picture.
  EXPECT_EQ(LoadPicture(File("few.jpg", ScanBomb(16, 20))), RgbImage(16, 16, Rgb{128, 128, 128}));
}

// Standard input, or any pipe: the stream is judged by its first kilobytes, the rest left
// unread.
TEST_F(HostilePictures, AStreamIsJudgedByItsFirstBytes) {
  using namespace std::string_literals;
  const std::string streams[] = {std::string(60000, '\0'), "GIF89a"s + std::string(60000, '\0'),
                                 "\x89PNG\r\n\x1a\n"s + std::string(60000, '\0')};
  for (const std::string& stream : streams) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], stream.data(), stream.size()), static_cast<ssize_t>(stream.size()));
    close(fds[1]);
    EXPECT_THROW(LoadPictureForWorkFromDescriptor("standard input", fds[0], 80), Error);
    std::string rest(stream.size(), '\0');
    const ssize_t left = read(fds[0], rest.data(), rest.size());
    close(fds[0]);
    EXPECT_GE(left, static_cast<ssize_t>(stream.size()) - 4096) << stream.substr(0, 6);
  }
  // A picture through a pipe reads as it does from a file, a PNG as it arrives.
  RgbImage picture(900, 40, Rgb{20, 40, 60});
  for (const char* name : {"pipe.png", "pipe.gif"}) {
    SavePicture(picture, path(name));
    const std::string bytes = ReadWholeFile(path(name));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fds[1]);
    const WorkingPicture streamed = LoadPictureForWorkFromDescriptor("standard input", fds[0], 100);
    close(fds[0]);
    const WorkingPicture read = LoadPictureForWork(path(name), 100);
    EXPECT_EQ(streamed.width, 900) << name;
    EXPECT_EQ(streamed.picture, read.picture) << name;
  }
}

// No outside program, no cache file in the temporary folder: ImageMagick's delegates are off
// and its disk limit is 0 once it is loaded; a picture too large for its memory is refused
// naming the limit.
TEST_F(HostilePictures, ThePictureLibraryStartsNoProgramAndKeepsNoCacheOnDisk) {
  SavePicture(RgbImage(2, 2), path("small.gif"));
  LoadPictureWithMagick(path("small.gif"));
  EXPECT_FALSE(MagickCore::IsRightsAuthorized(MagickCore::DelegatePolicyDomain,
                                              MagickCore::ExecutePolicyRights, "video:decode"));
  EXPECT_FALSE(MagickCore::IsRightsAuthorized(MagickCore::DelegatePolicyDomain,
                                              MagickCore::ExecutePolicyRights, "dng:decode"));
  EXPECT_EQ(Magick::ResourceLimits::disk(), 0u);
  const Magick::MagickSizeType memory = Magick::ResourceLimits::memory();
  Magick::ResourceLimits::memory(8 << 20);
  SavePicture(RgbImage(1500, 1000), path("large.bmp"));
  try {
    LoadPictureWithMagick(path("large.bmp"));
    ADD_FAILURE() << "a picture past the memory limit was read";
  } catch (const Error& e) {
    EXPECT_THAT(e.reason(),
                HasSubstr("0.8 megapixels here (the picture library's memory limit, 8 MiB"));
  }
  Magick::ResourceLimits::memory(memory);
  EXPECT_EQ(LoadPictureWithMagick(path("large.bmp")).width(), 1500);
}

// Rows that fail part way, in either encoder: the error comes out, and every structure of
// the library is freed (the sanitizer builds see a leak otherwise).
TEST_F(HostilePictures, EncodersFreeEverythingWhenARowFails) {
  class FailingRows : public PictureRows {
   public:
    int width() const override { return 64; }
    int height() const override { return 64; }
    const Rgb* row(int y) override {
      if (y == 40) throw std::runtime_error("row 40 could not be drawn");
      return line_.data();
    }

   private:
    std::vector<Rgb> line_ = std::vector<Rgb>(64, Rgb{1, 2, 3});
  };
  for (PictureFormat format : {PictureFormat::kPng, PictureFormat::kJpeg}) {
    FailingRows rows;
    try {
      WriteFileSafely(path("art.out"),
                      [&](ByteSink& sink) { EncodePicture(rows, format, "art.out", sink); });
      ADD_FAILURE() << "a failing row was written";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "row 40 could not be drawn");
    }
  }
}

// A large PNG is reduced as its rows arrive, its coverage with its colours.
TEST_F(HostilePictures, ALargePngIsReducedRowByRowWithItsCoverage) {
  QImage made(3000, 1500, QImage::Format_ARGB32);
  for (int y = 0; y < 1500; ++y)
    for (int x = 0; x < 3000; ++x)
      made.setPixel(x, y,
                    x < 1000   ? qRgba(0, 0, 255, 0)
                    : x < 2000 ? qRgba(0, 0, 0, 128)
                               : qRgba(255, 0, 0, 255));
  ASSERT_TRUE(made.save(QString::fromStdString(path("large.png"))));
  const WorkingPicture work = LoadPictureForWork(path("large.png"), 100);
  EXPECT_EQ(work.width, 3000);
  EXPECT_EQ(work.height, 1500);
  ASSERT_EQ(work.picture.width(), 300);  // ten pixels of the picture a pixel
  ASSERT_EQ(work.picture.height(), 150);
  for (int y : {0, 149}) {
    EXPECT_EQ(work.picture.alphaAt(0, y), 0);
    EXPECT_EQ(work.picture.at(0, y), kWhite);
    EXPECT_EQ(work.picture.alphaAt(150, y), 128);
    EXPECT_EQ(work.picture.alphaAt(299, y), 255);
    EXPECT_EQ(work.picture.at(299, y), (Rgb{255, 0, 0}));
  }
  // The columns where the parts meet are a tenth each.
  EXPECT_EQ(work.picture.alphaAt(99, 0), 0);
  EXPECT_EQ(work.picture.alphaAt(100, 0), 128);
}

// Running out of memory says what was being done and how big it was.
TEST_F(HostilePictures, RunningOutOfMemorySaysWhatAndHowBig) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
#endif
  const std::string file = File("big.png", PngHeader(10000, 10000) + BigEndian32(1000) + "IDAT");
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  const auto loadWithLittleMemory = [&] {
    // Room for 200 MB more than the process holds: less than the picture needs.
    std::ifstream status("/proc/self/status");
    std::string key;
    long long kib = 0;
    while (status >> key && key != "VmSize:") status.ignore(1 << 10, '\n');
    status >> kib;
    const rlim_t most = static_cast<rlim_t>(kib + (200 << 10)) << 10;
    const rlimit limit{most, most};
    setrlimit(RLIMIT_AS, &limit);
    try {
      LoadPicture(file);
    } catch (const Error& e) {
      std::fputs(e.what(), stderr);
      std::_Exit(3);
    }
    std::_Exit(0);
  };
  EXPECT_EXIT(loadWithLittleMemory(), ::testing::ExitedWithCode(3),
              "not enough memory to decode its 10000 x 10000 pixels");
}

}  // namespace
}  // namespace tessitype
