#include "convert/adjusted_picture.h"

#include <utility>

#include "convert/image_ops.h"

namespace tessitype {

void AdjustedPicture::setPicture(RgbImage unadjusted) {
  unadjusted_ = std::move(unadjusted);
  update();
}

void AdjustedPicture::setAdjustment(Adjustment adjustment) {
  adjustment_ = adjustment;
  update();
}

void AdjustedPicture::resampleFrom(const AdjustedPicture& source, int width) {
  setPicture(Resample(source.unadjusted_, width));
}

void AdjustedPicture::rotate(double degrees) { setPicture(Rotate(unadjusted_, degrees)); }
void AdjustedPicture::flipHorizontal() { setPicture(FlipHorizontal(unadjusted_)); }
void AdjustedPicture::flipVertical() { setPicture(FlipVertical(unadjusted_)); }

void AdjustedPicture::update() {
  shown_ = AdjustBrightnessContrastSaturation(unadjusted_, adjustment_.brightness,
                                              adjustment_.contrast, adjustment_.saturation);
}

}  // namespace tessitype
