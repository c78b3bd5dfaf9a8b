#pragma once
// StringGrid1, the editor's grid: a table view over the canvas model that reports the cell the
// user makes current (by a click, also on the current cell, by a drag with the left button
// held, or by a cursor key), the end of a drag, a Ctrl+click, and the pointer's moves. Typed
// characters move nothing. Each cell shows its character in its colours.

#include <QHash>
#include <QImage>
#include <QTableView>
#include <cstdint>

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

 signals:
  // A cell became current by the user's doing, or the current cell was clicked again.
  void cellSelected(int col, int row);
  // The left button that drew a stroke was released.
  void strokeEnded();
  // A cell was clicked with Ctrl held (to take its colours); nothing is drawn.
  void cellPicked(int col, int row);
  // The pointer moved over the cells' area; x and y in viewport pixels.
  void pointerMoved(int x, int y);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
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
};

}  // namespace tessitype
