#pragma once
// The editor's tools over a canvas: a rectangle of cells copied, cut, pasted, deleted or moved,
// a line, a box and a flood fill. Each change is one undo step. The window passes cells of the
// shown canvas; what lies outside is cut off.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/export.h"
#include "editor/canvas.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

// The most cells a copy, a delete, a move or a fill takes at once: a copy holds them all, and
// the undo history a change of each.
constexpr long long kMaxToolCells = 1LL << 20;

// A rectangle of cells; empty when width or height is below 1.
struct CellRect {
  int col = 0;
  int row = 0;
  int width = 0;
  int height = 0;
  bool empty() const { return width < 1 || height < 1; }
  long long cells() const { return empty() ? 0 : static_cast<long long>(width) * height; }
  bool contains(int c, int r) const {
    return !empty() && c >= col && r >= row && c - col < width && r - row < height;
  }
  friend bool operator==(const CellRect& a, const CellRect& b) {
    return a.col == b.col && a.row == b.row && a.width == b.width && a.height == b.height;
  }
};

// The rectangle with the two cells as opposite corners.
CellRect RectBetween(GridCell a, GridCell b);
// The part of `rect` on the shown canvas.
CellRect ShownPart(const Canvas& canvas, CellRect rect);

// Copied cells, row by row.
struct CellBlock {
  int width = 0;
  int height = 0;
  std::vector<CanvasCell> cells;
  const CanvasCell& at(int col, int row) const {
    return cells[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(col)];
  }
};

// Thrown where an area is larger than kMaxToolCells; `cells` is its size.
struct AreaTooLarge {
  long long cells;
};

// The shown cells of `rect`. Throws AreaTooLarge.
CellBlock CopyCells(const Canvas& canvas, CellRect rect);
// Empties the shown cells of `rect`. Throws AreaTooLarge.
void DeleteCells(Canvas& canvas, CellRect rect);
// Writes `block` with its top left cell at (col, row), empty cells included; what falls off
// the shown canvas is cut off. Returns the cells it covers on the canvas.
CellRect PasteCells(Canvas& canvas, const CellBlock& block, int col, int row);
// Moves the shown cells of `rect` so that its top left cell is at (col, row): the cells it
// leaves become empty. Returns where the cells now are. Throws AreaTooLarge.
CellRect MoveCells(Canvas& canvas, CellRect rect, int col, int row);

// The cells of a straight line from a to b, both ends included, each touching the one before.
std::vector<GridCell> LineCells(GridCell a, GridCell b);
// The cells of a rectangle's outline, each once.
std::vector<GridCell> OutlineCells(CellRect rect);
// Writes `cell` into each shown cell of `cells`.
void DrawCells(Canvas& canvas, const std::vector<GridCell>& cells, const CanvasCell& cell);
// Writes `cell` into the shown cells joined to `start` side by side that hold what `start`
// holds (character and colours). Returns the cells it wrote. Throws AreaTooLarge.
long long FloodFill(Canvas& canvas, GridCell start, const CanvasCell& cell);

// Cells as the program puts them on the clipboard beside their text, and back. Reading takes
// only a block as written here: std::nullopt for anything else.
std::string EncodeCellBlock(const CellBlock& block);
std::optional<CellBlock> DecodeCellBlock(const std::string& bytes);

}  // namespace tessitype
TESSITYPE_EXPORT_END
