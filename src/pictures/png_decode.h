#pragma once
// PNG pictures decoded through libpng directly: rows go straight into the picture, with no
// toolkit's copy in between.

#include <string>

#include "convert/rgb_image.h"

namespace tessitype {

// Decodes a PNG of any colour type and depth to 8-bit RGB, transparency over white, 16-bit
// samples rounded to 8 bits. Throws Error("Cannot open the picture "path": reason") for data
// it cannot decode, a cut-off picture included, and for sizes CheckDimensions refuses.
RgbImage DecodePng(const std::string& path, const std::string& bytes);

}  // namespace tessitype
