#pragma once
// Pieces the two picture readers share (ImageMagick's and Qt's). Not for other callers.

#include <cstddef>
#include <cstdint>
#include <string>

#include "convert/rgb_image.h"

namespace tessitype::picture_detail {

// Throws Error("Cannot open the picture "path": reason").
[[noreturn]] void Refuse(const std::string& path, const std::string& reason);

// Refuses a missing file, a folder and an empty file.
void CheckPlainFile(const std::string& path);

// The reason for a picture over kMaxPicturePixels.
std::string SizeText(long long w, long long h);

// RGBA pixels to RGB, transparency over white.
void CompositeOverWhite(const uint8_t* rgba, Rgb* out, size_t count);

}  // namespace tessitype::picture_detail
