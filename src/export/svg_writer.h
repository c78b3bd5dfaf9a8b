#pragma once
// The art as an SVG 1.1 document that carries everything in inline attributes (no style
// sheet, no script, nothing outside it), so that places which strip styles (a README) still
// show its colours. Cells sit where the art picture puts them, in the art font's pixels: one
// <text> a row with a <tspan> a run of one colour for glyphs, <rect> runs merged along the row
// for boxes and halves.

#include <string>

#include "base/export.h"
#include "base/font_spec.h"
#include "convert/art_picture.h"
#include "convert/converter.h"
#include "convert/rgb_image.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

struct SvgPage {
  TColor bgColor = 0xFFFFFF;
  FontSpec font;      // the art font: its family (UTF-8), bold, italic, underline, strike-out
  ArtFontCells cell;  // how it sets a character (render/qt_font.h: ArtFontCellsOf)
  // The document's size in pixels, at least: the art picture's own (ArtLayout::CellExtent, or
  // what tessitype-convert draws). It grows to hold every cell's box where that is larger.
  int width = 0, height = 0;
  std::string title;  // in the program's code page; "" for none
};

// The document's bytes (UTF-8). `art` must hold its cells (ConvertImage with cells), in
// drawing order, rows top to bottom; code page bytes of the cells' texts become UTF-8,
// control characters and blanks are left out (each glyph has its own position). Colours are
// the cells' own: for the text style the working picture's pixels.
std::string BuildSvg(const ConvertResult& art, const SvgPage& page);

}  // namespace tessitype
TESSITYPE_EXPORT_END
