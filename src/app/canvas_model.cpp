#include "app/canvas_model.h"

#include <algorithm>

#include "app/canvas_grid.h"
#include "app/text_bytes.h"

namespace tessitype {

QString ShownChar(std::uint32_t ch) {
  if (ch == 0) return {};
  const std::string text = CellText(ch);
  return (ch & kUnicodeChar) ? QString::fromStdString(text) : ShowBytes(text);
}

CanvasModel::CanvasModel(Canvas& canvas, QObject* parent)
    : QAbstractTableModel(parent), canvas_(canvas) {}

int CanvasModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : std::min(canvas_.rows(), kMaxShownCells);
}

int CanvasModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : std::min(canvas_.columns(), kMaxShownCells);
}

QVariant CanvasModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole: {
      const std::uint32_t ch = canvas_.at(index.column(), index.row()).ch;
      if (ch == 0) return {};
      return ShownChar(ch);
    }
    case Qt::FontRole:
      return font_;
    case Qt::TextAlignmentRole:
      return int(Qt::AlignCenter);
    default:
      return {};
  }
}

void CanvasModel::SetFont(const QFont& font) {
  font_ = font;
  if (rowCount() > 0 && columnCount() > 0)
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::FontRole});
}

void CanvasModel::Reset() {
  beginResetModel();
  endResetModel();
}

void CanvasModel::AllCellsChanged() {
  if (rowCount() > 0 && columnCount() > 0)
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

void CanvasModel::CellChanged(int col, int row) {
  const QModelIndex cell = index(row, col);
  emit dataChanged(cell, cell, {Qt::DisplayRole});
}

}  // namespace tessitype
