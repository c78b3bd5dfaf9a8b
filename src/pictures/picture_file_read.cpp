#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include "base/error.h"
#include "base/safe_file.h"
#include "convert/image_ops.h"
#include "pictures/exif_orientation.h"
#include "pictures/jpeg_decode.h"
#include "pictures/magick.h"
#include "pictures/picture_file.h"
#include "pictures/picture_file_detail.h"

namespace tessitype {

namespace picture_detail {

void Refuse(const std::string& path, const ErrorCause& reason,
            std::optional<unsigned long long> limit) {
  throw Error::AboutFile(ErrorKind::kOpenPicture, path, reason, limit);
}

void CheckDimensions(const std::string& path, unsigned long long w, unsigned long long h) {
  // Headers can claim any size: compared by division, so no product overflows.
  if (w > 0 && h > 0 && h > static_cast<unsigned long long>(kMaxPicturePixels) / w)
    Refuse(path, {ErrorReason::kTooManyPixels, {std::to_string(w), std::to_string(h)}},
           kMaxPicturePixels);
  // Art keeps the picture's shape and has at least one column.
  if (w > 0 && (h > 0 ? (h - 1) / kMaxArtRows >= w : false))
    Refuse(path,
           {ErrorReason::kTooManyArtRows,
            {std::to_string(w), std::to_string(h), std::to_string(kMaxArtRows)}},
           kMaxArtRows);
}

namespace {

bool StartsWith(std::string_view bytes, std::string_view lead, size_t at = 0) {
  return bytes.size() >= at + lead.size() && bytes.compare(at, lead.size(), lead) == 0;
}

std::string LowerExtension(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

std::string DetectPictureFormat(std::string_view head, const std::string& path) {
  using namespace std::string_view_literals;
  const auto byte = [&](size_t i) { return i < head.size() ? static_cast<uint8_t>(head[i]) : 0u; };
  if (StartsWith(head, "\x89PNG\r\n\x1a\n"sv)) return "PNG";
  if (StartsWith(head, "\xFF\xD8\xFF"sv)) return "JPEG";
  if (StartsWith(head, "GIF87a"sv) || StartsWith(head, "GIF89a"sv)) return "GIF";
  if (StartsWith(head, "BM"sv) && head.size() >= 26) return "BMP";
  if (StartsWith(head, "II\x1a\0\0\0HEAPCCDR"sv)) return "CRW";
  if (StartsWith(head, "IIRO"sv) || StartsWith(head, "IIRS"sv) || StartsWith(head, "MMOR"sv))
    return "ORF";
  // Most camera raw files are TIFF inside; the TIFF reader gives their preview.
  if (StartsWith(head, "II*\0"sv) || StartsWith(head, "MM\0*"sv) || StartsWith(head, "II+\0"sv) ||
      StartsWith(head, "MM\0+"sv))
    return "TIFF";
  if (StartsWith(head, "FUJIFILMCCD-RAW"sv)) return "RAF";
  if (StartsWith(head, "FOVb"sv)) return "X3F";
  if (StartsWith(head, "\0MRM"sv)) return "MRW";
  if (byte(0) == 0x0A && byte(1) <= 5 && byte(1) != 1 && byte(2) <= 1 && head.size() >= 128)
    return "PCX";
  if (StartsWith(head, "\xB1\x68\xDE\x3A"sv)) return "DCX";
  if (StartsWith(head, "\0\0\1\0"sv) && byte(4) + byte(5) > 0) return "ICO";
  if (StartsWith(head, "\0\0\2\0"sv) && byte(4) + byte(5) > 0) return "CUR";
  if (StartsWith(head, "\xD7\xCD\xC6\x9A"sv) || StartsWith(head, "\1\0\x09\0\0\3"sv) ||
      StartsWith(head, "\2\0\x09\0\0\3"sv))
    return "WMF";
  if (StartsWith(head, "\1\0\0\0"sv) && StartsWith(head, " EMF"sv, 40)) return "EMF";
  if (byte(0) == 'P' && byte(1) >= '1' && byte(1) <= '7' &&
      (byte(2) == ' ' || byte(2) == '\n' || byte(2) == '\r' || byte(2) == '\t'))
    return byte(1) == '7' ? "PAM" : "PNM";
  if (StartsWith(head, "\0\0\0\x0CjP  \r\n\x87\n"sv)) return "JP2";
  if (StartsWith(head, "\xFF\x4F\xFF\x51"sv)) return "J2K";
  if (StartsWith(head, "RIFF"sv) && StartsWith(head, "AVI "sv, 8)) return "AVI";
  if (StartsWith(head, "\0\0\1\xBA"sv) || StartsWith(head, "\0\0\1\xB3"sv)) return "MPEG";
  if (StartsWith(head, "\x30\x26\xB2\x75\x8E\x66\xCF\x11"sv)) return "WMV";
  // Two formats carry no signature: their names tell, and their readers check the header.
  const std::string ext = LowerExtension(path);
  for (const char* tga : {"tga", "targa", "vda", "icb", "vst", "pix"})
    if (ext == tga) return "TGA";
  if (ext == "wbmp") return "WBMP";
  return "";
}

PictureBytes ReadPictureFile(const std::string& path) {
  RegularFile file(path, ErrorKind::kOpenPicture);
  return ReadPictureFile(file);
}

std::string CheckPictureFile(RegularFile& file) {
  const std::string& path = file.path();
  if (file.size() == 0) Refuse(path, {ErrorReason::kFileEmpty, {}});
  const std::string head = file.head(kPictureHeadBytes);
  std::string format = DetectPictureFormat(std::string_view(head).substr(0, 128), path);
  if (format.empty()) Refuse(path, {ErrorReason::kNotAPicture, {}});
  if (file.size() > kMaxPictureFileBytes)
    Refuse(path,
           {ErrorReason::kFileTooLarge,
            {std::to_string(file.size()), std::to_string(kMaxPictureFileBytes)}},
           kMaxPictureFileBytes);
  CheckPictureHead(path, format, head, file.size());
  return format;
}

PictureBytes ReadPictureFile(RegularFile& file) {
  PictureBytes picture;
  picture.format = CheckPictureFile(file);
  picture.bytes = file.readAll(kMaxPictureFileBytes);
  return picture;
}

std::string PixelSize(unsigned long long w, unsigned long long h) {
  return std::to_string(w) + " x " + std::to_string(h);
}

void RefuseForMemory(const std::string& path, const std::string& doing) {
  Refuse(path, "there is not enough memory to " + doing);
}

void RefuseForMemory(const std::string& path, ErrorReason doing, unsigned long long w,
                     unsigned long long h) {
  Refuse(path, {doing, {std::to_string(w), std::to_string(h)}});
}

// RGBA rows to RGB, transparency over white.
void CompositeOverWhite(const uint8_t* rgba, Rgb* out, size_t count, uint8_t* alpha) {
  if (alpha)
    for (size_t i = 0; i < count; ++i) alpha[i] = rgba[4 * i + 3];
  for (size_t i = 0; i < count; ++i, rgba += 4) {
    const unsigned a = rgba[3];
    auto over = [a](unsigned c) {
      return static_cast<uint8_t>((c * a + 255 * (255 - a) + 127) / 255);
    };
    out[i] = a == 255 ? Rgb{rgba[0], rgba[1], rgba[2]}
                      : Rgb{over(rgba[0]), over(rgba[1]), over(rgba[2])};
  }
}

RgbImage DecodeWithMagick(const std::string& path, PictureBytes picture) {
  // ImageMagick's own JPEG reader allows a thousand scans and has no bound on their work.
  if (picture.format == "JPEG") {
    const std::string refusal = JpegScanRefusal(picture.bytes);
    if (!refusal.empty()) Refuse(path, refusal);
  }
  int orientation = 1;
  RgbImage stored = Magick().decode(path, std::move(picture), orientation);
  if (orientation == 1) return stored;
  const int w = stored.width(), h = stored.height();
  try {
    return OrientUpright(std::move(stored), orientation);
  } catch (const std::bad_alloc&) {
    RefuseForMemory(path, ErrorReason::kNoMemoryToTurn, w, h);
  }
}

}  // namespace picture_detail

RgbImage LoadPictureWithMagick(const std::string& path) {
  return picture_detail::DecodeWithMagick(path, picture_detail::ReadPictureFile(path));
}

}  // namespace tessitype
