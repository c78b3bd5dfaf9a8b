#pragma once
// ANSI art as a terminal shows it, drawn on 8 × 16 pixel cells, and how close that picture is
// to the photo it came from: the measuring side of the art styles, for any tool's output.
// Qt-free; glyphs other than the block elements come from a caller's coverage function.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "convert/rgb_image.h"

namespace tessitype::similarity {

constexpr int kCellWidth = 8, kCellHeight = 16;                // pixels
using Coverage = std::array<float, kCellWidth * kCellHeight>;  // 0..1, row by row

struct AnsiCell {
  char32_t character = U' ';
  Rgb foreground, background;
};

struct AnsiArt {
  int columns = 0;
  std::vector<std::vector<AnsiCell>> rows;
};

// A dark terminal: what cells show before any colour is set, and after SGR 0, 39 and 49.
constexpr Rgb kDefaultForeground{229, 229, 229};
constexpr Rgb kDefaultBackground{0, 0, 0};

// The xterm colour of a 256-colour index (the first 16 as xterm draws them).
Rgb XtermColour(int index);

// The cells of UTF-8 text with SGR escapes (24-bit 38;2 / 48;2, 256-colour 38;5 / 48;5,
// 30-37, 40-47, 90-97, 100-107, 0, 7, 27, 39, 49; others ignored), REP (CSI n b) and cursor
// forward (CSI n C, default colours). Other control sequences than cursor show/hide and erase
// to end of line throw std::runtime_error, so that no art is measured wrong without a word.
AnsiArt ParseAnsi(const std::string& utf8);

// The exact coverage of a block element (U+2580-U+259F) or sextant (U+1FB00-U+1FB3B), with
// pixels cut by an edge covered in proportion; a space covers nothing. False for any other
// character.
bool BlockCoverage(char32_t character, Coverage& coverage);

// The art drawn on kCellWidth × kCellHeight cells: each pixel its cell's background blended
// toward its foreground by the character's coverage (BlockCoverage, else `glyph`). Rows
// shorter than the longest are filled with the default background.
RgbImage DrawAnsiArt(const AnsiArt& art, const std::function<Coverage(char32_t)>& glyph);

// Mean structural similarity of the Rec. 709 luma of two pictures of one size: 11 × 11
// Gaussian window (sigma 1.5) over the pixels where it fits, C1 = (0.01 × 255)²,
// C2 = (0.03 × 255)². Throws std::invalid_argument for pictures of different sizes or
// smaller than the window.
double Ssim(const RgbImage& a, const RgbImage& b);

// Root mean square error of the colour channels, 0..1, pixel by pixel; with `blockWidth` ×
// `blockHeight` above 1, of the means of such blocks (colour as seen from a distance).
double ColourRmse(const RgbImage& a, const RgbImage& b, int blockWidth = 1, int blockHeight = 1);

}  // namespace tessitype::similarity
