#pragma once
// The four formats art pictures are saved in, and the file names that name them.

#include <optional>
#include <string>

#include "base/export.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

enum class PictureFormat { kBmp, kJpeg, kGif, kPng };

// The extensions that name a picture format, in lower case without their ".": one table for
// the window's saves and the command line's outputs.
struct PictureFileName {
  const char* extension;
  PictureFormat format;
};
inline constexpr PictureFileName kPictureFileNames[] = {
    {"bmp", PictureFormat::kBmp},   {"dib", PictureFormat::kBmp},  {"jpg", PictureFormat::kJpeg},
    {"jpeg", PictureFormat::kJpeg}, {"jpe", PictureFormat::kJpeg}, {"jif", PictureFormat::kJpeg},
    {"jfif", PictureFormat::kJpeg}, {"gif", PictureFormat::kGif},  {"png", PictureFormat::kPng}};

// The format the extension of `path` names in kPictureFileNames (the part after the last "."
// of its last component, letter case ignored). Any other extension, or none, names no format:
// nullopt.
std::optional<PictureFormat> PictureFormatForName(const std::string& path);

// "BMP", "JPEG", "GIF" or "PNG".
const char* PictureFormatName(PictureFormat format);

}  // namespace tessitype
TESSITYPE_EXPORT_END
