#include <algorithm>
#include <string>

#include "base/safe_file.h"
#include "convert/image_ops.h"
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

}  // namespace

RgbImage LoadPicture(const std::string& path) {
  return Decode(path, picture_detail::ReadPictureFile(path));
}

namespace {

// The bytes of a picture from elsewhere (standard input), checked as a file's would be.
PictureBytes CheckedBytes(const std::string& name, std::string bytes) {
  if (bytes.empty()) picture_detail::Refuse(name, "there are no bytes");
  if (static_cast<long long>(bytes.size()) > kMaxPictureFileBytes)
    picture_detail::Refuse(
        name, "it has more than the limit of " + std::to_string(kMaxPictureFileBytes) + " bytes",
        kMaxPictureFileBytes);
  PictureBytes picture;
  picture.format =
      picture_detail::DetectPictureFormat(std::string_view(bytes).substr(0, 128), name);
  if (picture.format.empty())
    picture_detail::Refuse(name, "it is not a picture in a format that can be opened");
  picture.bytes = std::move(bytes);
  return picture;
}

// The denominator a JPEG is decoded at for art that needs `detail` pixels a row: 2, 4 or 8
// when the JPEG is far wider and libjpeg-turbo reads it, 0 when it is read as usual.
int ScaleDenominator(const JpegHeader& jpeg, int detail) {
  if ((jpeg.components != 1 && jpeg.components != 3) || !jpeg.whole || jpeg.width < 2 * detail)
    return 0;
  int denominator = 8;
  while (denominator > 2 && (jpeg.width + denominator - 1) / denominator < detail) denominator /= 2;
  return denominator;
}

int Detail(int columns) {
  return kWorkingDetail * std::max(columns, 1);
}

WorkingPicture ForWork(const std::string& path, PictureBytes picture, int columns) {
  const int detail = Detail(columns);
  if (picture.format == "JPEG") {
    const JpegHeader jpeg = ReadJpegHeader(picture.bytes);
    if (const int denominator = ScaleDenominator(jpeg, detail)) {
      picture_detail::CheckDimensions(path, jpeg.width, jpeg.height);
      return {DecodeJpegScaled(path, picture.bytes, denominator), jpeg.width, jpeg.height};
    }
  }
  RgbImage whole = Decode(path, std::move(picture));
  const int width = whole.width(), height = whole.height();
  if (width >= 2 * detail) whole = Resample(whole, detail);
  return {std::move(whole), width, height};
}

}  // namespace

RgbImage LoadPictureFromBytes(const std::string& name, std::string bytes) {
  return Decode(name, CheckedBytes(name, std::move(bytes)));
}

WorkingPicture LoadPictureForWork(const std::string& path, int columns) {
  RegularFile file(path, "Cannot open the picture");
  // A large JPEG is decoded straight from the file, a block at a time: its bytes are never
  // held whole. Its frame header must come within the first 64 KiB; anything else is read
  // as usual.
  const std::string head = file.head(1 << 16);
  if (file.size() > 0 && file.size() <= kMaxPictureFileBytes &&
      picture_detail::DetectPictureFormat(std::string_view(head).substr(0, 128), path) == "JPEG") {
    JpegHeader jpeg = ReadJpegHeader(head);
    char tail[64];
    const long long at = std::max(0LL, file.size() - static_cast<long long>(sizeof tail));
    const long n = file.readSome(at, tail, sizeof tail);
    jpeg.whole = n > 0 && JpegEndsWhole(std::string_view(tail, static_cast<size_t>(n)));
    if (const int denominator = ScaleDenominator(jpeg, Detail(columns))) {
      picture_detail::CheckDimensions(path, jpeg.width, jpeg.height);
      return {DecodeJpegScaled(path, file, denominator), jpeg.width, jpeg.height};
    }
  }
  return ForWork(path, picture_detail::ReadPictureFile(file), columns);
}

WorkingPicture LoadPictureForWorkFromBytes(const std::string& name, std::string bytes,
                                           int columns) {
  return ForWork(name, CheckedBytes(name, std::move(bytes)), columns);
}

}  // namespace tessitype
