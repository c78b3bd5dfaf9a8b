#pragma once
// Coverage masks of short texts in one font, each rasterised once with QtGui (greyscale
// anti-aliasing), at the font's own size or at a screen's device pixel ratio. Needs a
// QGuiApplication.

#include <QFont>
#include <QFontMetrics>
#include <QImage>

#include <memory>
#include <unordered_map>
#include <vector>

#include "base/font_spec.h"
#include "convert/converter.h"
#include "render/qt_font.h"

namespace tessitype {

struct GlyphMask {
  int boxWidth = 0;   // the text's advance, pixels: the opaque box behind it
  int boxHeight = 0;  // the font's line height (ascent + descent)
  // The coverage rectangle, relative to the text's top-left corner; it may reach outside the
  // box where glyphs overhang.
  int maskX = 0, maskY = 0, width = 0, height = 0;
  std::vector<uint8_t> alpha3;  // width × height coverage 0..255, each value 3 times (R, G, B)
  // Per byte: background × (255 − coverage) + 128, for the background in `termsFor`: half of
  // the blend, the same for every cell of a render.
  std::vector<uint16_t> backgroundTerms;
  std::vector<uint16_t> alpha16;  // alpha3 widened, made with backgroundTerms
  // The coverage over the whole box (boxWidth × boxAlphaRows, 3 values a pixel; rows past
  // boxHeight hold none, for boxes stretched to their step), for glyphs inside their box: a
  // filled box and its glyphs are then one composition. Empty until needed.
  std::vector<uint16_t> boxAlpha16;
  int boxAlphaRows = 0;
  uint32_t termsFor = 0xFFFFFFFF;
  struct Span {
    int begin = 0, end = 0;  // columns of the row that hold any coverage
  };
  std::vector<Span> spans;  // one per mask row
};

class GlyphMasks {
 public:
  // With a `ratio` other than 1, the masks of the font at `ratio` times its pixel size, in
  // boxes of the font's own boxes times `ratio` (rounded), the baseline where the font's own
  // lies times `ratio`: the same text on a screen with `ratio` device pixels to each pixel.
  explicit GlyphMasks(const FontSpec& font, double ratio = 1);
  // The masks of `font` at `ratio`, kept per thread between calls (the last few fonts and
  // ratios): a new art in the same font rasterises nothing again. Whoever keeps masks for
  // later keeps this pointer, so that they outlive a change of font.
  static std::shared_ptr<GlyphMasks> ForFont(const FontSpec& font, double ratio = 1);
  // The mask of a text of `length` bytes (0..2) in the program's code page.
  GlyphMask& get(const char* text, int length);
  // The mask of one character `c`, whatever the code page holds (art read from a file).
  GlyphMask& character(char32_t c);
  // The mask a cell draws: its character's, else its text's.
  GlyphMask& of(const ArtCell& cell) {
    return cell.character ? character(cell.character) : get(cell.text, cell.length);
  }

 private:
  GlyphMask make(const char* text, int length);
  GlyphMask make(const QString& text);

  FontSpec spec_;
  double ratio_;
  QFont font_;     // what the glyphs are drawn in: at ratio_ times the font's pixel size
  QImage device_;  // fixes the resolution the font is measured and drawn at
  std::unique_ptr<QFontMetrics> metrics_;          // the font's own, at its own size: the boxes
  int baseline_;                                   // from a box's top, in mask pixels
  std::vector<std::unique_ptr<GlyphMask>> pairs_;  // two-byte texts, by their 16-bit code
  std::unordered_map<int, std::unique_ptr<GlyphMask>> shorter_;
  std::unordered_map<char32_t, std::unique_ptr<GlyphMask>> characters_;
};

}  // namespace tessitype
