#include "app/canvas_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <algorithm>

#include "app/canvas_model.h"
#include "app/text_bytes.h"
#include "editor/canvas.h"

namespace tessitype {

int GridPitch(int entered) {
  const int shown = ShownCellSize(entered);
  return (shown > kMaxShownCellPixels ? kMaxShownCellPixels : shown) + 1;
}

CanvasGrid::CanvasGrid(QWidget* parent) : QTableView(parent) {
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  setTabKeyNavigation(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

void CanvasGrid::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  // Only the left button selects, as in a string grid.
  if (event->button() != Qt::LeftButton) {
    event->accept();
    return;
  }
  const QModelIndex hit = indexAt(event->position().toPoint());
  dragging_ = true;
  reported_ = false;
  QTableView::mousePressEvent(event);
  // A click on the current cell changes nothing in the selection, yet writes it again.
  if (hit.isValid() && !reported_ && currentIndex() == hit)
    emit cellSelected(hit.column(), hit.row());
}

void CanvasGrid::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  emit pointerMoved(pos.x(), pos.y());
  dragging_ = dragging_ && (event->buttons() & Qt::LeftButton);
  QTableView::mouseMoveEvent(event);
}

void CanvasGrid::mouseReleaseEvent(QMouseEvent* event) {
  QTableView::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton) dragging_ = false;
}

void CanvasGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click is a press like any other.
  QMouseEvent press(QEvent::MouseButtonPress, event->position(), event->scenePosition(),
                    event->globalPosition(), event->button(), event->buttons(), event->modifiers(),
                    event->pointingDevice());
  mousePressEvent(&press);
}

void CanvasGrid::keyPressEvent(QKeyEvent* event) {
  keyMove_ = true;
  QTableView::keyPressEvent(event);
  keyMove_ = false;
}

void CanvasGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (!current.isValid() || !(dragging_ || keyMove_)) return;
  reported_ = true;
  emit cellSelected(current.column(), current.row());
}

const QImage& CanvasGrid::Glyph(unsigned char byte, bool selected, QSize cell) {
  QImage& glyph = glyphs_[byte + (selected ? 256 : 0)];
  if (!glyph.isNull()) return glyph;
  const qreal ratio = viewport()->devicePixelRatioF();
  glyph = QImage(cell * ratio, QImage::Format_ARGB32_Premultiplied);
  glyph.setDevicePixelRatio(ratio);
  glyph.fill(Qt::transparent);
  QPainter painter(&glyph);
  painter.setFont(font());
  painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
  painter.drawText(QRect(QPoint(0, 0), cell), Qt::AlignCenter | Qt::TextSingleLine,
                   ShowBytes(std::string(1, static_cast<char>(byte))));
  return glyph;
}

void CanvasGrid::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect area = event->rect();
  painter.fillRect(area, palette().brush(QPalette::Base));
  auto* cells = qobject_cast<CanvasModel*>(model());
  if (!cells) return;
  const int columns = cells->columnCount(), rows = cells->rowCount();
  // Every column and row has the default size: the grid is a plain lattice.
  const int pitchX = horizontalHeader()->defaultSectionSize();
  const int pitchY = verticalHeader()->defaultSectionSize();
  const int offsetX = horizontalHeader()->offset(), offsetY = verticalHeader()->offset();
  if (columns < 1 || rows < 1 || pitchX < 1 || pitchY < 1) return;
  const int firstCol = std::max(0, (area.left() + offsetX) / pitchX);
  const int lastCol = std::min(columns - 1, (area.right() + offsetX) / pitchX);
  const int firstRow = std::max(0, (area.top() + offsetY) / pitchY);
  const int lastRow = std::min(rows - 1, (area.bottom() + offsetY) / pitchY);
  if (firstCol > lastCol || firstRow > lastRow) return;

  const QSize cell(pitchX - 1, pitchY - 1);
  const QString key = font().key() + QString(" %1 %2 ").arg(pitchX).arg(pitchY) +
                      palette().color(QPalette::Text).name() +
                      palette().color(QPalette::HighlightedText).name();
  if (key != glyphKey_ || glyphs_.size() != 512) {
    glyphs_ = QVector<QImage>(512);
    glyphKey_ = key;
  }
  const QModelIndex current = currentIndex();
  const bool showCurrent =
      current.isValid() && selectionModel() && selectionModel()->isSelected(current);
  for (int row = firstRow; row <= lastRow; ++row) {
    const int y = row * pitchY - offsetY;
    for (int col = firstCol; col <= lastCol; ++col) {
      const int x = col * pitchX - offsetX;
      const bool selected = showCurrent && row == current.row() && col == current.column();
      if (selected)
        painter.fillRect(QRect(QPoint(x, y), cell), palette().brush(QPalette::Highlight));
      const unsigned char byte = cells->CellByte(col, row);
      if (byte != 0) painter.drawImage(QPoint(x, y), Glyph(byte, selected, cell));
    }
  }
  // The line right of each column and below each row, as far as the cells reach.
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  painter.setPen(QColor::fromRgba(
      static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this))));
  const int bottom = (lastRow + 1) * pitchY - offsetY - 1;
  const int right = (lastCol + 1) * pitchX - offsetX - 1;
  const int top = firstRow * pitchY - offsetY, left = firstCol * pitchX - offsetX;
  for (int col = firstCol; col <= lastCol; ++col) {
    const int x = (col + 1) * pitchX - offsetX - 1;
    painter.drawLine(x, top, x, bottom);
  }
  for (int row = firstRow; row <= lastRow; ++row) {
    const int y = (row + 1) * pitchY - offsetY - 1;
    painter.drawLine(left, y, right, y);
  }
}

}  // namespace tessitype
