#pragma once
// The editor's character canvas and the geometry of its grid. The window keeps one Canvas,
// calls writeCell from the grid's current-cell change with its drawMode, drawChar and colours,
// clear() from Clear, setWidth/setHeight from the size fields, and shows columns() × rows()
// cells (cell(col, row) is the text of one, at(col, row) the whole cell). Every change goes
// through one undo history: a change made outside beginStep()/endStep() is a step of its own.
// HoverCell maps a pointer position to the cell under it.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/export.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

// A colour as 0xRRGGBB.
using CellColor = std::uint32_t;
constexpr CellColor kCanvasInk = 0x000000;    // a cell's foreground until one is chosen
constexpr CellColor kCanvasPaper = 0xFFFFFF;  // its background

// CanvasCell::ch of a character the code page may lack: this bit and the Unicode code point.
constexpr std::uint32_t kUnicodeChar = 0x80000000u;

// The undo history's bound, in bytes: past it, the oldest steps are dropped.
constexpr std::size_t kMaxHistoryBytes = std::size_t{64} << 20;

struct CanvasCell {
  // Zero for an empty cell, else a byte of the program's code page, else kUnicodeChar with
  // the code point of a character kept as Unicode (a block symbol of the art, say), which is
  // never a byte of a text file.
  std::uint32_t ch = 0;
  CellColor fg = kCanvasInk;
  CellColor bg = kCanvasPaper;
  bool empty() const { return ch == 0; }
  friend bool operator==(const CanvasCell& a, const CanvasCell& b) {
    return a.ch == b.ch && a.fg == b.fg && a.bg == b.bg;
  }
  friend bool operator!=(const CanvasCell& a, const CanvasCell& b) { return !(a == b); }
};

// A cell's character as text: "" when empty, one code page byte, or the UTF-8 of a Unicode
// character (always two bytes or more, so never taken for a byte).
std::string CellText(std::uint32_t ch);
// The character of a text: its first byte, unless the text is exactly the UTF-8 of one
// character from U+0080 on (then kUnicodeChar | code point); 0 for "" or a NUL byte.
std::uint32_t CellChar(const std::string& text);

class Canvas {
 public:
  // A canvas of width × height cells as entered; all cells empty, no history.
  explicit Canvas(int width = 100, int height = 100);

  // The sizes as entered, which may be 0 or negative.
  int width() const { return width_; }
  int height() const { return height_; }
  // The shown number of columns and rows: the entered size, at least 1.
  int columns() const { return width_ < 1 ? 1 : width_; }
  int rows() const { return height_ < 1 ? 1 : height_; }

  // Resizing keeps every cell, also cells that fall outside: they show again when the canvas
  // grows back.
  void setWidth(int width);
  void setHeight(int height);

  // The text of a shown cell (CellText of its character). Empty outside the shown cells.
  std::string cell(int col, int row) const;
  // A shown cell whole; an empty black-on-white cell outside the shown cells.
  CanvasCell at(int col, int row) const;
  // Sets a cell to the character of `text` (CellChar), black on white. Positions outside the
  // shown cells are ignored, except that load() may place cells beyond the edges.
  void setCell(int col, int row, const std::string& text);
  void setCell(int col, int row, const CanvasCell& cell);

  // Writing a cell as the grid's selection does: `drawChar` in draw mode, a blank " " in
  // erase mode, in the colours given. Returns the text written (the window's cellText).
  std::string writeCell(int col, int row, bool drawMode, const std::string& drawChar,
                        CellColor fg = kCanvasInk, CellColor bg = kCanvasPaper);

  // Every cell becomes empty, including cells kept beyond the edges. The size stays.
  void clear();
  // The shown cells of the rectangle become empty; its cost is the cells written so far, not
  // the rectangle's size.
  void clearRect(int col, int row, int width, int height);

  // Clears, then puts byte j of lines[i] into column j of row i, black on white; what lies
  // beyond the edges is kept but not shown. A NUL byte counts as an empty cell.
  void load(const std::vector<std::string>& lines);
  // Clears, then puts rows[i][j] into column j of row i.
  void loadCells(std::vector<std::vector<CanvasCell>> rows);

  // Empty shown cells become blanks, black on white, outside the history: a blank shows as an
  // empty cell does (a save writes them).
  void blankEmptyCells();

  // The history. Changes between beginStep() and endStep() are one step (a drag, a load with
  // its resize); beginStep() ends a step still open. A step that changes nothing is dropped.
  void beginStep();
  void endStep();
  // Undo and redo end an open step first; false when there is nothing to undo or redo.
  bool undo();
  bool redo();
  bool canUndo() const { return !undo_.empty() || open_; }
  bool canRedo() const { return !redo_.empty(); }
  // Forgets every step (the canvas stays as it is).
  void clearHistory();
  // Bytes the kept steps take, and the bound past which the oldest are dropped (a step larger
  // than the bound on its own is not kept, nor anything before it).
  std::size_t historyBytes() const { return historyBytes_; }
  std::size_t historyLimit() const { return historyLimit_; }
  void setHistoryLimit(std::size_t bytes);
  std::size_t undoSteps() const { return undo_.size(); }
  // Changes with every step made, undone or redone, and comes back with the state: a canvas is
  // unchanged since a save when its revision is the one of the save.
  std::uint64_t revision() const { return revision_; }

 private:
  using Rows = std::vector<std::vector<CanvasCell>>;
  struct Patch {
    int col;
    int row;
    CanvasCell other;  // the cell before the step; after it, once undone
  };
  struct Step {
    int width = 0;  // the size before the step; after it, once undone
    int height = 0;
    bool whole = false;  // `rows` holds every cell before the step, `patches` is unused
    Rows rows;
    std::vector<Patch> patches;
    std::uint64_t revisionBefore = 0;
    std::uint64_t revisionAfter = 0;
    std::size_t bytes = 0;
  };

  CanvasCell& Ref(int col, int row);
  void Put(int col, int row, const CanvasCell& cell);
  // Recording: a cell about to change, and the whole canvas about to be replaced.
  void Touch(int col, int row);
  void ReplaceAll(Rows rows);
  // Opens a step for a single change unless one is open; true when it did.
  bool OpenOwn();
  void Swap(Step& step);
  static std::size_t BytesOf(const Step& step);
  void Trim();

  int width_;
  int height_;
  // Row by row, only as long as the last cell written.
  Rows cells_;

  std::deque<Step> undo_;  // oldest first
  std::deque<Step> redo_;  // the next to redo last
  bool open_ = false;
  Step step_;                                  // the open step
  std::unordered_set<std::uint64_t> touched_;  // cells the open step has recorded
  std::size_t historyBytes_ = 0;
  std::size_t historyLimit_ = kMaxHistoryBytes;
  std::uint64_t revision_ = 0;
  std::uint64_t lastRevision_ = 0;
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
