#pragma once
// A picture as the window keeps it (the preview and the working image): the unadjusted
// picture, to which rotations, flips and resamples apply, and the picture shown, which is the
// unadjusted one with the current brightness, contrast and saturation. Every adjustment starts
// again from the unadjusted picture, so adjustments replace each other and never add up, and
// a slider moved after a rotation keeps the rotation.
//
// A free rotation uncovers corners; they stay white whatever the adjustment, so the picture
// keeps, beside the unadjusted pixels, how much of each one is uncovered corner.
//
// The picture may be a reduced copy of a larger one: it then keeps the size the picture has at
// full resolution through rotations and flips, and a resample takes its height from that size,
// so that the art has the same rows as from the full picture. A rotation is planned before it
// is made (PlanRotation): within the limits given, a turn that would make the copy too large
// is made from a reduced copy, and one that would pass the picture limit at full size is
// refused before any work.

#include "base/export.h"
#include "convert/art_plan.h"
#include "convert/image_ops.h"
#include "convert/rgb_image.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

struct Adjustment {
  int brightness = 0;  // -100..512
  int contrast = 0;    // -100..100
  int saturation = 0;  // -100..100
  friend bool operator==(Adjustment a, Adjustment b) {
    return a.brightness == b.brightness && a.contrast == b.contrast && a.saturation == b.saturation;
  }
};

class AdjustedPicture {
 public:
  // A new unadjusted picture; the current adjustment applies to it.
  void setPicture(RgbImage unadjusted);
  // A reduced copy of a picture of fullWidth × fullHeight pixels.
  void setPicture(RgbImage reduced, int fullWidth, int fullHeight);
  // Replaces the adjustment; the shown picture is made again from the unadjusted one.
  void setAdjustment(Adjustment adjustment);
  // The unadjusted picture of `source` resampled to `width` (the aspect ratio of its full
  // size kept).
  void resampleFrom(const AdjustedPicture& source, int width);
  // Turns by `degrees` (positive = counter-clockwise on screen) within `limits`. Throws Error
  // naming the limit, before any work and with nothing changed, as PlanRotation does.
  void rotate(double degrees, const CopyLimits& limits = kAnyCopy);
  // What rotate(degrees, limits) would do, as sizes; throws as it does.
  RotationPlan planRotation(double degrees, const CopyLimits& limits) const;
  // Makes a turn planned by planRotation on this picture.
  void rotate(const RotationPlan& plan);
  void flipHorizontal();
  void flipVertical();

  const RgbImage& unadjusted() const { return unadjusted_; }
  // What is shown and converted: the unadjusted picture itself when no adjustment is set.
  const RgbImage& picture() const { return adjustment_ == Adjustment{} ? unadjusted_ : shown_; }
  Adjustment adjustment() const { return adjustment_; }
  int width() const { return picture().width(); }
  int height() const { return picture().height(); }
  // The size at full resolution (the picture's own size unless it is a reduced copy).
  int fullWidth() const { return fullWidth_; }
  int fullHeight() const { return fullHeight_; }

 private:
  void update();
  // Replaces the unadjusted picture, keeping the uncovered corners (already transformed).
  void transformed(RgbImage unadjusted, GreyImage uncovered, int fullWidth, int fullHeight);

  RgbImage unadjusted_;
  // A byte a pixel: 0 where the picture covers a pixel, 255 in an uncovered corner, between on
  // the edges. Empty when nothing is uncovered.
  GreyImage uncovered_;
  RgbImage shown_;  // empty when no adjustment is set
  Adjustment adjustment_;
  int fullWidth_ = 0, fullHeight_ = 0;
};

}  // namespace tessitype
TESSITYPE_EXPORT_END
