#pragma once
// The HTML page of the art: every cell in a font element of its pixel's colour, inside a
// preformatted block in a one-cell table, set in the art font (any fixed-pitch face where it is
// missing) with lines one cell width apart, so that cells are square. Lines end in CR LF; bytes
// go out as they are (the code page, which the page declares as its charset), with "<", ">",
// "&" and '"' written as entities.

#include <optional>
#include <string>
#include <vector>

#include "base/export.h"
#include "base/safe_file.h"
#include "convert/rgb_image.h"
#include "convert/shape_match.h"
#include "export/program_texts.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

// "#RRGGBB" in uppercase hexadecimal, red first. Components 0..255 (others are clamped).
std::string ColorToHex(int red, int green, int blue);

// What the page says besides the art.
struct HtmlPageTexts {
  std::string title;  // artTitle, see TitleFromFileName
  TColor bgColor = 0xFFFFFF;
  int fontSize = 8;                        // art font size in points
  std::string fontFamily = "Courier New";  // the art font's family, UTF-8
  int codePage = 1252;                     // the art's code page, declared as the charset
  std::string caption = kProgramCaption;
  std::string address = kProgramWebAddress;
  // Said in a CSS comment after the font list ("" for none): a mosaic page's repertoire and
  // why. Characters that could end the comment or the attribute are left out, and characters
  // past ASCII are kept only on a UTF-8 page.
  std::string fontNote;
  // The compact page: a run of cells of the same colours is one element, a colour used more
  // than once is a class of the head's style sheet, and blank cells (spaces with no box of
  // their own) stand outside any element. It draws as the full page does, in fewer bytes.
  bool compact = false;
};

// A mosaic page's repertoire and the note its font list carries.
struct PageMosaicSymbols {
  MosaicSymbols symbols = MosaicSymbols::kBlocks;
  std::string note;  // "sextants: the font X has them", "blocks: the font X has no sextants"
};

// The repertoire of mosaic art on an HTML page set in the art font `family`: a reader's font
// that lacks a symbol draws another font's, or a box, so the sextants only where the family
// has all 60 (`fontHasSextants`, as the renderer finds them; render/qt_font.h), else the
// blocks (U+2580-U+259F) every common monospace font has. A repertoire the user asked for
// (`asked`) is kept.
PageMosaicSymbols ChoosePageMosaicSymbols(const std::string& family, bool fontHasSextants,
                                          std::optional<MosaicSymbols> asked = std::nullopt);

// Cells that colour their box as well as their text (the fill and block styles): each cell
// becomes a span with both colours (runs of cells on the compact page), an inline block as tall
// as the line, so the boxes of one row meet those of the next whatever the font's own height.
struct HtmlCellBoxes {
  const RgbImage* colors = nullptr;  // the box colour per cell, the size of the text colours
  // The block style: each cell is one upper half block in UTF-8 (the page declares UTF-8),
  // and the text colour paints the box's upper half and the box colour the lower one,
  // exactly, rather than leaving the split to the half-block glyph of the reader's font
  // (a gradient of the text colour, in the style sheet, so each colour is named once).
  // Otherwise a cell is 2 code page bytes.
  bool blocks = false;
  // The mosaic style: each cell is one UTF-8 character (the page declares UTF-8), drawn by
  // the reader's font in the text colour on the box colour.
  bool mosaic = false;
  // The shapes style: each cell's two code page bytes take a colour pair each, so the colours
  // are two a cell across.
  bool characters = false;
};

// The page's bytes. `image` is the working image the art was converted from: row i of it
// and line i of `artLines` make row i of the page, pixel j owning bytes 2j and 2j+1 of the
// line (a shorter line gives shorter cells). Throws Error when `artLines` has fewer lines
// than the image has rows. With `boxes`, `image` holds the text colour of each cell.
std::string BuildHtml(const RgbImage& image, const std::vector<std::string>& artLines,
                      const HtmlPageTexts& texts, const HtmlCellBoxes* boxes = nullptr);

// The page's bytes into `sink`, a chunk at a time (BuildHtml's bytes; the same Error before
// anything is written).
void WriteHtml(ByteSink& sink, const RgbImage& image, const std::vector<std::string>& artLines,
               const HtmlPageTexts& texts, const HtmlCellBoxes* boxes = nullptr);

// BuildHtml written to `path` atomically. Throws Error as BuildHtml does (nothing written
// then) or naming the file and the reason when it cannot be written.
void SaveHtml(const std::string& path, const RgbImage& image,
              const std::vector<std::string>& artLines, const HtmlPageTexts& texts,
              const HtmlCellBoxes* boxes = nullptr);

}  // namespace tessitype
TESSITYPE_EXPORT_END
