#pragma once
// The four formats art pictures are saved in, and the file names that name them.

#include <optional>
#include <string>

#include "base/export.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

enum class PictureFormat { kBmp, kJpeg, kGif, kPng };

// The format the extension of `path` names (the part after the last "." of its last
// component, letter case ignored): bmp and dib for BMP; jpg, jpeg, jpe, jif and jfif for
// JPEG; gif; png. Any other extension, or none, names no format: nullopt.
std::optional<PictureFormat> PictureFormatForName(const std::string& path);

// "BMP", "JPEG", "GIF" or "PNG".
const char* PictureFormatName(PictureFormat format);

}  // namespace tessitype
TESSITYPE_EXPORT_END
