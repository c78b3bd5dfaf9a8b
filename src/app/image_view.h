#pragma once
// An image view: shows one picture centred on a background colour, with scroll bars when the
// picture is larger than the view. Only the visible part is asked for: a picture that is
// painted on demand (the art) costs what the view shows, not what the whole picture holds.
//
// The view zooms (Ctrl+wheel here; the page gives the keys): at 100 % the whole picture shows
// at its own size, as it always did; at any other zoom, or fitted to the view, its content
// (ViewPicture::Content, the art without the view's margins) is scaled. Only what is shown
// scales: the picture itself is unchanged.
//
// On a screen with more device pixels than logical ones (a device pixel ratio above 1), a
// picture that can be drawn at that density (the art: its glyphs rasterised afresh) is shown
// with a device pixel for each of its own; one that cannot (a photo) has its pixels enlarged.
// A reduced view has a device pixel for each of its own where the picture has the detail.

#include <QAbstractScrollArea>
#include <QImage>
#include <memory>

#include "convert/rgb_image.h"

class QPainter;

namespace tessitype {

// What a view shows: a picture of some size whose pixels are given a rectangle at a time.
class ViewPicture {
 public:
  virtual ~ViewPicture() = default;
  virtual QSize Size() const = 0;
  // The pixels of `region`, which lies inside the picture.
  virtual RgbImage Region(const QRect& region) const = 0;
  // The part that holds the picture proper, what a zoom scales; the whole picture by default.
  virtual QRect Content() const { return QRect(QPoint(0, 0), Size()); }
  // The same picture drawn with `ratio` times the pixels each way (its Size and Content are
  // this one's times `ratio`, rounded up), for a screen with `ratio` device pixels to each
  // pixel; null when the picture holds no more detail than its pixels (the default).
  virtual std::shared_ptr<const ViewPicture> AtRatio(double) const { return nullptr; }
};

// The zoom steps Ctrl+plus and Ctrl+minus go through, in percent.
inline constexpr int kZoomSteps[] = {10,  25,  33,  50,  67,  75,  100,
                                     125, 150, 200, 300, 400, 600, 800};
inline constexpr int kMinZoom = 10, kMaxZoom = 800;
// The zoom setting that fits the content to the view.
inline constexpr int kFitZoom = 0;
// A zoom setting as read from a file: kFitZoom, or a percentage brought within the limits.
int ValidZoom(int setting);

// A picture as a QImage (a copy).
QImage ToQImage(const RgbImage& picture);

class ImageView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit ImageView(QWidget* parent = nullptr);

  // Shows a picture held in memory (nullptr or an empty picture shows the background only).
  void SetPicture(std::shared_ptr<const RgbImage> picture);
  // The picture SetPicture gave (empty when none, or when a source is shown).
  const RgbImage& Picture() const;
  // Shows a picture painted on demand.
  void SetSource(std::shared_ptr<const ViewPicture> source);
  // The colour around the picture.
  void SetBackground(TColor color);
  TColor Background() const { return background_; }
  // The size the viewport has while showing a picture of `picture`'s size: the whole area,
  // less a scroll bar's breadth on each side that needs one.
  QSize ViewportFor(QSize picture) const;

  // The zoom: a percentage, or kFitZoom. Kept across pictures.
  void SetZoom(int setting);
  int ZoomSetting() const { return zoom_; }
  // The scale shown, in percent (what fitting came to, when fitted).
  int ShownZoom() const;
  void ZoomIn();
  void ZoomOut();
  // Where the picture lies in viewport coordinates, at the scale shown.
  QRect PictureRect() const;

 signals:
  void ZoomChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void UpdateScrollBars();
  void PictureChanged();
  bool Scaled() const { return zoom_ != 100; }
  double Scale() const;
  QRect ContentRect() const;  // the part of the picture shown
  QSize PictureSize() const;  // the shown part's size at the scale shown
  // Zooms to `setting`, keeping the picture's point under `anchor` (viewport) in place.
  void ZoomAround(int setting, QPoint anchor);
  // The content reduced to the scale shown (below 100 %), made once for each picture, scale and
  // device pixel ratio: at `ratio` times its size (a device pixel each) where the source has
  // that detail or the reduction leaves at least as many pixels as it takes.
  const QImage& Reduced(double ratio);
  // source_ at `ratio` (null at 1, or where it has no more detail), made once for each ratio.
  const ViewPicture* Dense(double ratio);
  // Paints the content's pixels under `target` (viewport), the picture's content lying at
  // `whole` and shown at `scale`, from `source`, which holds `density` pixels for each
  // pixel of source_.
  void PaintEnlarged(QPainter& painter, const QRect& whole, const QRect& target, double scale,
                     const ViewPicture& source, double density);

  std::shared_ptr<const RgbImage> picture_;
  std::shared_ptr<const ViewPicture> source_;
  std::shared_ptr<const ViewPicture> dense_;
  double denseRatio_ = 0;  // the ratio dense_ was asked for; 0: not yet
  TColor background_ = 0xFFFFFF;
  int zoom_ = 100;
  QImage reduced_;
};

}  // namespace tessitype
