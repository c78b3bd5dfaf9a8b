#pragma once
// PNG pictures decoded through libpng directly: rows go straight into the picture, with no
// toolkit's copy in between, and a large picture's rows straight into its reduced copy.

#include <functional>
#include <string>

#include "convert/rgb_image.h"
#include "pictures/picture_file.h"

namespace tessitype {

// Where a PNG's bytes come from: up to `count` bytes into `buffer`, how many were put there
// (0 at the end), -1 when they cannot be read. Throws nothing: libpng calls it.
using PngRead = std::function<long(void* buffer, size_t count)>;

// Decodes a PNG of any colour type and depth to 8-bit RGB, transparency over white (and kept
// as coverage), 16-bit samples rounded to 8 bits. Throws Error("Cannot open the picture
// "path": reason") for data it cannot decode, a cut-off picture included, for sizes
// CheckDimensions refuses, and when memory runs out.
RgbImage DecodePng(const std::string& path, const std::string& bytes);
RgbImage DecodePng(const std::string& path, const PngRead& read);

// As DecodePng, for work that needs `detail` pixels a row: a picture at least twice as wide
// comes reduced. A large non-interlaced one (4 megapixels or more) is reduced as its rows are
// decoded, each k × k block of pixels averaged, k the largest whole factor that leaves at
// least `detail` pixels a row, so no full-size copy is ever made; others are decoded whole
// and resampled to `detail` pixels a row, as other formats are.
WorkingPicture DecodePngForWork(const std::string& path, const PngRead& read, int detail);

// The k DecodePngForWork reduces a width × height PNG by as its rows arrive; 1 when it does
// not (the picture is read whole, or decoded whole and resampled).
int PngRowFactor(unsigned long long width, unsigned long long height, bool interlaced, int detail);

}  // namespace tessitype
