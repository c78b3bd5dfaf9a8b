#pragma once
// ANSI art read back as a grid of cells: ANSI art files (code page 437, the VGA colours, a
// SAUCE record) and the UTF-8 escapes of terminal ANSI, as this program and the art scene's
// editors write them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/export.h"
#include "convert/art_picture.h"
#include "convert/converter.h"
#include "convert/rgb_image.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

// One character cell: the character, its glyph's colour and its box's.
struct AnsiCell {
  char32_t character = U' ';
  Rgb foreground{0xAA, 0xAA, 0xAA};  // what ESC[0m leaves: light grey on black
  Rgb background{0, 0, 0};
  friend bool operator==(const AnsiCell& a, const AnsiCell& b) {
    return a.character == b.character && a.foreground == b.foreground &&
           a.background == b.background;
  }
};

// Art as cells, row by row, width × height of them.
struct CellGrid {
  int width = 0, height = 0;
  std::vector<AnsiCell> cells;
  // A SAUCE record's title (UTF-8, its padding cut) and date, kept so that a file written again
  // says the same.
  std::string title, date;
  const AnsiCell& at(int x, int y) const {
    return cells[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

// Bounds of what a file may make, whatever it claims: columns of a line, rows, and cells in
// all (4 Mi cells, 48 MiB).
constexpr int kMaxGridColumns = 4096;
constexpr int kMaxGridRows = 16384;
constexpr long long kMaxGridCells = 1LL << 22;
// The largest ANSI file read.
constexpr long long kMaxAnsiFileBytes = 64LL << 20;

// How a file's bytes are taken: code page 437 with the VGA colours, lines wrapping at the
// SAUCE width (80 without a record); or UTF-8 with terminal colours, a line a row.
enum class AnsiKind { kArtFile, kTerminal };

// The kind of `bytes` from the file named `name`: a SAUCE record makes an ANSI art file, and so
// does anything that is not valid UTF-8. Valid UTF-8 is terminal ANSI when it has a 24-bit or
// 256-colour escape (38;2 48;2 38;5 48;5) or a bright colour of 90-97 or 100-107, none of which
// ANSI art files use, or when it has characters past ASCII and `name` ends in ".ansi" (code page
// 437 bytes can make valid UTF-8 by chance). Plain ASCII with 16 colours reads the same either
// way but for the wrap at 80.
AnsiKind DetectAnsiKind(std::string_view bytes, const std::string& name);

// The cells `bytes` draw. `name` names the file in messages. Throws Error when the art would
// pass the bounds above (a SAUCE width past kMaxGridColumns, a cursor or line past them);
// anything else damaged (escapes cut short, a cut record, unknown sequences) is read as far as
// it makes sense, never past the bytes given.
CellGrid ReadAnsiArt(std::string_view bytes, const std::string& name);

// ReadAnsiArt of the file at `path` (at most kMaxAnsiFileBytes; Error naming it otherwise).
CellGrid ReadAnsiArtFile(const std::string& path);

// `grid` as art for the writers of converted art, one character a cell: the mosaic style's
// form (UTF-8 lines, a character a cell in its `foreground` on its `background`, which the
// page, text, RTF and terminal writers take as it is). With `font`, the cells to draw too: a
// box of the background a character's advance wide and a line high, the glyph in the
// foreground (a space or a control character draws the box alone).
ConvertResult GridArt(const CellGrid& grid, const ArtFontCells* font = nullptr);

}  // namespace tessitype
TESSITYPE_EXPORT_END
