/*
 * Displays a picture in a scrolling view that fetches only the pixels it paints, whether the
 * picture is held in memory or produced region by region by a ViewPicture. SetPicture wraps an
 * in-memory image in HeldPicture, while SetSource takes any ViewPicture; both end in
 * PictureChanged, which drops the cached reduced image and dense source and resizes the scroll
 * bars. paintEvent places the picture with PictureRect, then takes one of three paths. At 100 % it
 * copies the visible region. Below scale 1 it draws a cached, area-averaged image from Reduced.
 * Above scale 1 it stretches pixels through PaintEnlarged, using a higher-density source from
 * Dense on high-ratio screens when one exists. Every zoom change, from SetZoom, ZoomIn, ZoomOut or
 * Ctrl+wheel, goes through ZoomAround, which keeps the point under an anchor in place and emits
 * ZoomChanged.
 */
#include "app/image_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace tessitype {

namespace {

const RgbImage& EmptyPicture() {
  // A single static empty image, so Picture() can return a reference even when nothing is held.
  static const RgbImage empty;
  return empty;
}

// A picture held in memory, shown a region at a time.
class HeldPicture : public ViewPicture {
 public:
  // The source shares ownership of the image, so the pixels live as long as this source does.
  explicit HeldPicture(std::shared_ptr<const RgbImage> picture) : picture_(std::move(picture)) {}
  QSize Size() const override { return QSize(picture_->width(), picture_->height()); }
  // Copies r.width() pixels from column r.x() of each row of r. There is no bounds check, so r
  // must lie inside the picture.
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
  // The QImage borrows the pixels without copying them. Its stride of width × 3 bytes takes each
  // Rgb as three packed bytes, matching Format_RGB888.
  return QImage(reinterpret_cast<const uchar*>(picture.pixels().data()), picture.width(),
                picture.height(), static_cast<qsizetype>(picture.width()) * 3,
                QImage::Format_RGB888);
}

// The zoom steps next above and below a scale (from a fitted scale too).
int StepAbove(int shown) {
  // Returns the first step larger than the shown scale; for example, a fitted 42 % zooms in to 50.
  // At 800 or above it stays at kMaxZoom.
  for (int step : kZoomSteps)
    if (step > shown) return step;
  return kMaxZoom;
}

int StepBelow(int shown) {
  // Returns the largest step smaller than the shown scale; for example, 42 goes to 33. At 10 or
  // below it stays at kMinZoom.
  for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it)
    if (*it < shown) return *it;
  return kMinZoom;
}

// The device pixels a rectangle of logical ones covers, at `ratio`.
QRect DeviceRect(const QRect& r, double ratio) {
  // The 1e-9 keeps floating-point error from adding a pixel at either edge. For example, x 3 and
  // width 5 at ratio 1.5 give floor(4.5) = 4 and ceil(12) = 12, so the device width is 8.
  const int x0 = static_cast<int>(std::floor(r.x() * ratio + 1e-9));
  const int y0 = static_cast<int>(std::floor(r.y() * ratio + 1e-9));
  const int x1 = static_cast<int>(std::ceil((r.x() + r.width()) * ratio - 1e-9));
  const int y1 = static_cast<int>(std::ceil((r.y() + r.height()) * ratio - 1e-9));
  return QRect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

QImage ToQImage(const RgbImage& picture) {
  if (picture.empty()) return QImage();
  // The copy detaches the result from `picture`'s pixels, so it outlives them.
  return Wrap(picture).copy();
}

ImageView::ImageView(QWidget* parent) : QAbstractScrollArea(parent) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setCursor(Qt::ArrowCursor);
  // paintEvent fills the whole dirty area itself, so Qt need not clear the viewport first.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

int ValidZoom(int setting) {
  // kFitZoom (0) passes through unchanged; anything else is clamped, so 5 becomes 10, 1000 becomes
  // 800 and -3 becomes 10.
  return setting == kFitZoom ? kFitZoom : std::clamp(setting, kMinZoom, kMaxZoom);
}

void ImageView::SetPicture(std::shared_ptr<const RgbImage> picture) {
  // A null or empty picture is stored as null, leaving source_ null as well, so only the
  // background is painted.
  picture_ = picture && !picture->empty() ? std::move(picture) : nullptr;
  source_ = picture_ ? std::make_shared<HeldPicture>(picture_) : nullptr;
  PictureChanged();
}

void ImageView::PictureChanged() {
  // The reduced image and dense source both come from the old picture; denseRatio_ 0 makes Dense
  // ask the new source afresh.
  reduced_ = QImage();
  dense_ = nullptr;
  denseRatio_ = 0;
  UpdateScrollBars();
  viewport()->update();
  // A fitted scale follows the picture's size.
  if (zoom_ == kFitZoom) emit ZoomChanged();
}

const RgbImage& ImageView::Picture() const {
  return picture_ ? *picture_ : EmptyPicture();
}

void ImageView::SetSource(std::shared_ptr<const ViewPicture> source) {
  // picture_ is cleared, so Picture() returns the empty image while a source is shown.
  picture_ = nullptr;
  source_ = std::move(source);
  PictureChanged();
}

void ImageView::SetBackground(TColor color) {
  background_ = color;
  viewport()->update();
}

QSize ImageView::ViewportFor(QSize picture) const {
  const QSize whole = maximumViewportSize();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  // Example: an area of 300×200 with a 15-pixel bar and a picture of 290×250. Down is needed; the
  // vertical bar then leaves 285 across, so across is needed too, and the result is 285×185.
  bool across = picture.width() > whole.width();
  bool down = picture.height() > whole.height();
  // One scroll bar takes room the other side may then lack.
  if (across && !down) down = picture.height() > whole.height() - bar;
  if (down && !across) across = picture.width() > whole.width() - bar;
  return whole - QSize(down ? bar : 0, across ? bar : 0);
}

QRect ImageView::ContentRect() const {
  if (!source_) return QRect();
  const QRect whole(QPoint(0, 0), source_->Size());
  // At 100 % the whole picture is shown, margins included; at any other zoom only its content,
  // clipped to the picture.
  return Scaled() ? source_->Content().intersected(whole) : whole;
}

double ImageView::Scale() const {
  // Fitting uses maximumViewportSize, the room with no scroll bars, because a fitted picture needs
  // none. For example, a room of 400×300 and content of 800×1200 give min(0.5, 0.25) = 0.25, which
  // is then clamped to 0.1 through 8.
  if (zoom_ != kFitZoom) return zoom_ / 100.0;
  const QRect content = ContentRect();
  if (content.isEmpty()) return 1.0;
  const QSize room = maximumViewportSize();
  const double fit = std::min(static_cast<double>(room.width()) / content.width(),
                              static_cast<double>(room.height()) / content.height());
  return std::clamp(fit, kMinZoom / 100.0, kMaxZoom / 100.0);
}

int ImageView::ShownZoom() const {
  return static_cast<int>(std::lround(Scale() * 100));
}

QSize ImageView::PictureSize() const {
  const QRect content = ContentRect();
  if (content.isEmpty()) return QSize(0, 0);
  if (!Scaled()) return content.size();
  // For example, content 801 wide at scale 0.5 gives 400.5, which becomes 400. Each side is at
  // least 1.
  const double scale = Scale();
  // Rounded down, so that a fitted picture never needs a scroll bar.
  return QSize(std::max(1, static_cast<int>(content.width() * scale + 1e-9)),
               std::max(1, static_cast<int>(content.height() * scale + 1e-9)));
}

void ImageView::SetZoom(int setting) {
  ZoomAround(setting, viewport()->rect().center());
}

void ImageView::ZoomIn() {
  SetZoom(StepAbove(ShownZoom()));
}

void ImageView::ZoomOut() {
  SetZoom(StepBelow(ShownZoom()));
}

void ImageView::ZoomAround(int setting, QPoint anchor) {
  // `point` is the anchor's position in unscaled picture pixels; `offset` lets a move between 100
  // % (whole picture) and another zoom (content only) shift it by the content's corner.
  setting = ValidZoom(setting);
  const QRect before = PictureRect();
  const double oldScale = Scaled() ? Scale() : 1.0;
  const QPointF point = QPointF(anchor - before.topLeft()) / oldScale;
  // At 100 % the whole picture shows, margins too; elsewhere its content.
  const QPointF offset = Scaled() ? QPointF(ContentRect().topLeft()) : QPointF();
  // zoom_ must change before UpdateScrollBars, which sizes the ranges from the new scale. The
  // ranges must be set before setValue, which clamps to them.
  zoom_ = setting;
  reduced_ = QImage();
  UpdateScrollBars();
  const QPointF shift = Scaled() ? QPointF(ContentRect().topLeft()) - offset : QPointF();
  const double scale = Scaled() ? Scale() : 1.0;
  const QPointF under = (point - shift) * scale;
  // Example: anchor (100,50) with the picture at (-200,0) and scale 1 gives point (300,50). At 200
  // % that becomes (600,100), so the scroll values are 500 and 50, which put the point back under
  // the anchor. While the picture is smaller than the view, PictureRect centres it and ignores
  // these values.
  horizontalScrollBar()->setValue(static_cast<int>(std::lround(under.x() - anchor.x())));
  verticalScrollBar()->setValue(static_cast<int>(std::lround(under.y() - anchor.y())));
  viewport()->update();
  emit ZoomChanged();
}

const ViewPicture* ImageView::Dense(double ratio) {
  // The result is cached per ratio, including a null from AtRatio, so a source with no extra
  // detail is not asked again until the ratio or the picture changes.
  if (ratio == 1 || !source_) return nullptr;
  if (denseRatio_ != ratio) {
    dense_ = source_->AtRatio(ratio);
    denseRatio_ = ratio;
  }
  return dense_.get();
}

const QImage& ImageView::Reduced(double ratio) {
  const QSize shown = PictureSize();
  const double scale = Scale();
  const ViewPicture* dense = Dense(ratio);
  // Below a device pixel for each of the source's pixels, the source's own pixels suffice.
  const bool fine = ratio != 1 && (dense || scale * ratio <= 1);
  const bool fromDense = dense && scale * ratio > 1;
  const double outRatio = fine ? ratio : 1;
  const ViewPicture& source = fromDense ? *dense : *source_;
  const QRect content = fromDense ? DeviceRect(ContentRect(), ratio) : ContentRect();
  // Never more pixels than are reduced: each takes the mean of at least one.
  const QSize out = (fine ? DeviceRect(QRect(QPoint(0, 0), shown), ratio).size() : shown)
                        .boundedTo(content.size());
  // The cache is kept only while the size and ratio match; zoom, picture and fitted-resize changes
  // clear reduced_ elsewhere.
  if (!reduced_.isNull() && reduced_.size() == out && reduced_.devicePixelRatio() == outRatio)
    return reduced_;
  reduced_ = QImage(out, QImage::Format_RGB888);
  // Each shown pixel is the mean of the pixels it covers: text stays legible when reduced,
  // where sampling would drop strokes. Bounds in integers, so no pixel is counted twice.
  auto bounds = [](int from, int to) {
    // at[i] is the first source pixel of output pixel i. For example, 10 source columns into 4
    // give 0, 2, 5, 7, 10, so the spans are 2, 3, 2 and 3. Because out is no larger than content,
    // every span holds at least one pixel and no count is zero.
    std::vector<int> at(static_cast<size_t>(to) + 1);
    for (int i = 0; i <= to; ++i)
      at[static_cast<size_t>(i)] = static_cast<int>(static_cast<long long>(from) * i / to);
    return at;
  };
  const std::vector<int> xs = bounds(content.width(), out.width());
  const std::vector<int> ys = bounds(content.height(), out.height());
  std::vector<int> column(static_cast<size_t>(content.width()));
  for (int ox = 0; ox < out.width(); ++ox)
    for (int x = xs[static_cast<size_t>(ox)]; x < xs[static_cast<size_t>(ox) + 1]; ++x)
      column[static_cast<size_t>(x)] = ox;
  std::vector<unsigned> sums(static_cast<size_t>(out.width()) * 3);
  // The picture is asked for in bands of rows, so a large art never lies whole in memory.
  constexpr int kBandRows = 64;
  for (int oy = 0; oy < out.height();) {
    // Output rows join a band while their source rows fit in 64. A band always holds at least one
    // output row, even when that row alone spans more than 64 source rows.
    int end = oy + 1;
    while (end < out.height() &&
           ys[static_cast<size_t>(end) + 1] - ys[static_cast<size_t>(oy)] <= kBandRows)
      ++end;
    const int top = ys[static_cast<size_t>(oy)];
    const RgbImage band = source.Region(
        QRect(content.x(), content.y() + top, content.width(), ys[static_cast<size_t>(end)] - top));
    for (; oy < end; ++oy) {
      std::fill(sums.begin(), sums.end(), 0u);
      const int y0 = ys[static_cast<size_t>(oy)], y1 = ys[static_cast<size_t>(oy) + 1];
      for (int y = y0; y < y1; ++y) {
        const Rgb* row = band.row(y - top);
        for (int x = 0; x < content.width(); ++x) {
          unsigned* sum = &sums[static_cast<size_t>(column[static_cast<size_t>(x)]) * 3];
          sum[0] += row[x].r;
          sum[1] += row[x].g;
          sum[2] += row[x].b;
        }
      }
      uchar* line = reduced_.scanLine(oy);
      for (int ox = 0; ox < out.width(); ++ox) {
        const unsigned count = static_cast<unsigned>(
            (y1 - y0) * (xs[static_cast<size_t>(ox) + 1] - xs[static_cast<size_t>(ox)]));
        for (int c = 0; c < 3; ++c)
          line[ox * 3 + c] =
              static_cast<uchar>((sums[static_cast<size_t>(ox) * 3 + c] + count / 2) / count);
      }
    }
  }
  // The ratio lets the painter map the device-sized image onto logical coordinates.
  reduced_.setDevicePixelRatio(outRatio);
  return reduced_;
}

QRect ImageView::PictureRect() const {
  const QSize view = viewport()->size();
  const QSize size = PictureSize();
  // On each axis the picture is centred when smaller than the viewport, and otherwise offset by
  // the scroll bar. For example, a view 400 wide and a picture 300 wide give x = 50.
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
  // The background covers the dirty area first, which the opaque-paint attribute relies on.
  painter.fillRect(dirty, QColor(bg.r, bg.g, bg.b));
  if (!source_) return;
  const QRect whole = PictureRect();
  const QRect target = whole.intersected(dirty);
  if (target.isEmpty()) return;
  const double ratio = viewport()->devicePixelRatioF();
  const ViewPicture* dense = Dense(ratio);
  if (!Scaled()) {
    // At 100 % a dense source is still drawn, at scale 1 with its extra device pixels.
    if (dense) return PaintEnlarged(painter, whole, target, 1.0, *dense, ratio);
    // Only the part on the screen is asked for.
    const RgbImage shown = source_->Region(target.translated(-whole.topLeft()));
    painter.drawImage(target.topLeft(), Wrap(shown));
    return;
  }
  const double scale = Scale();
  if (scale < 1.0) {
    const QImage& reduced = Reduced(ratio);
    const QRect part = target.translated(-whole.topLeft());
    const double k = reduced.devicePixelRatio();
    // When k is above 1 the source rectangle is in device pixels. For example, at k = 2 the part
    // (10,10,50,40) becomes (20,20,100,80).
    if (k == 1) {
      painter.drawImage(target.topLeft(), reduced, part);
    } else {
      painter.drawImage(QRectF(target), reduced,
                        QRectF(part.x() * k, part.y() * k, part.width() * k, part.height() * k));
    }
    return;
  }
  if (dense) return PaintEnlarged(painter, whole, target, scale, *dense, ratio);
  // Without a dense source the picture's own pixels are stretched, at density 1.
  PaintEnlarged(painter, whole, target, scale, *source_, 1.0);
}

void ImageView::PaintEnlarged(QPainter& painter, const QRect& whole, const QRect& target,
                              double scale, const ViewPicture& source, double density) {
  // The source's pixels under the dirty part, each drawn as a square of its share of the scale.
  const QRect content = density == 1 ? ContentRect() : DeviceRect(ContentRect(), density);
  // `step` is viewport pixels for each source pixel. `to` adds 1 because QRect's bottomRight is
  // inclusive. Example: scale 3, density 1, target offsets 10 to 20 give pixels floor(3.33) = 3
  // through ceil(7) = 7, drawn from whole.left + 9; the clip trims the partial edge pixels.
  const double step = scale / density;
  const QPointF from = QPointF(target.topLeft() - whole.topLeft()) / step;
  const QPointF to = QPointF(target.bottomRight() + QPoint(1, 1) - whole.topLeft()) / step;
  const int x0 = std::max(0, static_cast<int>(std::floor(from.x())));
  const int y0 = std::max(0, static_cast<int>(std::floor(from.y())));
  const int x1 = std::min(content.width(), static_cast<int>(std::ceil(to.x())));
  const int y1 = std::min(content.height(), static_cast<int>(std::ceil(to.y())));
  if (x1 <= x0 || y1 <= y0) return;
  const RgbImage shown = source.Region(QRect(content.x() + x0, content.y() + y0, x1 - x0, y1 - y0));
  painter.setClipRect(target);
  painter.drawImage(
      QRectF(whole.left() + x0 * step, whole.top() + y0 * step, (x1 - x0) * step, (y1 - y0) * step),
      Wrap(shown));
}

void ImageView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Only a fitted scale depends on the view's size, so only then are the reduced image and the
  // shown percentage stale.
  if (zoom_ == kFitZoom) reduced_ = QImage();
  UpdateScrollBars();
  if (zoom_ == kFitZoom) emit ZoomChanged();
}

void ImageView::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) return QAbstractScrollArea::wheelEvent(event);
  // Each wheel event moves one zoom step, whatever its size, anchored at the cursor.
  const int turn = event->angleDelta().y();
  if (turn != 0)
    ZoomAround(turn > 0 ? StepAbove(ShownZoom()) : StepBelow(ShownZoom()),
               event->position().toPoint());
  event->accept();
}

void ImageView::scrollContentsBy(int, int) {
  // The whole viewport is repainted instead of its pixels being scrolled, because PictureRect
  // reads the scroll values directly.
  viewport()->update();
}

}  // namespace tessitype
