#include "app/image_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <cstring>

namespace tessitype {

namespace {

const RgbImage& EmptyPicture() {
  static const RgbImage empty;
  return empty;
}

// A picture held in memory, shown a region at a time.
class HeldPicture : public ViewPicture {
 public:
  explicit HeldPicture(std::shared_ptr<const RgbImage> picture) : picture_(std::move(picture)) {}
  QSize Size() const override { return QSize(picture_->width(), picture_->height()); }
  RgbImage Region(const QRect& r) const override {
    RgbImage out(r.width(), r.height(), RgbImage::Unfilled{});
    for (int y = 0; y < r.height(); ++y)
      std::memcpy(static_cast<void*>(out.row(y)), picture_->row(r.y() + y) + r.x(),
                  static_cast<size_t>(r.width()) * sizeof(Rgb));
    return out;
  }

 private:
  std::shared_ptr<const RgbImage> picture_;
};

// `picture` as a QImage sharing its pixels, for as long as the picture lives.
QImage Wrap(const RgbImage& picture) {
  return QImage(reinterpret_cast<const uchar*>(picture.pixels().data()), picture.width(),
                picture.height(), static_cast<qsizetype>(picture.width()) * 3,
                QImage::Format_RGB888);
}

}  // namespace

QImage ToQImage(const RgbImage& picture) {
  if (picture.empty()) return QImage();
  return Wrap(picture).copy();
}

ImageView::ImageView(QWidget* parent) : QAbstractScrollArea(parent) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setCursor(Qt::ArrowCursor);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageView::SetPicture(std::shared_ptr<const RgbImage> picture) {
  picture_ = picture && !picture->empty() ? std::move(picture) : nullptr;
  source_ = picture_ ? std::make_shared<HeldPicture>(picture_) : nullptr;
  UpdateScrollBars();
  viewport()->update();
}

const RgbImage& ImageView::Picture() const {
  return picture_ ? *picture_ : EmptyPicture();
}

void ImageView::SetSource(std::shared_ptr<const ViewPicture> source) {
  picture_ = nullptr;
  source_ = std::move(source);
  UpdateScrollBars();
  viewport()->update();
}

void ImageView::SetBackground(TColor color) {
  background_ = color;
  viewport()->update();
}

QSize ImageView::ViewportFor(QSize picture) const {
  const QSize whole = maximumViewportSize();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  bool across = picture.width() > whole.width();
  bool down = picture.height() > whole.height();
  // One scroll bar takes room the other side may then lack.
  if (across && !down) down = picture.height() > whole.height() - bar;
  if (down && !across) across = picture.width() > whole.width() - bar;
  return whole - QSize(down ? bar : 0, across ? bar : 0);
}

QSize ImageView::PictureSize() const {
  return source_ ? source_->Size() : QSize(0, 0);
}

QRect ImageView::PictureRect() const {
  const QSize view = viewport()->size();
  const QSize size = PictureSize();
  const int x = size.width() < view.width() ? (view.width() - size.width()) / 2
                                            : -horizontalScrollBar()->value();
  const int y = size.height() < view.height() ? (view.height() - size.height()) / 2
                                              : -verticalScrollBar()->value();
  return QRect(QPoint(x, y), size);
}

void ImageView::UpdateScrollBars() {
  // The room the picture leaves, not the room the scroll bars of the one before left: a
  // picture that fits the whole area shows no scroll bars.
  const QSize size = PictureSize();
  const QSize view = ViewportFor(size);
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
  if (!source_) return;
  const QRect whole = PictureRect();
  const QRect target = whole.intersected(dirty);
  if (target.isEmpty()) return;
  // Only the part on the screen is asked for.
  const RgbImage shown = source_->Region(target.translated(-whole.topLeft()));
  painter.drawImage(target.topLeft(), Wrap(shown));
}

void ImageView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

void ImageView::scrollContentsBy(int, int) {
  viewport()->update();
}

}  // namespace tessitype
