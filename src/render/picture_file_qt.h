#pragma once
// The window's picture loader: Qt's readers where they are faster, ImageMagick for the rest.

#include <string>

#include "convert/rgb_image.h"

namespace tessitype {

// As LoadPictureWithMagick (pictures/picture_file.h): the same checks, errors and pixels, but
// PNG and JPEG go through Qt's readers (faster), the rest through ImageMagick. Needs a
// QGuiApplication.
RgbImage LoadPicture(const std::string& path);

// A picture as the work on it needs it: a reduced copy when the picture is far larger than art
// of `columns` columns can show, and the picture's own size.
struct WorkingPicture {
  RgbImage picture;
  int width = 0, height = 0;  // the picture's own size
};

// Pixels of the picture kept per art column: resampling to any width up to `columns` then
// looks the same as from the full picture.
constexpr int kWorkingDetail = 3;

// As LoadPicture, but a picture more than twice kWorkingDetail × columns wide comes reduced to
// at least that width: a JPEG is decoded at 1/2, 1/4 or 1/8 of its size in the DCT domain,
// other formats are reduced after decoding. Smaller pictures come whole, as LoadPicture gives
// them.
WorkingPicture LoadPictureForWork(const std::string& path, int columns);

}  // namespace tessitype
