#include "app/canvas_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QWheelEvent>
#include <algorithm>

#include "app/canvas_model.h"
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
  // By pixels, so that a zoom can keep the cell under the pointer where it is.
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

namespace {

std::uint64_t CellKey(int col, int row) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32) |
         static_cast<std::uint32_t>(col);
}

}  // namespace

void CanvasGrid::SetSelection(CellRect rect) {
  if (rect == selection_) return;
  selection_ = rect;
  viewport()->update();
}

void CanvasGrid::SetPreview(const std::vector<GridCell>& cells, const CanvasCell& look) {
  preview_.clear();
  for (const GridCell& cell : cells) preview_.insert(CellKey(cell.col, cell.row));
  previewLook_ = look;
  viewport()->update();
}

void CanvasGrid::DropPreview() {
  if (preview_.empty()) return;
  preview_.clear();
  viewport()->update();
}

GridCell CanvasGrid::CellAt(QPoint point) const {
  const int pitchX = std::max(1, horizontalHeader()->defaultSectionSize());
  const int pitchY = std::max(1, verticalHeader()->defaultSectionSize());
  const long long x = static_cast<long long>(point.x()) + horizontalHeader()->offset();
  const long long y = static_cast<long long>(point.y()) + verticalHeader()->offset();
  const int columns = model() ? model()->columnCount() : 1;
  const int rows = model() ? model()->rowCount() : 1;
  return {static_cast<int>(std::clamp<long long>(x < 0 ? 0 : x / pitchX, 0, columns - 1)),
          static_cast<int>(std::clamp<long long>(y < 0 ? 0 : y / pitchY, 0, rows - 1))};
}

void CanvasGrid::SetPitch(int pitchX, int pitchY, QPoint anchor) {
  const double oldX = std::max(1, horizontalHeader()->defaultSectionSize());
  const double oldY = std::max(1, verticalHeader()->defaultSectionSize());
  const double spotX = (anchor.x() + horizontalHeader()->offset()) / oldX;
  const double spotY = (anchor.y() + verticalHeader()->offset()) / oldY;
  horizontalHeader()->setDefaultSectionSize(pitchX);
  verticalHeader()->setDefaultSectionSize(pitchY);
  updateGeometries();  // the scroll ranges of the new size, before scrolling in them
  horizontalScrollBar()->setValue(static_cast<int>(spotX * pitchX - anchor.x() + 0.5));
  verticalScrollBar()->setValue(static_cast<int>(spotY * pitchY - anchor.y() + 0.5));
  viewport()->update();
}

void CanvasGrid::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) {
    QTableView::wheelEvent(event);
    return;
  }
  event->accept();
  // A fine-grained wheel sends parts of a step; a step is 120.
  wheelAngle_ += event->angleDelta().y();
  const int steps = wheelAngle_ / 120;
  wheelAngle_ -= steps * 120;
  if (steps != 0) emit zoomWheel(steps, event->position().toPoint());
}

void CanvasGrid::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  // Only the left button selects, as in a string grid.
  if (event->button() != Qt::LeftButton) {
    event->accept();
    return;
  }
  const QModelIndex hit = indexAt(event->position().toPoint());
  if (event->modifiers() & Qt::ControlModifier) {
    event->accept();
    if (hit.isValid()) emit cellPicked(hit.column(), hit.row());
    return;
  }
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  if (shift || !freehand_) {
    event->accept();
    gesture_ = true;
    gestureCell_ = CellAt(event->position().toPoint());
    emit gestureStarted(gestureCell_.col, gestureCell_.row, shift);
    return;
  }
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
  if (gesture_) {
    // The table's own drag would select cells and move the current one.
    event->accept();
    if (!(event->buttons() & Qt::LeftButton)) return;
    const GridCell cell = CellAt(pos);
    if (cell == gestureCell_) return;
    gestureCell_ = cell;
    emit gestureMoved(cell.col, cell.row);
    return;
  }
  dragging_ = dragging_ && (event->buttons() & Qt::LeftButton);
  QTableView::mouseMoveEvent(event);
}

void CanvasGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (gesture_) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    gesture_ = false;
    const GridCell cell = CellAt(event->position().toPoint());
    emit gestureEnded(cell.col, cell.row);
    return;
  }
  QTableView::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && dragging_) {
    dragging_ = false;
    emit strokeEnded();
  }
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

const QImage& CanvasGrid::Glyph(std::uint32_t ch, QSize cell) {
  auto found = glyphs_.find(ch);
  if (found != glyphs_.end()) return *found;
  const qreal ratio = viewport()->devicePixelRatioF();
  QImage glyph(cell * ratio, QImage::Format_ARGB32_Premultiplied);
  glyph.setDevicePixelRatio(ratio);
  glyph.fill(Qt::transparent);
  QPainter painter(&glyph);
  painter.setFont(font());
  painter.setPen(Qt::black);
  painter.drawText(QRect(QPoint(0, 0), cell), Qt::AlignCenter | Qt::TextSingleLine, ShownChar(ch));
  painter.end();
  return *glyphs_.insert(ch, glyph);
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
  // A move to a screen of another pixel ratio draws the glyphs anew.
  const QString key =
      font().key() +
      QString(" %1 %2 %3").arg(pitchX).arg(pitchY).arg(viewport()->devicePixelRatioF());
  if (key != glyphKey_) {
    glyphs_.clear();
    glyphKey_ = key;
  }
  const QModelIndex current = currentIndex();
  const bool showCurrent =
      current.isValid() && selectionModel() && selectionModel()->isSelected(current);
  // The glyphs go in two layers: each cell's ink colour, and the glyphs' coverage that cuts
  // the colour to their shapes; so each character is drawn once, whatever its colours.
  const qreal ratio = viewport()->devicePixelRatioF();
  QImage ink(area.size() * ratio, QImage::Format_ARGB32_Premultiplied);
  ink.setDevicePixelRatio(ratio);
  ink.fill(Qt::transparent);
  QImage shapes(ink.size(), QImage::Format_ARGB32_Premultiplied);
  shapes.setDevicePixelRatio(ratio);
  shapes.fill(Qt::transparent);
  QPainter inkPainter(&ink), shapePainter(&shapes);
  for (int row = firstRow; row <= lastRow; ++row) {
    const int y = row * pitchY - offsetY;
    for (int col = firstCol; col <= lastCol; ++col) {
      const int x = col * pitchX - offsetX;
      const bool selected = showCurrent && row == current.row() && col == current.column();
      const CanvasCell shown =
          preview_.count(CellKey(col, row)) ? previewLook_ : cells->CellAt(col, row);
      const QRect box(QPoint(x, y), cell);
      painter.fillRect(box, selected ? palette().color(QPalette::Highlight)
                                     : QColor::fromRgb(static_cast<QRgb>(shown.bg)));
      if (shown.ch == 0 || shown.ch == ' ') continue;
      const QRect layerBox = box.translated(-area.topLeft());
      inkPainter.fillRect(layerBox, selected ? palette().color(QPalette::HighlightedText)
                                             : QColor::fromRgb(static_cast<QRgb>(shown.fg)));
      shapePainter.drawImage(layerBox.topLeft(), Glyph(shown.ch, cell));
    }
  }
  shapePainter.end();
  inkPainter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
  inkPainter.drawImage(QPoint(0, 0), shapes);
  inkPainter.end();
  painter.drawImage(area.topLeft(), ink);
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
  if (!selection_.empty()) {
    // Dashes over a solid line, so that the outline shows on any colour.
    const QRect outline(
        QPoint(selection_.col * pitchX - offsetX, selection_.row * pitchY - offsetY),
        QPoint((selection_.col + selection_.width) * pitchX - offsetX - 1,
               (selection_.row + selection_.height) * pitchY - offsetY - 1));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(outline);
    QPen dashes(palette().color(QPalette::Highlight), 1, Qt::DashLine);
    painter.setPen(dashes);
    painter.drawRect(outline);
  }
}

}  // namespace tessitype
