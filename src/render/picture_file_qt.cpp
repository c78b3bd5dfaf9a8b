#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <algorithm>

#include "convert/image_ops.h"
#include "pictures/jpeg_decode.h"
#include "pictures/picture_file_detail.h"
#include "render/picture_file_qt.h"

namespace tessitype {

using namespace picture_detail;

namespace {

// Number of colour components of a baseline or progressive JPEG, or 0 when not found.
int JpegComponents(const QByteArray& data) {
  const auto* b = reinterpret_cast<const uint8_t*>(data.constData());
  const int n = data.size();
  int i = 2;
  while (i + 9 < n) {
    if (b[i] != 0xFF) return 0;
    const uint8_t marker = b[i + 1];
    if (marker == 0xFF) {
      ++i;
      continue;
    }
    const int length = (b[i + 2] << 8) | b[i + 3];
    const bool sof =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof) return b[i + 9];
    i += 2 + length;
  }
  return 0;
}

// A whole JPEG ends with its end-of-image marker (some writers pad after it).
bool JpegIsWhole(const QByteArray& data) {
  int end = data.size();
  while (end > 2 && (data[end - 1] == '\0' || data[end - 1] == '\n' || data[end - 1] == '\r' ||
                     data[end - 1] == ' '))
    --end;
  return end >= 4 && static_cast<uint8_t>(data[end - 2]) == 0xFF &&
         static_cast<uint8_t>(data[end - 1]) == 0xD9;
}

// Qt's own readers, several times faster than ImageMagick for the two commonest formats.
// Anything they might read differently (CMYK, a JPEG cut short) is left to ImageMagick.
bool LoadWithQt(const std::string& path, const PictureBytes& picture, RgbImage& out) {
  const bool png = picture.format == "PNG";
  if (!png && picture.format != "JPEG") return false;
  const QByteArray data =
      QByteArray::fromRawData(picture.bytes.data(), static_cast<qsizetype>(picture.bytes.size()));
  if (!png) {
    const int components = JpegComponents(data);
    if ((components != 1 && components != 3) || !JpegIsWhole(data)) return false;
  }
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, png ? "png" : "jpeg");
  reader.setAutoTransform(false);
  const QSize size = reader.size();
  if (size.isValid()) CheckDimensions(path, size.width(), size.height());
  QImage image;
  if (!reader.read(&image) || image.isNull()) return false;
  CheckDimensions(path, image.width(), image.height());
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  out = RgbImage(rgba.width(), rgba.height(), RgbImage::Unfilled{});
  for (int y = 0; y < rgba.height(); ++y)
    CompositeOverWhite(rgba.constScanLine(y), out.row(y), static_cast<size_t>(rgba.width()));
  return true;
}

}  // namespace

namespace {

// The JPEG's size from its header, or 0 × 0 when it is no JPEG the scaled decoder takes.
QSize ScalableJpegSize(const PictureBytes& picture) {
  if (picture.format != "JPEG") return {};
  const QByteArray data =
      QByteArray::fromRawData(picture.bytes.data(), static_cast<qsizetype>(picture.bytes.size()));
  const int components = JpegComponents(data);
  if ((components != 1 && components != 3) || !JpegIsWhole(data)) return {};
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "jpeg");
  return reader.size();
}

}  // namespace

WorkingPicture LoadPictureForWork(const std::string& path, int columns) {
  const int detail = kWorkingDetail * std::max(columns, 1);
  PictureBytes picture = ReadPictureFile(path);
  WorkingPicture out;
  const QSize jpeg = ScalableJpegSize(picture);
  if (jpeg.isValid() && jpeg.width() >= 2 * detail) {
    CheckDimensions(path, jpeg.width(), jpeg.height());
    int denominator = 8;
    while (denominator > 2 && (jpeg.width() + denominator - 1) / denominator < detail)
      denominator /= 2;
    out.picture = DecodeJpegScaled(path, picture.bytes, denominator);
    out.width = jpeg.width();
    out.height = jpeg.height();
    return out;
  }
  RgbImage whole;
  if (!LoadWithQt(path, picture, whole)) whole = DecodeWithMagick(path, std::move(picture));
  out.width = whole.width();
  out.height = whole.height();
  out.picture = whole.width() >= 2 * detail ? Resample(whole, detail) : std::move(whole);
  return out;
}

RgbImage LoadPicture(const std::string& path) {
  PictureBytes picture = ReadPictureFile(path);
  RgbImage out;
  if (LoadWithQt(path, picture, out)) return out;
  return DecodeWithMagick(path, std::move(picture));
}

}  // namespace tessitype
