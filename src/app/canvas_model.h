#pragma once
// The editor grid's model: the canvas's cells as a table, a code page byte shown through the
// code page or a Unicode character, in the art font; at most kMaxShownCells columns and rows.

#include <QAbstractTableModel>
#include <QFont>

#include "editor/canvas.h"

namespace tessitype {

// A cell's character as the grid shows it: a code page byte through the code page, a Unicode
// character as itself; "" for an empty cell.
QString ShownChar(std::uint32_t ch);

class CanvasModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit CanvasModel(Canvas& canvas, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // A shown cell, its character and colours (cheaper than data() for painting).
  CanvasCell CellAt(int col, int row) const { return canvas_.at(col, row); }

  void SetFont(const QFont& font);
  // Call after the canvas changed size.
  void Reset();
  // Call after the content changed as a whole, the size staying.
  void AllCellsChanged();
  // Call after one cell changed.
  void CellChanged(int col, int row);

 private:
  Canvas& canvas_;
  QFont font_;
};

}  // namespace tessitype
