// Cells from the clipboard on any bytes: a block read back is written as the same bytes, and
// pasted onto a small canvas it is one step that undoes to the cells before.

#include <algorithm>
#include <optional>
#include <string>

#include "editor/canvas.h"
#include "editor/canvas_tools.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<tessitype::CellBlock> block = tessitype::DecodeCellBlock(bytes);
  if (!block) return 0;
  FUZZ_CHECK(block->width > 0 && block->height > 0);
  FUZZ_CHECK(block->cells.size() == static_cast<size_t>(block->width) * block->height);
  FUZZ_CHECK(tessitype::EncodeCellBlock(*block) == bytes);

  tessitype::Canvas canvas(9, 7);
  canvas.setCell(3, 3, "x");
  canvas.clearHistory();
  const tessitype::CellRect covered = tessitype::PasteCells(canvas, *block, 2, 1);
  FUZZ_CHECK(covered.col == 2 && covered.row == 1);
  FUZZ_CHECK(covered.width == std::min(block->width, 7) &&
             covered.height == std::min(block->height, 6));
  for (int r = 0; r < covered.height; ++r)
    for (int c = 0; c < covered.width; ++c) FUZZ_CHECK(canvas.at(2 + c, 1 + r) == block->at(c, r));
  // Every character pasted shows as text, as the grid and a save show it.
  for (const tessitype::CanvasCell& cell : block->cells)
    FUZZ_CHECK(cell.ch == 0 || !tessitype::CellText(cell.ch).empty());
  FUZZ_CHECK(canvas.undoSteps() <= 1);
  canvas.undo();
  FUZZ_CHECK(canvas.cell(3, 3) == "x");
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 9; ++c)
      if (r != 3 || c != 3) FUZZ_CHECK(canvas.at(c, r) == tessitype::CanvasCell{});
  return 0;
}
