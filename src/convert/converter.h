#pragma once
// The converter core: a picture and the symbol options in, the art rows and the ordered list
// of cells to draw out. No drawing happens here (see render/art_renderer.h).

#include <cstdint>
#include <string>
#include <vector>

#include "convert/rgb_image.h"

namespace tessitype {

// The preset symbol sets, dark to light, exactly as the set box lists them.
extern const char* const kPresetSymbolSets[5];
// "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz " (63 characters).
extern const std::string DefaultSymbolAlphabet;
// The default custom sentence, "ASCII ".
extern const std::string kDefaultSentence;

enum CustomMode { kCustomSymbols = 0, kCustomSentence = 1 };

struct ConvertOptions {
  bool custom = false;  // custom symbols or sentence on
  int customMode = kCustomSymbols;
  std::string customText = DefaultSymbolAlphabet;
  bool preset = true;  // preset set (true) or fixed symbol (false)
  std::string presetText = "#MHOKLwaso*,. ";
  std::string fixedSymbol = "@";  // 0 or 1 byte
  TColor bgColor = 0xFFFFFF;
  int fontSize = 8;  // art font size in points, used as the cell step's unit
  // The brightness modes' set read from its end: its first symbols for bright pixels (for
  // light art on a dark page). The sentence is spelled as it is.
  bool invert = false;
};

// One cell to draw: its top-left corner in pixels, its text (0 to 2 bytes) and colour.
struct ArtCell {
  int x = 0;
  int y = 0;
  char text[2] = {0, 0};
  uint8_t length = 0;
  Rgb color{};
};

struct ConvertResult {
  std::vector<std::string> artLines;  // exactly one per picture row, 2 bytes per pixel
  std::vector<ArtCell> cells;         // in drawing order, empty cell texts left out
  std::string symbolSet;              // the set this run used
};

// The symbol set the options choose: custom text, else preset text, else the fixed symbol
// followed by one space.
std::string ChooseSymbolSet(const ConvertOptions& options);

// Pixel position of cell column or row `index`: (8 × fontSize × index) div 5.
inline int CellPosition(int fontSize, int index) {
  return static_cast<int>((8LL * fontSize * index) / 5);
}

struct PickedSymbol {
  int index = 1;       // the 1-based position picked
  std::string symbol;  // "" when the set is empty or index lies beyond it
};

// The brightness mode: the symbol of `set` for a pixel. Dark pixels take the first symbols.
PickedSymbol PickSymbol(Rgb pixel, const std::string& set);

// Converts the whole picture. Two runs with the same inputs give the same result.
// Without `withCells` only the rows are made (cells is left empty): for outputs that draw
// nothing.
ConvertResult ConvertImage(const RgbImage& image, const ConvertOptions& options,
                           bool withCells = true);

}  // namespace tessitype
