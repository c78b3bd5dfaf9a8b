#pragma once
// The editor grid's model: the canvas's cells as a table, one byte per cell shown through the
// code page, in the art font; at most kMaxShownCells columns and rows.

#include <QAbstractTableModel>
#include <QFont>

#include "editor/canvas.h"

namespace tessitype {

class CanvasModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit CanvasModel(Canvas& canvas, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // The byte of a shown cell, 0 for an empty one (cheaper than data() for painting).
  unsigned char CellByte(int col, int row) const;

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
