#pragma once
// The window's picture loader: Qt's readers where they are faster, ImageMagick for the rest.

#include <string>

#include "convert/rgb_image.h"

namespace tessitype {

// As LoadPictureWithMagick (pictures/picture_file.h): the same checks, errors and pixels, but
// PNG and JPEG go through Qt's readers (faster), the rest through ImageMagick. Needs a
// QGuiApplication.
RgbImage LoadPicture(const std::string& path);

}  // namespace tessitype
