#pragma once
// Picture files: any format ImageMagick reads, into an RgbImage; RgbImage out in the format
// that a file name's extension names.

#include <string>

#include "convert/rgb_image.h"

namespace tessitype {

// Pictures larger than this many pixels are refused (before decoding when the header tells).
constexpr long long kMaxPicturePixels = 100'000'000;

// Loads the first frame of a picture file as 8-bit RGB; transparency is composited over
// white. Throws Error naming the file and the reason: missing, empty, a folder, unreadable,
// damaged or truncated, or larger than kMaxPicturePixels. Never returns a partial picture.
// PNG and JPEG go through Qt's readers (faster), the rest through ImageMagick: same pixels.
RgbImage LoadPicture(const std::string& path);

// As LoadPicture, always through ImageMagick.
RgbImage LoadPictureWithMagick(const std::string& path);

// The ImageMagick format name for a file name's extension (letter case ignored), or "" when
// the name has no extension or no writable format has that name.
std::string WritableFormatForName(const std::string& path);

// Encodes `image` in the ImageMagick format `format` ("BMP", "JPEG", "PNG", "GIF", ...).
// Throws Error when the format is unknown or cannot be written.
std::string EncodePicture(const RgbImage& image, const std::string& format);

// Saves `image` in the format its extension names, atomically (an earlier file of that name
// survives a failed save). Throws Error for an extension that names no writable format, an
// empty image, or a file that cannot be written.
void SavePicture(const RgbImage& image, const std::string& path);

// As SavePicture, but in the given format whatever the name says.
void SavePictureAs(const RgbImage& image, const std::string& path, const std::string& format);

}  // namespace tessitype
