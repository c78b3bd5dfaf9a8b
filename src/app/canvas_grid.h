#pragma once
// StringGrid1, the editor's grid: a table view over the canvas model that reports the cell the
// user makes current (by a click, also on the current cell, by a drag with the left button
// held, or by a cursor key), the end of a drag, a Ctrl+click, and the pointer's moves. Typed
// characters move nothing. Each cell shows its character in its colours. With a tool other
// than draw and erase, or with Shift held, a drag is a gesture instead: its cells are
// reported and the current cell stays. The grid outlines a selection and shows a shape being
// drawn before it is written.

#include <QHash>
#include <QImage>
#include <QTableView>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "editor/canvas_tools.h"

namespace tessitype {

// The grid shows at most this many columns and rows, each at most this many pixels wide or
// high (plus its grid line): the view's lengths are ints, and a header keeps data per
// section. The canvas itself keeps the size as entered.
constexpr int kMaxShownCells = 100000;
constexpr int kMaxShownCellPixels = 1000;

// The pixels between two grid lines for a cell size entered as `entered`: at least 1, at most
// kMaxShownCellPixels, plus the one-pixel line.
int GridPitch(int entered);

class CanvasGrid : public QTableView {
  Q_OBJECT
 public:
  explicit CanvasGrid(QWidget* parent = nullptr);

  // The left button is held since a press on the grid: the cells it reaches are one stroke.
  bool Dragging() const { return dragging_; }

  // Whether a plain drag writes the cells it reaches (draw and erase) or is a gesture.
  void SetFreehand(bool freehand) { freehand_ = freehand; }
  // The selected cells, outlined; an empty rectangle shows none.
  void SetSelection(CellRect rect);
  CellRect Selection() const { return selection_; }
  // Cells shown as `look` in place of their own until the preview is dropped.
  void SetPreview(const std::vector<GridCell>& cells, const CanvasCell& look);
  void DropPreview();
  // The cell under a point of the viewport, or the nearest cell when the point is off the
  // cells.
  GridCell CellAt(QPoint point) const;
  // New distances between grid lines, keeping the point `anchor` of the viewport over the same
  // spot of the same cell.
  void SetPitch(int pitchX, int pitchY, QPoint anchor);

 signals:
  // A cell became current by the user's doing, or the current cell was clicked again.
  void cellSelected(int col, int row);
  // The left button that drew a stroke was released.
  void strokeEnded();
  // A cell was clicked with Ctrl held (to take its colours); nothing is drawn.
  void cellPicked(int col, int row);
  // The pointer moved over the cells' area; x and y in viewport pixels.
  void pointerMoved(int x, int y);
  // A gesture's press, each new cell it reaches, and its release.
  void gestureStarted(int col, int row, bool shift);
  void gestureMoved(int col, int row);
  void gestureEnded(int col, int row);
  // Ctrl+wheel: `steps` up (in) or down (out), around the viewport point `anchor`.
  void zoomWheel(int steps, QPoint anchor);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyboardSearch(const QString&) override {}
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  // Draws the visible cells itself: lines, fill and one cached glyph picture per character,
  // so that a canvas of small cells scrolls as fast as one of large cells.
  void paintEvent(QPaintEvent* event) override;

 private:
  // A character's coverage in a cell: opaque where it inks, in the grid's font.
  const QImage& Glyph(std::uint32_t ch, QSize cell);

  QHash<std::uint32_t, QImage> glyphs_;  // by the cell's character
  QString glyphKey_;                     // font and cell size the glyphs were drawn for
  bool dragging_ = false;                // left button held since a press on the grid
  bool keyMove_ = false;                 // inside a key press
  bool reported_ = false;                // the current press has already reported its cell
  bool freehand_ = true;
  bool gesture_ = false;  // the left button is held since a press that began a gesture
  GridCell gestureCell_;  // the cell the gesture last reported
  CellRect selection_;
  std::unordered_set<std::uint64_t> preview_;  // by CellKey
  CanvasCell previewLook_;
  int wheelAngle_ = 0;  // Ctrl+wheel turns not yet a whole step
};

}  // namespace tessitype
