#pragma once
// The QFont for a FontSpec, the same wherever the program draws text (art, banner, grid).

#include <QFont>
#include <string>
#include <vector>

#include "base/code_page.h"
#include "base/font_spec.h"
#include "convert/art_picture.h"

namespace tessitype {

// Point sizes become whole pixel heights as a 96-dpi screen rounds them (8 points = 11
// pixels), so pictures do not depend on the display the program runs on.
int FontPixelHeight(int pointSize);

// A font's size in points; a font given in pixels counts as on a 96-dpi screen.
int FontPointSize(const QFont& font);

// Pixel-sized, fully hinted (whole-pixel advances, so fixed-pitch letters stay evenly spaced).
QFont ToQFont(const FontSpec& fontSpec);

// The widest advance among the characters of `lines` (bytes in `codePage`) in `fontSpec`,
// unhinted as a word processor sets it, in thousandths of an em; that of "M" when `lines` hold
// no character. Rounded to the nearest, so that Courier New's twins (0.6001 em) give the 600
// assumed where no font is at hand, and documents agree; BuildRtf's slack absorbs the rest.
int WidestAdvanceMilliEm(const FontSpec& fontSpec, const std::vector<std::string>& lines,
                         const CodePage& codePage);

// The advance of one character (in the basic plane) in `fontSpec`, as WidestAdvanceMilliEm
// measures it.
int CharacterAdvanceMilliEm(const FontSpec& fontSpec, char16_t character);

// Whether the font `fontSpec` resolves to (fontconfig's match for its family, as ToQFont gives
// the renderer) has all 60 sextants, U+1FB00..U+1FB3B. Needs a QGuiApplication.
bool FontHasSextants(const FontSpec& fontSpec);

// The art font's character cell as the art renderer measures it (render/glyph_masks.h):
// hinted whole-pixel advance, ascent and line height. Needs a QGuiApplication.
ArtFontCells ArtFontCellsOf(const FontSpec& fontSpec);

}  // namespace tessitype
