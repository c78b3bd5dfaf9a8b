#pragma once
// ANSI art files as the art scene's viewers and editors read them (ansilove, Moebius,
// PabloDraw): code page 437 bytes, each cell in the 16 colours of the VGA text mode with
// bright backgrounds as iCE colours, an end-of-file byte and a SAUCE record.

#include <cstdint>
#include <optional>
#include <string>

#include "base/export.h"
#include "convert/converter.h"
#include "convert/rgb_image.h"
#include "export/ansi_art_reader.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

// The screen an ANSI art file is drawn for: its lines are this many characters wide unless a
// width is asked for.
constexpr int kAnsiArtScreenColumns = 80;

// Cells across of art in `style` whose lines fill the screen: the glyph styles have two
// characters a cell.
int AnsiArtDefaultWidth(ArtStyle style);

struct AnsiArtOptions {
  TColor background = 0xFFFFFF;  // the page, under the text style's glyphs
  bool dither = false;           // spread each cell's colour error to the cells not yet chosen
  std::string title;             // UTF-8; cut to the record's 35 bytes
  std::string date;              // "CCYYMMDD"; "" for today's
};

// The character byte `byte` of an ANSI art file shows: code page 437's, the pictures of its
// control range and DEL included; a space for NUL and the bytes a viewer acts on (tab, line
// feed, carriage return, the end of file, escape).
char32_t Cp437Character(uint8_t byte);

// The code page 437 byte that shows `c`: its own, or for a block element or a sextant the
// one whose shape is nearest (a half block, a full block, a shade or the space, in the
// mosaic matcher's squared error, a shade counted as its share of ink); nullopt when code
// page 437 has neither.
std::optional<uint8_t> Cp437For(char32_t c);

// The file for art made by ConvertImage: `working` is the picture it was made from (the
// text style's glyph colours). Lines are the art's width (the SAUCE record's), ended by CR LF
// where their end is blank on black and by nothing where they fill it: viewers and editors
// go on at the next line there by themselves, as the screen does. Throws Error naming a
// character of the art that code page 437 cannot show.
std::string BuildAnsiArt(const ConvertResult& art, const RgbImage& working,
                         const AnsiArtOptions& options);

// The file for cells as they are (one character a cell): each colour the nearest VGA one, each
// character its code page 437 byte as Cp437For gives it (control characters as spaces). The
// options' title, date and page colour are used as BuildAnsiArt uses them; dithering is not.
// A grid read from a file this program wrote gives the file's bytes again. Throws Error as
// BuildAnsiArt does.
std::string BuildAnsiArtCells(const CellGrid& grid, const AnsiArtOptions& options);

}  // namespace tessitype
TESSITYPE_EXPORT_END
