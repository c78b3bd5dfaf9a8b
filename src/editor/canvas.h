#pragma once
// The editor's character canvas and the geometry of its grid. The window keeps one Canvas,
// calls writeCell from the grid's current-cell change with its drawMode and drawChar, clear()
// from Clear, setWidth/setHeight from the size fields, and shows columns() × rows() cells
// (cell(col, row) is the text of one). HoverCell maps a pointer position to the cell under it.

#include <string>
#include <vector>

#include "base/export.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

class Canvas {
 public:
  // A canvas of width × height cells as entered; all cells empty.
  explicit Canvas(int width = 100, int height = 100);

  // The sizes as entered, which may be 0 or negative.
  int width() const { return width_; }
  int height() const { return height_; }
  // The shown number of columns and rows: the entered size, at least 1.
  int columns() const { return width_ < 1 ? 1 : width_; }
  int rows() const { return height_ < 1 ? 1 : height_; }

  // Resizing keeps every cell's text, also of cells that fall outside: they show again when
  // the canvas grows back.
  void setWidth(int width) { width_ = width; }
  void setHeight(int height) { height_ = height; }

  // The text of a shown cell: empty or one byte. Empty outside the shown cells.
  std::string cell(int col, int row) const;
  // Sets a cell to `text` (its first byte; empty for "" or a NUL byte). Positions outside the
  // shown cells are ignored, except that load() may place text beyond the edges.
  void setCell(int col, int row, const std::string& text);

  // Writing a cell as the grid's selection does: `drawChar` in draw mode, a blank " " in
  // erase mode. Returns the text written (the window's cellText).
  std::string writeCell(int col, int row, bool drawMode, const std::string& drawChar);

  // Every cell becomes empty, including text kept beyond the edges. The size stays.
  void clear();

  // Clears, then puts byte j of lines[i] into column j of row i; what lies beyond the edges is
  // kept but not shown. A NUL byte counts as an empty cell.
  void load(const std::vector<std::string>& lines);

 private:
  static constexpr char kEmpty = '\0';
  int width_;
  int height_;
  // Row by row, only as long as the last cell written; kEmpty marks an empty cell.
  std::vector<std::string> cells_;
};

// Where the grid's cells lie on screen. Columns are cellWidth + gridLine pixels apart, rows
// cellHeight + gridLine; a cell size below 1 shows as 1.
struct GridGeometry {
  int columns = 1;      // shown columns (Canvas::columns())
  int rows = 1;         // shown rows (Canvas::rows())
  int cellWidth = 10;   // as entered, pixels
  int cellHeight = 16;  // as entered, pixels
  int gridLine = 1;     // pixels of the line right of and below each cell
  int scrollX = 0;      // pixels of the grid scrolled out of view at the left
  int scrollY = 0;      // pixels scrolled out of view at the top
};

// The shown size of a cell whose size was entered as `entered` pixels.
inline int ShownCellSize(int entered) {
  return entered < 1 ? 1 : entered;
}

struct GridCell {
  int col = -1;
  int row = -1;
  friend bool operator==(GridCell a, GridCell b) { return a.col == b.col && a.row == b.row; }
};

// The 0-based cell under the point (x, y) of the grid's view, in view pixels; a grid line
// belongs to the cell left of or above it. {-1, -1} when the point is over no cell.
GridCell HoverCell(const GridGeometry& grid, int x, int y);

}  // namespace tessitype
TESSITYPE_EXPORT_END
