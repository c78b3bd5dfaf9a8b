#pragma once
// The text banner: a raster of drawn text scanned into lines of two-character cells.
// The window keeps one BannerRandom for the whole run and its TextChar / TextCharBG / textType
// in a BannerOptions; on every rebuild it calls
//   BuildTextBanner(RasterizeBannerText(text, artFont), options, random)
// and shows the lines (through ReplaceControlCodes and CodePage::toUtf8). BuildTextBanner may
// turn an empty background into " ", which the window then stores as TextCharBG.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/export.h"
#include "convert/rgb_image.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

// The fill modes, in the order of the mode list (textType).
enum BannerMode : int {
  kBannerOneChar = 0,  // every fill cell is TextChar
  kBannerRowStep = 1,  // the byte (row + 61) mod 256
  kBannerColStep = 2,  // the byte (column + 65) mod 256
  kBannerRandom = 3,   // KeyLabels()[next random number mod 70]
};

struct BannerOptions {
  std::string fillChar = "@";        // TextChar: bytes in the code page, used whole
  std::string backgroundChar = " ";  // TextCharBG: written twice per background cell
  int mode = kBannerOneChar;         // textType; a value outside 0..3 fills with fillChar
};

// The program's pseudo-random sequence. Starts at state 1 and is never reseeded: one object
// per program run, and every banner build continues it.
class BannerRandom {
 public:
  // Advances the state to state × 22695477 + 1 (mod 2^32) and returns its bits 16..30,
  // a number from 0 to 32767.
  int next() {
    state_ = state_ * 22695477u + 1u;
    return static_cast<int>((state_ >> 16) & 0x7FFFu);
  }
  uint32_t state() const { return state_; }

 private:
  uint32_t state_ = 1;
};

// The 70 one-character texts of the random mode, in index order.
const std::array<std::string_view, 70>& KeyLabels();

// Scans `raster` row by row from the top, each row left to right. A pixel whose red, green
// and blue add up to 2 or less is a fill cell (the mode's fill text and one blank), any other
// pixel a background cell (backgroundChar twice). Returns one line per raster row that holds
// at least one fill pixel; rows of background only are left out. Each fill pixel in scanning
// order draws one number from `random` in the random mode. When the raster has any pixel
// and options.backgroundChar is empty, it becomes " " (kept in `options`). Never throws
// except std::bad_alloc.
std::vector<std::string> BuildTextBanner(const RgbImage& raster, BannerOptions& options,
                                         BannerRandom& random);

// `line` with every control byte (0..31 and 127), which the row and column steps reach on
// large banners, replaced by "?": so a banner line stays one line in any view or file.
std::string ReplaceControlCodes(std::string_view line);

}  // namespace tessitype
TESSITYPE_EXPORT_END
