#pragma once
// The banner's raster: the text drawn in the art font, black-and-white pixels only. The window
// passes the EditText bytes and its art font, then hands the raster to BuildTextBanner.

#include <string>

#include "base/font_spec.h"
#include "convert/rgb_image.h"

namespace tessitype {

// Largest banner raster: sides in pixels, and pixels in all. A text that would need more is
// cut at the right; its rows are kept whole.
constexpr int kMaxBannerSide = 16384;
constexpr long long kMaxBannerPixels = 1LL << 24;

// `text` (bytes in the system code page) measured in `font` (its advance width and its line
// height, in pixels: 96 pixels to the inch) and drawn at (0, 0) on white, without
// anti-aliasing, in the font's colour. An empty text gives an empty raster. Sets *clipped
// (when given) to whether the limits above cut the raster. Needs a QGuiApplication.
RgbImage RasterizeBannerText(const std::string& text, const FontSpec& font,
                             bool* clipped = nullptr);

}  // namespace tessitype
