#pragma once
// An image view: shows one picture centred on a background colour, with scroll bars when the
// picture is larger than the view. Only the visible part is asked for: a picture that is
// painted on demand (the art) costs what the view shows, not what the whole picture holds.

#include <QAbstractScrollArea>
#include <QImage>
#include <memory>

#include "convert/rgb_image.h"

namespace tessitype {

// What a view shows: a picture of some size whose pixels are given a rectangle at a time.
class ViewPicture {
 public:
  virtual ~ViewPicture() = default;
  virtual QSize Size() const = 0;
  // The pixels of `region`, which lies inside the picture.
  virtual RgbImage Region(const QRect& region) const = 0;
};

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

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void UpdateScrollBars();
  QSize PictureSize() const;
  QRect PictureRect() const;  // where the picture lies in viewport coordinates

  std::shared_ptr<const RgbImage> picture_;
  std::shared_ptr<const ViewPicture> source_;
  TColor background_ = 0xFFFFFF;
};

}  // namespace tessitype
