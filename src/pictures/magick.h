#pragma once
// ImageMagick, behind a module loaded on first use (magick_module.cpp): the formats the direct
// decoders do not read, and GIF pictures out.

#include <string>

#include "base/safe_file.h"
#include "convert/rgb_image.h"
#include "pictures/picture_file_detail.h"

namespace tessitype::picture_detail {

struct MagickFunctions {
  // DecodeWithMagick (picture_file_detail.h), the picture as stored; `orientation` gets its
  // EXIF or TIFF orientation (1 to 8), which the caller applies.
  RgbImage (*decode)(const std::string& path, PictureBytes picture, int& orientation);
  // Writes a GIF into `sink`; throws Error through RefuseWrite naming `name`.
  void (*encodeGif)(const RgbImage& image, const std::string& name, ByteSink& sink);
  // PictureSizeLimit for GIF (picture_encode.h).
  std::string (*gifSizeLimit)(long long width, long long height);
};

// The module "tessitype-magick.so" beside this library, loaded once. Throws Error when it
// cannot be loaded.
const MagickFunctions& Magick();

}  // namespace tessitype::picture_detail
