#pragma once
// An image view: shows one picture centred on a background colour, with scroll bars when the
// picture is larger than the view. The picture is shared, not copied, so that a large art
// picture reaches the screen without a conversion; only the visible part is painted.

#include <QAbstractScrollArea>
#include <memory>

#include "convert/rgb_image.h"

namespace tessitype {

class ImageView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit ImageView(QWidget* parent = nullptr);

  // Replaces the picture (nullptr or an empty picture shows the background only).
  void SetPicture(std::shared_ptr<const RgbImage> picture);
  const RgbImage& Picture() const;
  // The colour around the picture.
  void SetBackground(TColor color);
  TColor Background() const { return background_; }
  // The picture as a QImage (a copy; for printing and saving).
  QImage ToQImage() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void UpdateScrollBars();
  QRect PictureRect() const;  // where the picture lies in viewport coordinates

  std::shared_ptr<const RgbImage> picture_;
  QImage wrapped_;  // shares picture_'s pixels
  TColor background_ = 0xFFFFFF;
};

}  // namespace tessitype
