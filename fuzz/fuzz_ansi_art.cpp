// The ANSI art reader on any bytes, as an ANSI art file or terminal ANSI (the first byte picks
// the name). What it reads has the size it says; an art file's cells written again as an ANSI
// art file read back as the same cells, and that file written once more is the same bytes.

#include <string>
#include <string_view>

#include "base/error.h"
#include "convert/palette.h"
#include "export/ansi_art_reader.h"
#include "export/ansi_art_writer.h"
#include "fuzz_support.h"

using tessitype::AnsiCell;
using tessitype::AnsiKind;
using tessitype::CellGrid;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string name = size > 0 && data[0] % 2 ? "art.ansi" : "art.ans";
  CellGrid grid;
  try {
    grid = tessitype::ReadAnsiArt(bytes, name);
  } catch (const tessitype::Error& e) {
    FUZZ_CHECK(std::string(e.what()).find(name) != std::string::npos);
    return 0;
  }
  FUZZ_CHECK(grid.width >= 0 && grid.width <= tessitype::kMaxGridColumns);
  FUZZ_CHECK(grid.height >= 0 && grid.height <= tessitype::kMaxGridRows);
  FUZZ_CHECK(grid.cells.size() == static_cast<size_t>(grid.width) * grid.height);
  if (tessitype::DetectAnsiKind(bytes, name) != AnsiKind::kArtFile || grid.height == 0) return 0;

  tessitype::AnsiArtOptions options;
  options.date = "20261213";
  const std::string file = tessitype::BuildAnsiArtCells(grid, options);
  const CellGrid again = tessitype::ReadAnsiArt(file, "again.ans");
  FUZZ_CHECK(again.width == grid.width && again.height == grid.height);
  // Colours come back as their nearest VGA ones (an art file may give 24-bit or 256 colours).
  const tessitype::Palette& vga = tessitype::Palette::Of(tessitype::Palette::kVga);
  const auto nearest = [&](tessitype::Rgb c) { return vga.color(vga.nearest(c)); };
  for (size_t i = 0; i < grid.cells.size(); ++i) {
    const AnsiCell& a = grid.cells[i];
    const AnsiCell& b = again.cells[i];
    FUZZ_CHECK(a.character == b.character);
    // A space shows no glyph and a full block no box: those colours are the file's in force.
    FUZZ_CHECK(a.character == U' ' || nearest(a.foreground) == b.foreground);
    FUZZ_CHECK(a.character == U'\u2588' || nearest(a.background) == b.background);
  }
  FUZZ_CHECK(tessitype::BuildAnsiArtCells(again, options) == file);
  return 0;
}
