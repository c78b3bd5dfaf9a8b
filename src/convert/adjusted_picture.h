#pragma once
// A picture as the window keeps it (the preview and the working image): the unadjusted
// picture, to which rotations, flips and resamples apply, and the picture shown, which is the
// unadjusted one with the current brightness, contrast and saturation. Every adjustment starts
// again from the unadjusted picture, so adjustments replace each other and never add up, and
// a slider moved after a rotation keeps the rotation.

#include "convert/rgb_image.h"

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
  // Replaces the adjustment; the shown picture is made again from the unadjusted one.
  void setAdjustment(Adjustment adjustment);
  // The unadjusted picture of `source` resampled to `width` (aspect ratio kept).
  void resampleFrom(const AdjustedPicture& source, int width);
  void rotate(double degrees);  // positive = counter-clockwise on screen
  void flipHorizontal();
  void flipVertical();

  const RgbImage& unadjusted() const { return unadjusted_; }
  const RgbImage& picture() const { return shown_; }  // what is shown and converted
  Adjustment adjustment() const { return adjustment_; }
  int width() const { return shown_.width(); }
  int height() const { return shown_.height(); }

 private:
  void update();

  RgbImage unadjusted_;
  RgbImage shown_;
  Adjustment adjustment_;
};

}  // namespace tessitype
