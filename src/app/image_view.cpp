#include "app/image_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace tessitype {

namespace {
const RgbImage& EmptyPicture() {
  static const RgbImage empty;
  return empty;
}
}  // namespace

ImageView::ImageView(QWidget* parent) : QAbstractScrollArea(parent) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setCursor(Qt::ArrowCursor);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageView::SetPicture(std::shared_ptr<const RgbImage> picture) {
  picture_ = std::move(picture);
  if (picture_ && !picture_->empty()) {
    wrapped_ = QImage(reinterpret_cast<const uchar*>(picture_->pixels().data()), picture_->width(),
                      picture_->height(), static_cast<qsizetype>(picture_->width()) * 3,
                      QImage::Format_RGB888);
  } else {
    wrapped_ = QImage();
  }
  UpdateScrollBars();
  viewport()->update();
}

const RgbImage& ImageView::Picture() const {
  return picture_ ? *picture_ : EmptyPicture();
}

void ImageView::SetBackground(TColor color) {
  background_ = color;
  viewport()->update();
}

QImage ImageView::ToQImage() const {
  return wrapped_.copy();
}

QRect ImageView::PictureRect() const {
  const QSize view = viewport()->size();
  const QSize size = wrapped_.size();
  const int x = size.width() < view.width() ? (view.width() - size.width()) / 2
                                            : -horizontalScrollBar()->value();
  const int y = size.height() < view.height() ? (view.height() - size.height()) / 2
                                              : -verticalScrollBar()->value();
  return QRect(QPoint(x, y), size);
}

void ImageView::UpdateScrollBars() {
  const QSize view = viewport()->size();
  const QSize size = wrapped_.size();
  horizontalScrollBar()->setRange(0, qMax(0, size.width() - view.width()));
  horizontalScrollBar()->setPageStep(view.width());
  horizontalScrollBar()->setSingleStep(16);
  verticalScrollBar()->setRange(0, qMax(0, size.height() - view.height()));
  verticalScrollBar()->setPageStep(view.height());
  verticalScrollBar()->setSingleStep(16);
}

void ImageView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect dirty = event->rect();
  const Rgb bg = FromTColor(background_);
  painter.fillRect(dirty, QColor(bg.r, bg.g, bg.b));
  if (wrapped_.isNull()) return;
  const QRect target = PictureRect().intersected(dirty);
  if (target.isEmpty()) return;
  const QRect source = target.translated(-PictureRect().topLeft());
  // Only the visible part is converted for the screen.
  painter.drawImage(target.topLeft(), wrapped_.copy(source));
}

void ImageView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

void ImageView::scrollContentsBy(int, int) {
  viewport()->update();
}

}  // namespace tessitype
