#include "convert/picture_format.h"

#include <strings.h>

namespace tessitype {

std::optional<PictureFormat> PictureFormatForName(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
  const char* ext = path.c_str() + dot + 1;
  for (const PictureFileName& n : kPictureFileNames)
    if (strcasecmp(ext, n.extension) == 0) return n.format;
  return std::nullopt;
}

const char* PictureFormatName(PictureFormat format) {
  switch (format) {
    case PictureFormat::kBmp:
      return "BMP";
    case PictureFormat::kJpeg:
      return "JPEG";
    case PictureFormat::kGif:
      return "GIF";
    case PictureFormat::kPng:
      break;
  }
  return "PNG";
}

}  // namespace tessitype
