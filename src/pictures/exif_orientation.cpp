#include "pictures/exif_orientation.h"

#include <cstddef>
#include <cstdint>

#include "convert/image_ops.h"

namespace tessitype {

int ExifOrientation(std::string_view payload) {
  // Hostile bytes: every offset is checked against what is there before it is read.
  constexpr std::string_view kLead("Exif\0\0", 6);
  if (payload.substr(0, kLead.size()) != kLead) return 1;
  return TiffOrientation(payload.substr(kLead.size()));
}

int TiffOrientation(std::string_view tiff) {
  if (tiff.size() < 8) return 1;
  bool little;
  if (tiff[0] == 'I' && tiff[1] == 'I')
    little = true;
  else if (tiff[0] == 'M' && tiff[1] == 'M')
    little = false;
  else
    return 1;
  const auto byte = [&](size_t at) -> uint32_t { return static_cast<uint8_t>(tiff[at]); };
  const auto u16 = [&](size_t at) -> uint32_t {
    return little ? byte(at) | byte(at + 1) << 8 : byte(at) << 8 | byte(at + 1);
  };
  const auto u32 = [&](size_t at) -> uint32_t {
    return little ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2);
  };
  if (u16(2) != 42) return 1;
  const size_t ifd = u32(4);
  if (ifd < 8 || ifd > tiff.size() || tiff.size() - ifd < 2) return 1;
  const size_t entries = u16(ifd);
  for (size_t i = 0; i < entries; ++i) {
    const size_t at = ifd + 2 + 12 * i;
    if (tiff.size() - ifd - 2 < 12 * (i + 1)) return 1;
    if (u16(at) != 0x0112) continue;
    // SHORT, one value, held in the entry itself.
    if (u16(at + 2) != 3 || u32(at + 4) != 1) return 1;
    const uint32_t value = u16(at + 8);
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
  }
  return 1;
}

int PngOrientation(std::string_view head) {
  const auto u32 = [&](size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(head[at + i]);
    return v;
  };
  // Chunks: length, type, data, check sum.
  for (size_t at = 8; head.size() >= 8 && at <= head.size() - 8;) {
    const size_t length = u32(at);
    const std::string_view type = head.substr(at + 4, 4);
    if (type == "IDAT") return 1;
    if (length > head.size() - at - 8) return 1;
    if (type == "eXIf") return TiffOrientation(head.substr(at + 8, length));
    if (head.size() - at - 8 - length < 4) return 1;
    at += 12 + length;
  }
  return 1;
}

RgbImage OrientUpright(RgbImage picture, int orientation) {
  switch (orientation) {
    case 2:
      return FlipHorizontal(picture);
    case 3:
      return Rotate(picture, 180);
    case 4:
      return FlipVertical(picture);
    case 5:
      return FlipHorizontal(Rotate(picture, -90));
    case 6:
      return Rotate(picture, -90);
    case 7:
      return FlipHorizontal(Rotate(picture, 90));
    case 8:
      return Rotate(picture, 90);
    default:
      return picture;
  }
}

}  // namespace tessitype
