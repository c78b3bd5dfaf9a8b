// The first bytes of a picture judged before the rest is read: a file whose header is broken,
// or claims a size beyond the limits, is refused after a few kilobytes, however large it is
// and wherever it comes from.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "pictures/exif_orientation.h"
#include "pictures/picture_file_detail.h"

namespace tessitype::picture_detail {

namespace {

class Head {
 public:
  explicit Head(std::string_view bytes) : b_(bytes) {}
  size_t size() const { return b_.size(); }
  bool has(size_t at, size_t count) const { return at <= b_.size() && count <= b_.size() - at; }
  unsigned u8(size_t at) const { return static_cast<uint8_t>(b_[at]); }
  unsigned u16le(size_t at) const { return u8(at) | u8(at + 1) << 8; }
  unsigned u16be(size_t at) const { return u8(at) << 8 | u8(at + 1); }
  uint32_t u32le(size_t at) const { return u16le(at) | static_cast<uint32_t>(u16le(at + 2)) << 16; }
  uint32_t u32be(size_t at) const { return static_cast<uint32_t>(u16be(at)) << 16 | u16be(at + 2); }
  std::string_view bytes() const { return b_; }

 private:
  std::string_view b_;
};

struct Checker {
  const std::string& path;
  const Head& head;
  long long fileSize;  // -1 when not known (a stream)

  [[noreturn]] void Broken(const std::string& what) const {
    Refuse(path, {ErrorReason::kDamagedPart, {what}});
  }
  // Where an offset into the file must lie: inside it, when its size is known.
  bool Beyond(unsigned long long offset) const {
    return fileSize >= 0 && offset >= static_cast<unsigned long long>(fileSize);
  }
  void Size(unsigned long long w, unsigned long long h, const char* format) const {
    if (w == 0 || h == 0)
      Broken(std::string("its ") + format + " header gives a size of " + std::to_string(w) + " x " +
             std::to_string(h) + " pixels");
    CheckDimensions(path, w, h);
  }

  void Png() const {
    if (!head.has(8, 25)) return;
    if (head.u32be(8) != 13 || head.bytes().substr(12, 4) != "IHDR")
      Broken("its PNG header is missing");
    const unsigned depth = head.u8(24), type = head.u8(25);
    const bool depthFits =
        (type == 0 && (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)) ||
        (type == 3 && (depth == 1 || depth == 2 || depth == 4 || depth == 8)) ||
        ((type == 2 || type == 4 || type == 6) && (depth == 8 || depth == 16));
    if (!depthFits || head.u8(26) != 0 || head.u8(27) != 0 || head.u8(28) > 1)
      Broken("its PNG header is not one PNG allows");
    if (OrientationSwapsSides(PngOrientation(head.bytes())))
      Size(head.u32be(20), head.u32be(16), "PNG");
    else
      Size(head.u32be(16), head.u32be(20), "PNG");
  }

  void Jpeg() const {
    // The frame's size is judged upright, by the EXIF orientation, which may come after it.
    unsigned long long w = 0, h = 0;
    int orientation = 1;
    bool frameSeen = false, exifSeen = false;
    const auto judge = [&] {
      if (!frameSeen) return;
      if (OrientationSwapsSides(orientation)) std::swap(w, h);
      Size(w, h, "JPEG");
    };
    for (size_t at = 2; head.has(at, 4);) {
      if (head.u8(at) != 0xFF) Broken("a JPEG marker is missing where one must be");
      const unsigned marker = head.u8(at + 1);
      if (marker == 0xFF) {
        ++at;
        continue;
      }
      if (marker < 0xC0 || marker == 0xD8 || marker == 0xD9 || (marker >= 0xD0 && marker <= 0xD7))
        Broken("its JPEG markers are out of order");
      if (marker == 0xDA) return judge();
      const unsigned length = head.u16be(at + 2);
      if (length < 2) Broken("a JPEG marker segment is too short");
      const bool frame =
          marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
      if (frame && head.has(at, 10)) {
        const unsigned components = head.u8(at + 9);
        if (length < 8 + 3 * components || components == 0)
          Broken("its JPEG frame header is not one JPEG allows");
        if (!frameSeen) {
          w = head.u16be(at + 7);
          h = head.u16be(at + 5);
          frameSeen = true;
        }
      }
      if (marker == 0xE1 && !exifSeen && head.has(at + 4, length - 2)) {
        const std::string_view payload = head.bytes().substr(at + 4, length - 2);
        if (payload.substr(0, 6) == std::string_view("Exif\0\0", 6)) {
          exifSeen = true;
          orientation = ExifOrientation(payload);
        }
      }
      at += 2 + length;
    }
    judge();
  }

  void Gif() const {
    if (!head.has(0, 13)) return;
    size_t at = 13;
    if (head.u8(10) & 0x80) at += 3u << ((head.u8(10) & 7) + 1);
    while (head.has(at, 1)) {
      const unsigned block = head.u8(at);
      if (block == 0x3B) Broken("it ends before its first picture");
      if (block == 0x21) {
        for (at += 2; head.has(at, 1) && head.u8(at) != 0; at += 1 + head.u8(at)) {
        }
        ++at;
        continue;
      }
      if (block != 0x2C) Broken("its GIF blocks are not ones GIF allows");
      if (!head.has(at, 10)) return;
      Size(head.u16le(at + 5), head.u16le(at + 7), "GIF");
      size_t code = at + 10;
      if (head.u8(at + 9) & 0x80) code += 3u << ((head.u8(at + 9) & 7) + 1);
      if (head.has(code, 1) && (head.u8(code) == 0 || head.u8(code) > 11))
        Broken("its GIF picture data does not start as GIF's does");
      return;
    }
  }

  void Bmp() const {
    if (!head.has(0, 30)) return;
    const uint32_t info = head.u32le(14);
    if (info == 12) {
      Size(head.u16le(18), head.u16le(20), "BMP");
      return;
    }
    if (info != 16 && info != 40 && info != 52 && info != 56 && info != 64 && info != 108 &&
        info != 124)
      Broken("its BMP header is not one BMP allows");
    const auto width = static_cast<int32_t>(head.u32le(18));
    const auto height = static_cast<int32_t>(head.u32le(22));
    const unsigned bits = head.u16le(28);
    if (width < 0 || head.u16le(26) != 1 ||
        (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 &&
         bits != 32 && bits != 64))
      Broken("its BMP header is not one BMP allows");
    Size(static_cast<unsigned long long>(width),
         height < 0 ? 0ULL - static_cast<unsigned long long>(static_cast<long long>(height))
                    : static_cast<unsigned long long>(height),
         "BMP");
    if (Beyond(head.u32le(10))) Broken("its BMP pixels would start after its end");
  }

  // A PCX header at `at`, when the head holds it.
  void Pcx(size_t at) const {
    if (!head.has(at, 128)) return;
    const unsigned bits = head.u8(at + 3), planes = head.u8(at + 65);
    if (head.u8(at) != 0x0A || head.u8(at + 2) > 1 ||
        (bits != 1 && bits != 2 && bits != 4 && bits != 8) || planes == 0 || planes > 4 ||
        head.u16le(at + 8) < head.u16le(at + 4) || head.u16le(at + 10) < head.u16le(at + 6))
      Broken("its PCX header is not one PCX allows");
    Size(head.u16le(at + 8) - head.u16le(at + 4) + 1ULL,
         head.u16le(at + 10) - head.u16le(at + 6) + 1ULL, "PCX");
  }

  void Dcx() const {
    if (!head.has(4, 4)) return;
    const uint32_t first = head.u32le(4);
    if (first < 8 || Beyond(first)) Broken("its first page lies outside the file");
    Pcx(first);
  }

  void Icon() const {
    const unsigned count = head.u16le(4);
    const unsigned long long table = 6 + 16ULL * count;
    for (unsigned i = 0; i < count && head.has(6 + 16 * i, 16); ++i) {
      const size_t entry = 6 + 16 * i;
      const uint32_t bytes = head.u32le(entry + 8), offset = head.u32le(entry + 12);
      if (bytes == 0 || offset < table || Beyond(offset))
        Broken("its icon directory points outside the file");
    }
    const size_t first = head.has(18, 4) ? head.u32le(18) : 0;
    if (!first || !head.has(first, 16)) return;
    if (head.bytes().substr(first, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return;
    if (head.u32le(first) != 40) Broken("its first icon is neither a PNG nor a bitmap");
    const auto width = static_cast<int32_t>(head.u32le(first + 4));
    const auto height = static_cast<int32_t>(head.u32le(first + 8));
    // The bitmap's height counts its colours and its mask: twice the icon's.
    if (width <= 0 || height <= 0) Broken("its first icon has no size");
    Size(static_cast<unsigned>(width), (static_cast<unsigned>(height) + 1) / 2, "icon");
  }

  void Tga() const {
    if (!head.has(0, 18)) return;
    const unsigned mapType = head.u8(1), type = head.u8(2), depth = head.u8(16);
    const unsigned mapDepth = head.u8(7);
    if (mapType > 1 ||
        !(type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11))
      Broken("its TGA header is not one TGA allows");
    if (mapType == 1 && !(mapDepth == 15 || mapDepth == 16 || mapDepth == 24 || mapDepth == 32))
      Broken("its TGA colour map is not one TGA allows");
    if (!(depth == 1 || depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32))
      Broken("its TGA header is not one TGA allows");
    Size(head.u16le(12), head.u16le(14), "TGA");
  }

  // A WBMP's whole numbers: 7 bits a byte, the high bit marking that more follow.
  bool MultiByte(size_t& at, unsigned long long& value) const {
    value = 0;
    for (; head.has(at, 1); ++at) {
      value = std::min(value << 7 | (head.u8(at) & 0x7F), 1ULL << 40);
      if (!(head.u8(at) & 0x80)) {
        ++at;
        return true;
      }
    }
    return false;
  }

  void Wbmp() const {
    if (!head.has(0, 2)) return;
    if (head.u8(0) != 0 || (head.u8(1) & 0x80)) Broken("its WBMP header is not one WBMP allows");
    size_t at = 2;
    unsigned long long width = 0, height = 0;
    if (MultiByte(at, width) && MultiByte(at, height)) Size(width, height, "WBMP");
  }

  void Tiff() const {
    const bool little = head.u8(0) == 'I';
    const bool big = (little ? head.u16le(2) : head.u16be(2)) == 43;
    unsigned long long first = 0;
    if (big) {
      if (!head.has(8, 8)) return;
      for (int i = 0; i < 8; ++i)
        first |= static_cast<unsigned long long>(head.u8(8 + (little ? i : 7 - i))) << (8 * i);
    } else {
      if (!head.has(4, 4)) return;
      first = little ? head.u32le(4) : head.u32be(4);
    }
    if (first < 8 || Beyond(first)) Broken("its first TIFF directory lies outside the file");
    if (!big && head.has(first, 2) && (little ? head.u16le(first) : head.u16be(first)) == 0)
      Broken("its first TIFF directory is empty");
  }

  void Pnm() const {
    const unsigned kind = head.u8(1) - '0';
    if (kind == 7) return;  // PAM: named fields, checked by its reader
    size_t at = 2;
    unsigned long long numbers[3] = {};
    const int count = kind == 1 || kind == 4 ? 2 : 3;
    for (int i = 0; i < count; ++i) {
      for (;;) {
        if (!head.has(at, 1)) return;
        const char c = static_cast<char>(head.u8(at));
        if (c == '#') {
          while (head.has(at, 1) && head.u8(at) != '\n') ++at;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
          ++at;
        } else {
          break;
        }
      }
      if (head.u8(at) < '0' || head.u8(at) > '9') Broken("its PNM header is not one PNM allows");
      for (; head.has(at, 1) && head.u8(at) >= '0' && head.u8(at) <= '9'; ++at)
        numbers[i] = std::min(numbers[i] * 10 + (head.u8(at) - '0'), 1ULL << 40);
      if (!head.has(at, 1)) return;
    }
    if (count == 3 && (numbers[2] == 0 || numbers[2] > 65535))
      Broken("its PNM header is not one PNM allows");
    Size(numbers[0], numbers[1], "PNM");
  }
};

}  // namespace

void CheckPictureHead(const std::string& path, const std::string& format, std::string_view head,
                      long long fileSize) {
  constexpr ErrorReason kVideo = ErrorReason::kVideoFile, kRaw = ErrorReason::kCameraRawFile;
  for (const auto& [name, kind, program] :
       {std::tuple{"AVI", kVideo, "ffmpeg"}, std::tuple{"MPEG", kVideo, "ffmpeg"},
        std::tuple{"WMV", kVideo, "ffmpeg"}, std::tuple{"CRW", kRaw, "ufraw-batch"},
        std::tuple{"ORF", kRaw, "ufraw-batch"}, std::tuple{"RAF", kRaw, "ufraw-batch"},
        std::tuple{"X3F", kRaw, "ufraw-batch"}, std::tuple{"MRW", kRaw, "ufraw-batch"}})
    if (format == name) Refuse(path, {kind, {name, program}});
  const Head bytes(head);
  const Checker check{path, bytes, fileSize};
  if (format == "PNG") check.Png();
  if (format == "JPEG") check.Jpeg();
  if (format == "GIF") check.Gif();
  if (format == "BMP") check.Bmp();
  if (format == "PCX") check.Pcx(0);
  if (format == "DCX") check.Dcx();
  if (format == "ICO" || format == "CUR") check.Icon();
  if (format == "TGA") check.Tga();
  if (format == "WBMP") check.Wbmp();
  if (format == "TIFF") check.Tiff();
  if (format == "PNM") check.Pnm();
}

}  // namespace tessitype::picture_detail
