#include "app/canvas_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "editor/canvas.h"

namespace tessitype {

int GridPitch(int entered) {
  const int shown = ShownCellSize(entered);
  return (shown > kMaxShownCellPixels ? kMaxShownCellPixels : shown) + 1;
}

namespace {

// Paints a cell as fill and one character: the style's full item painting costs several
// times more, and a canvas of small cells shows tens of thousands of them.
class CellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
    const QVariant text = index.data(Qt::DisplayRole);
    if (!text.isValid()) return;
    painter->setFont(option.font);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(option.rect, Qt::AlignCenter | Qt::TextSingleLine, text.toString());
  }
};

}  // namespace

CanvasGrid::CanvasGrid(QWidget* parent) : QTableView(parent) {
  setItemDelegate(new CellDelegate(this));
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

}  // namespace tessitype
