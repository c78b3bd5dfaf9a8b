#pragma once
// Picture files in through ImageMagick, into an RgbImage. Pictures out are in
// pictures/picture_encode.h; the window's loader, with Qt's faster readers first, is
// LoadPicture in render/picture_file_qt.h.

#include <string>

#include "convert/rgb_image.h"

namespace tessitype {

// Pictures larger than this many pixels are refused (before decoding when the header tells).
constexpr long long kMaxPicturePixels = 100'000'000;
// Picture files larger than this many bytes are refused before they are read.
constexpr long long kMaxPictureFileBytes = 1LL << 30;

// Loads the first frame of a picture file as 8-bit RGB, always through ImageMagick;
// transparency is composited over white. The format comes from the file's first bytes, among
// the formats the open dialog lists; the name never picks a reader. Throws Error naming the
// file and the reason: missing, empty, a folder, a pipe or device, not a picture, damaged or
// truncated, more than kMaxPictureFileBytes, more than kMaxPicturePixels, or so tall that its
// art would pass kMaxArtRows at any width. Never returns a partial picture.
RgbImage LoadPictureWithMagick(const std::string& path);

}  // namespace tessitype
