#pragma once
// The converter core: a picture and the symbol options in, the art rows and the ordered list
// of cells to draw out. No drawing happens here (see render/art_renderer.h).

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/export.h"
#include "convert/art_plan.h"
#include "convert/rgb_image.h"
#include "convert/shape_glyphs.h"
#include "convert/shape_match.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

// The preset symbol sets, dark to light, exactly as the set box lists them.
extern const char* const kPresetSymbolSets[5];
// "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz " (63 characters).
extern const std::string DefaultSymbolAlphabet;
// The default custom sentence, "ASCII ".
extern const std::string kDefaultSentence;

enum CustomMode { kCustomSymbols = 0, kCustomSentence = 1 };

// How a cell looks. kText: glyphs in the pixel's colour on the background. kFill: the cell's
// box a lighter and its glyphs a darker shade of the pixel's colour (FillShade). kBlocks: no
// glyphs; a cell is one character wide and holds two pixel rows, an upper and a lower half (a
// terminal's "▀" with foreground and background colours). kMosaic: one character a cell as
// blocks, its symbol and two colours matched to the shapes under it (convert/shape_match.h).
// kShapes: two characters a cell as text, each chosen among the symbol set's by the shape of
// its glyph in the art font, with its own two colours (convert/shape_glyphs.h).
enum class ArtStyle { kText, kFill, kBlocks, kMosaic, kShapes };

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
  // Floyd–Steinberg error diffusion of the brightness in the brightness modes: the symbols
  // stand for evenly spaced levels and a flat grey mixes the two nearest.
  bool dither = false;
  ArtStyle style = ArtStyle::kText;
  MosaicSymbols symbols = MosaicSymbols::kSextants;  // the mosaic style's repertoire
  // The shapes style's glyphs of the art font: at least the set's characters.
  std::shared_ptr<const ShapeGlyphs> shapeGlyphs;
  // Threads the mosaic's and the shapes' rows are matched on (0: one a core, up to 4); the
  // result is the same.
  int threads = 0;
};

enum CellKind : uint8_t {
  kGlyphCell,   // glyphs in `color` on an opaque box of the background
  kFilledCell,  // glyphs in `color` on an opaque box of `boxColor`, at least width × height
  kBlockCell,   // width × height: the upper half `color`, the lower `boxColor`; no glyphs
  kMosaicCell,  // width × height in `boxColor`, symbol `shape`'s rectangles in `color`
};

// One cell to draw: its top-left corner in pixels, its text (0 to 2 bytes) and colour.
struct ArtCell {
  int x = 0;
  int y = 0;
  char text[2] = {0, 0};
  uint8_t length = 0;
  Rgb color{};
  CellKind kind = kGlyphCell;
  Rgb boxColor{};
  // Pixels: a block cell's size; the step to the next filled cell, which its box reaches at
  // least, so that no background shows between boxes.
  uint16_t width = 0, height = 0;
  uint8_t shape = 0;  // a mosaic cell's index in MosaicSymbolTable()
  // Art read from a file rather than converted: this character (when not 0) in place of
  // `text`, whatever the code page holds.
  char32_t character = 0;
};

// "▀" in UTF-8: the text of every block cell.
extern const char kUpperHalfBlock[4];

struct ConvertResult {
  // Exactly one per row of cells: 2 code page bytes per cell, or kUpperHalfBlock per cell for
  // blocks, or a mosaic symbol per cell (the lines are UTF-8 then).
  std::vector<std::string> artLines;
  std::vector<ArtCell> cells;  // in drawing order, empty cell texts left out
  std::string symbolSet;       // the set this run used
  ArtStyle style = ArtStyle::kText;
  // The fill and block styles' colours per cell (columns × rows of cells): text and box (for
  // fill, FillShade of the pixel). Empty for kText, whose text colour is the picture's pixel and
  // whose box is the background.
  RgbImage foreground, background;
};

// How much of its cell a glyph of the ramps inks, about: the share of the glyphs' colour in
// what a filled cell looks like from a distance (two glyphs a cell; a cell with one glyph and
// a space inks half of it).
constexpr float kGlyphCoverage = 0.2f;

// A filled cell's two colours.
struct FillColors {
  Rgb box, glyph;
};

// The box and glyph colours of a filled cell of colour `pixel` whose glyphs ink `coverage`
// (0..1) of it. Seen from a distance the cell is the pixel's colour: per channel, in linear
// light, (1 − coverage) × box + coverage × glyph = pixel, within rounding. The glyphs are 45 %
// of the pixel's channels (its hue, darker), the box lighter to make up for them; a channel the
// box cannot raise further (near white) brings the glyph's back toward it, so near white the
// glyphs fade into the box. Both vary continuously with the pixel; at black both are black.
FillColors FillShade(Rgb pixel, float coverage = kGlyphCoverage);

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

// The style the options make: the shapes style has no choice to make with a fixed symbol or a
// sentence, and makes the text style's art then.
ArtStyle EffectiveStyle(const ConvertOptions& options);

// Which of the symbol options change the art the options make; the art ignores the others
// (the window greys their controls). The blocks and the mosaic draw no characters of a set;
// custom text stands in for the set and the symbol; the sentence is spelled as it is, and the
// shapes style's matcher does not dither.
struct OptionsInUse {
  bool custom = false;       // custom on or off
  bool preset = false;       // the preset set or the fixed symbol
  bool presetText = false;   // the preset set's text
  bool fixedSymbol = false;  // the fixed symbol
  bool customMode = false;   // custom symbols or the sentence
  bool customText = false;   // the custom symbols or sentence
  bool dither = false;
};
OptionsInUse UsedOptions(const ConvertOptions& options);

// Pixels the picture covers less than this (RgbImage::alpha) are background in the art.
constexpr int kMinimumCoverage = 128;

// Converts the whole picture. Two runs with the same inputs give the same result. For
// blocks, every two rows of the picture make one row of cells; an odd last row gets the
// background as its lower half. A mostly transparent pixel (below kMinimumCoverage) is
// background whatever the mode, the direction of the set or dithering: a blank cell, its box
// the background colour in the fill style, its half the background colour in blocks; the
// sentence skips it as it skips white, and dithering leaves it out.
// For the mosaic style `image` holds kMosaicSampleWidth × kMosaicSampleHeight samples a cell
// (MosaicSampleWidth, MosaicSampleHeight); samples beyond it are background. For the shapes
// style it holds kShapeCellSamples × kShapeCellSamples samples a cell (FineSamples), and the
// result has two characters a cell, each with its own colours: `foreground` and `background`
// are a colour a character, the cells one a character, filled with its character.
// Without `withCells` only the rows are made (cells is left empty): for outputs that draw
// nothing.
// The samples the mosaic style reads for art `columns` × `rows` cells.
inline int MosaicSampleWidth(int columns) {
  return columns * kMosaicSampleWidth;
}
inline int MosaicSampleHeight(int rows) {
  return rows * kMosaicSampleHeight;
}
// The samples a style that matches shapes (mosaic, shapes with a choice) reads for art
// `width` × `height` pixels of the picture (two a cell down for the mosaic); 0 × 0 for the
// styles that read the pixels themselves.
struct SampleGrid {
  int width = 0, height = 0;
  bool fine() const { return width > 0; }
};
SampleGrid FineSamples(const ConvertOptions& options, int width, int height);
// The columns a picture's working copy is read for when mosaic art `columns` cells wide is
// asked: never fewer than other art reads, and enough for a pixel of the copy a sample along
// either side (the samples lie kMosaicSampleHeight / 2 a cell's width apart down, closer than
// across). More would be decoded only to be averaged away. The shapes style reads from the
// same copy, its samples no closer.
inline int MosaicWorkingColumns(int columns) {
  constexpr int perColumn = std::max(kMosaicSampleWidth, kMosaicSampleHeight / 2);
  return std::max(WorkingColumns(columns),
                  (columns * perColumn + kWorkingDetail - 1) / kWorkingDetail);
}
// The most samples a mosaic is read from: the picture is held at that size two or three times
// over while it is made (about 300 MB here), so art past it is refused, not left to fail.
constexpr long long kMaxMosaicSamples = 32'000'000;
// The samples mosaic art `width` × `height` pixels (two a cell down) is read from.
inline long long MosaicSampleCount(int width, int height) {
  return static_cast<long long>(MosaicSampleWidth(width)) * (MosaicSampleHeight(height) / 2);
}
// Throws Error with limit kMaxMosaicSamples when that is past it, ending the message with
// `advice` (what the user can change). Call before any sample is made.
void CheckMosaicSamples(int width, int height, const ErrorCause& advice);
// The same check for whichever style the options make (nothing for the styles that read
// pixels).
void CheckFineSamples(const ConvertOptions& options, int width, int height,
                      const ErrorCause& advice);

ConvertResult ConvertImage(const RgbImage& image, const ConvertOptions& options,
                           bool withCells = true);

}  // namespace tessitype
TESSITYPE_EXPORT_END
