#pragma once
// Coverage masks of short texts in one font, each rasterised once with QtGui (greyscale
// anti-aliasing). Needs a QGuiApplication.

#include <QFont>
#include <QFontMetrics>
#include <QImage>

#include <memory>
#include <unordered_map>
#include <vector>

#include "base/font_spec.h"

namespace tessitype {

// The QFont for a FontSpec, sized for pictures (96 dots per inch).
QFont ToQFont(const FontSpec& font);

struct GlyphMask {
  int boxWidth = 0;   // the text's advance, pixels: the opaque box behind it
  int boxHeight = 0;  // the font's line height (ascent + descent)
  // The coverage rectangle, relative to the text's top-left corner; it may reach outside the
  // box where glyphs overhang.
  int maskX = 0, maskY = 0, width = 0, height = 0;
  std::vector<uint8_t> alpha;  // width × height coverage, 0..255
  struct Span {
    int begin = 0, end = 0;  // columns of the row that hold any coverage
  };
  std::vector<Span> spans;  // one per mask row
};

class GlyphMasks {
 public:
  explicit GlyphMasks(const FontSpec& font);
  // The mask of a text of `length` bytes (0..2) in the program's code page.
  const GlyphMask& get(const char* text, int length);

 private:
  GlyphMask make(const char* text, int length);

  QFont font_;
  QImage device_;  // fixes the resolution the font is measured and drawn at
  std::unique_ptr<QFontMetrics> metrics_;
  std::vector<std::unique_ptr<GlyphMask>> pairs_;  // two-byte texts, by their 16-bit code
  std::unordered_map<int, std::unique_ptr<GlyphMask>> shorter_;
};

}  // namespace tessitype
