#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "base/error.h"
#include "base/safe_file.h"
#include "convert/art_plan.h"
#include "convert/image_ops.h"
#include "pictures/exif_orientation.h"
#include "pictures/jpeg_decode.h"
#include "pictures/picture_file.h"
#include "pictures/picture_file_detail.h"
#include "pictures/png_decode.h"

namespace tessitype {

namespace {

using picture_detail::PictureBytes;

// A JPEG libjpeg-turbo decodes as ImageMagick would. CMYK pictures and pictures cut short
// are left to ImageMagick, which reads them its own way.
bool DirectJpeg(const PictureBytes& picture, const JpegHeader& header) {
  return picture.format == "JPEG" && (header.components == 1 || header.components == 3) &&
         header.whole;
}

RgbImage Decode(const std::string& path, PictureBytes picture) {
  if (picture.format == "PNG") return DecodePng(path, picture.bytes);
  if (DirectJpeg(picture, ReadJpegHeader(picture.bytes)))
    return DecodeJpegScaled(path, picture.bytes, 1);
  return picture_detail::DecodeWithMagick(path, std::move(picture));
}

// A file's bytes for libpng, a block at a time.
PngRead FileRead(RegularFile& file) {
  return [&file, at = 0LL](void* buffer, size_t count) mutable -> long {
    const long n = file.readSome(at, buffer, count);
    if (n > 0) at += n;
    return n;
  };
}

}  // namespace

RgbImage LoadPicture(const std::string& path) {
  RegularFile file(path, ErrorKind::kOpenPicture);
  const std::string format = picture_detail::CheckPictureFile(file);
  if (format == "PNG") return DecodePng(path, FileRead(file));
  return Decode(path, {file.readAll(kMaxPictureFileBytes), format});
}

namespace {

// The bytes of a picture from elsewhere (standard input), checked as a file's would be.
PictureBytes CheckedBytes(const std::string& name, std::string bytes) {
  if (bytes.empty()) picture_detail::Refuse(name, {ErrorReason::kNoBytes, {}});
  if (static_cast<long long>(bytes.size()) > kMaxPictureFileBytes)
    picture_detail::Refuse(
        name, "it has more than the limit of " + std::to_string(kMaxPictureFileBytes) + " bytes",
        kMaxPictureFileBytes);
  PictureBytes picture;
  picture.format =
      picture_detail::DetectPictureFormat(std::string_view(bytes).substr(0, 128), name);
  if (picture.format.empty()) picture_detail::Refuse(name, {ErrorReason::kNotAPicture, {}});
  picture_detail::CheckPictureHead(
      name, picture.format, std::string_view(bytes).substr(0, picture_detail::kPictureHeadBytes),
      static_cast<long long>(bytes.size()));
  picture.bytes = std::move(bytes);
  return picture;
}

// The denominator a JPEG is decoded at for art that needs `detail` pixels a row: 2, 4 or 8
// when the JPEG, upright, is far wider and libjpeg-turbo reads it, 0 when it is read as usual.
int ScaleDenominator(const JpegHeader& jpeg, int detail) {
  const int width = jpeg.uprightWidth();
  if ((jpeg.components != 1 && jpeg.components != 3) || !jpeg.whole || ReadsWhole(width, detail))
    return 0;
  int denominator = 8;
  while (denominator > 2 && (width + denominator - 1) / denominator < detail) denominator /= 2;
  return denominator;
}

int Detail(int columns) {
  return WorkingCopyDetail(columns);
}

WorkingPicture ForWork(const std::string& path, PictureBytes picture, int columns) {
  const int detail = Detail(columns);
  if (picture.format == "PNG") {
    size_t at = 0;
    const std::string& bytes = picture.bytes;
    return DecodePngForWork(
        path,
        [&](void* buffer, size_t count) -> long {
          const size_t n = std::min(count, bytes.size() - at);
          std::memcpy(buffer, bytes.data() + at, n);
          at += n;
          return static_cast<long>(n);
        },
        detail);
  }
  if (picture.format == "JPEG") {
    JpegHeader jpeg = ReadJpegHeader(picture.bytes);
    if (const int denominator = ScaleDenominator(jpeg, detail)) {
      picture_detail::CheckDimensions(path, jpeg.uprightWidth(), jpeg.uprightHeight());
      RgbImage copy = DecodeJpegScaled(path, picture.bytes, denominator, &jpeg.orientation);
      return {std::move(copy), jpeg.uprightWidth(), jpeg.uprightHeight()};
    }
  }
  RgbImage whole = Decode(path, std::move(picture));
  const int width = whole.width(), height = whole.height();
  if (!ReadsWhole(width, detail)) {
    try {
      whole = Resample(whole, detail);
    } catch (const std::bad_alloc&) {
      picture_detail::RefuseForMemory(path, ErrorReason::kNoMemoryToReduce, width, height);
    }
  }
  return {std::move(whole), width, height};
}

}  // namespace

RgbImage LoadPictureFromBytes(const std::string& name, std::string bytes) {
  return Decode(name, CheckedBytes(name, std::move(bytes)));
}

WorkingPicture LoadPictureForWork(const std::string& path, int columns) {
  RegularFile file(path, ErrorKind::kOpenPicture);
  const std::string format = picture_detail::CheckPictureFile(file);
  // A large JPEG or any PNG is decoded straight from the file, a block at a time: its bytes
  // are never held whole. A JPEG's frame header must come within the first 64 KiB; anything
  // else is read as usual.
  if (format == "PNG") return DecodePngForWork(path, FileRead(file), Detail(columns));
  if (format == "JPEG") {
    const std::string head = file.head(1 << 16);
    JpegHeader jpeg = ReadJpegHeader(head);
    char tail[64];
    const long long at = std::max(0LL, file.size() - static_cast<long long>(sizeof tail));
    const long n = file.readSome(at, tail, sizeof tail);
    jpeg.whole = n > 0 && JpegEndsWhole(std::string_view(tail, static_cast<size_t>(n)));
    if (const int denominator = ScaleDenominator(jpeg, Detail(columns))) {
      picture_detail::CheckDimensions(path, jpeg.uprightWidth(), jpeg.uprightHeight());
      // The own size turns as the decoder found the picture turned.
      RgbImage copy = DecodeJpegScaled(path, file, denominator, &jpeg.orientation);
      return {std::move(copy), jpeg.uprightWidth(), jpeg.uprightHeight()};
    }
  }
  return ForWork(path, {file.readAll(kMaxPictureFileBytes), format}, columns);
}

namespace {

// How LoadPictureForWork reads a picture `width` pixels wide for `detail` pixels a row: 0
// whole, -d at 1/d (a JPEG's DCT scale) or a PNG's row factor d, else resampled to `detail`.
long long CopyKey(const JpegHeader* jpeg, int pngFactor, int width, int detail) {
  if (jpeg)
    if (const int denominator = ScaleDenominator(*jpeg, detail)) return -denominator;
  if (pngFactor > 1) return -pngFactor;
  return ReadsWhole(width, detail) ? 0 : detail;
}

}  // namespace

bool SameWorkingCopy(const std::string& path, int fullWidth, int columns, int otherColumns) {
  const int detail = Detail(columns), other = Detail(otherColumns);
  if (detail == other) return true;
  try {
    RegularFile file(path, ErrorKind::kOpenPicture);
    const std::string format = picture_detail::CheckPictureFile(file);
    if (format == "JPEG") {
      // As LoadPictureForWork judges it.
      JpegHeader jpeg = ReadJpegHeader(file.head(1 << 16));
      char tail[64];
      const long long at = std::max(0LL, file.size() - static_cast<long long>(sizeof tail));
      const long n = file.readSome(at, tail, sizeof tail);
      jpeg.whole = n > 0 && JpegEndsWhole(std::string_view(tail, static_cast<size_t>(n)));
      return CopyKey(&jpeg, 1, fullWidth, detail) == CopyKey(&jpeg, 1, fullWidth, other);
    }
    if (format == "PNG") {
      // The IHDR chunk: width, height, and the interlace method at byte 28; the eXIf chunk
      // turns them.
      const std::string head = file.head(1 << 16);
      if (head.size() < 29) return false;
      const auto u = [&](size_t at) {
        return (static_cast<unsigned long long>(static_cast<uint8_t>(head[at])) << 24) |
               (static_cast<unsigned long long>(static_cast<uint8_t>(head[at + 1])) << 16) |
               (static_cast<unsigned long long>(static_cast<uint8_t>(head[at + 2])) << 8) |
               static_cast<uint8_t>(head[at + 3]);
      };
      unsigned long long w = u(16), h = u(20);
      if (OrientationSwapsSides(PngOrientation(head))) std::swap(w, h);
      const bool interlaced = head[28] != 0;
      return CopyKey(nullptr, PngRowFactor(w, h, interlaced, detail), fullWidth, detail) ==
             CopyKey(nullptr, PngRowFactor(w, h, interlaced, other), fullWidth, other);
    }
    return CopyKey(nullptr, 1, fullWidth, detail) == CopyKey(nullptr, 1, fullWidth, other);
  } catch (...) {
    return ReadsWhole(fullWidth, detail) && ReadsWhole(fullWidth, other);
  }
}

WorkingPicture LoadPictureForWorkFromBytes(const std::string& name, std::string bytes,
                                           int columns) {
  return ForWork(name, CheckedBytes(name, std::move(bytes)), columns);
}

void ReadUpTo(int fd, const std::string& name, std::string& out, size_t count) {
  char buffer[1 << 16];
  while (out.size() < count) {
    const ssize_t n = read(fd, buffer, std::min(sizeof buffer, count - out.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw Error("Cannot read " + name + ": " + std::strerror(errno));
    if (n == 0) return;
    out.append(buffer, static_cast<size_t>(n));
  }
}

WorkingPicture LoadPictureForWorkFromDescriptor(const std::string& name, int fd, int columns,
                                                std::string head) {
  std::string bytes = std::move(head);
  ReadUpTo(fd, name, bytes, picture_detail::kPictureHeadBytes);
  if (bytes.empty()) picture_detail::Refuse(name, {ErrorReason::kNoBytes, {}});
  const std::string format =
      picture_detail::DetectPictureFormat(std::string_view(bytes).substr(0, 128), name);
  if (format.empty()) picture_detail::Refuse(name, {ErrorReason::kNotAPicture, {}});
  picture_detail::CheckPictureHead(name, format, bytes, -1);
  if (format == "PNG") {
    // The head read so far, then the stream, up to the file limit.
    size_t at = 0;
    long long total = static_cast<long long>(bytes.size());
    bool over = false;
    const PngRead read = [&](void* buffer, size_t count) -> long {
      if (at < bytes.size()) {
        const size_t n = std::min(count, bytes.size() - at);
        std::memcpy(buffer, bytes.data() + at, n);
        at += n;
        return static_cast<long>(n);
      }
      for (;;) {
        const ssize_t n = ::read(fd, buffer, std::min<size_t>(count, 1 << 20));
        if (n < 0 && errno == EINTR) continue;
        if (n > 0 && (total += n) > kMaxPictureFileBytes) {
          over = true;
          return -1;
        }
        return static_cast<long>(n);
      }
    };
    try {
      return DecodePngForWork(name, read, Detail(columns));
    } catch (const Error&) {
      if (over)
        picture_detail::Refuse(
            name,
            "it has more than the limit of " + std::to_string(kMaxPictureFileBytes) + " bytes",
            kMaxPictureFileBytes);
      throw;
    }
  }
  // One byte over the limit is enough to be refused; the rest is never read.
  ReadUpTo(fd, name, bytes, static_cast<size_t>(kMaxPictureFileBytes) + 1);
  return ForWork(name, CheckedBytes(name, std::move(bytes)), columns);
}

}  // namespace tessitype
