#pragma once
// Our own small RTF writer: lines of bytes become one paragraph each, in one font, no colours.

#include <string>
#include <vector>

#include "base/export.h"
#include "base/font_spec.h"
#include "convert/rgb_image.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

// A fixed-pitch font's character advance where the font's own is not known, in thousandths
// of an em (Courier New and its metric twins; most others are within a few thousandths).
constexpr int kMonospaceAdvanceMilliEm = 600;

// The widest page, in twips: 22 inches, what RTF readers take. Longer lines wrap.
constexpr int kRtfMaxPageWidth = 31680;

// Colours per cell: text and shading, one pixel a cell. A cell is 2 bytes (the fill style),
// or with `blocks` one upper half block in UTF-8, written as the character U+2580.
struct RtfCellColors {
  const RgbImage* text = nullptr;
  const RgbImage* box = nullptr;
  bool blocks = false;
  // The mosaic style: each cell is one UTF-8 character, written as \uN? (two for a character
  // past U+FFFF).
  bool mosaic = false;
  // The shapes style: a colour pair for each code page byte, two a cell.
  bool characters = false;
};

// The RTF document for `lines` (bytes in code page `codePage`, e.g. 1252) in `font`.
// "\", "{" and "}" are escaped, bytes from 128 up written as \'hh, the code page declared with
// \ansicpg and the matching font charset. The page (A4, turned or widened as needed, up to
// kRtfMaxPageWidth) is wide enough that the longest line sets on one line, its characters
// being `advanceMilliEm` thousandths of an em wide at most; where the widest page is too narrow
// at the font's size, the font is set smaller (RtfFontHalfPoints). With `colors`, a colour table
// holds every colour used once (built in time linear in the cells) and \cf, \chcbpat and
// \highlight are set only where they change, across rows too.
std::string BuildRtf(const std::vector<std::string>& lines, const FontSpec& font, int codePage,
                     int advanceMilliEm = kMonospaceAdvanceMilliEm,
                     const RtfCellColors* colors = nullptr);

// The font size BuildRtf sets for the same arguments, in half points: the font's own, or, where
// the longest line would not fit kRtfMaxPageWidth at it, the largest that does (1 point at
// least), so that a reader keeps every line whole.
int RtfFontHalfPoints(const std::vector<std::string>& lines, const FontSpec& font,
                      int advanceMilliEm = kMonospaceAdvanceMilliEm,
                      const RtfCellColors* colors = nullptr);

}  // namespace tessitype
TESSITYPE_EXPORT_END
