#include "convert/adjusted_picture.h"

#include <utility>

#include "convert/image_ops.h"

namespace tessitype {

void AdjustedPicture::setPicture(RgbImage unadjusted) {
  const int w = unadjusted.width(), h = unadjusted.height();
  setPicture(std::move(unadjusted), w, h);
}

void AdjustedPicture::setPicture(RgbImage reduced, int fullWidth, int fullHeight) {
  unadjusted_ = std::move(reduced);
  fullWidth_ = fullWidth;
  fullHeight_ = fullHeight;
  update();
}

void AdjustedPicture::setAdjustment(Adjustment adjustment) {
  adjustment_ = adjustment;
  update();
}

void AdjustedPicture::resampleFrom(const AdjustedPicture& source, int width) {
  if (source.unadjusted_.empty() || width < 1) return setPicture(RgbImage());
  const int height = ResampledHeight(source.fullWidth_, source.fullHeight_, width);
  setPicture(Resample(source.unadjusted_, width, height));
}

void AdjustedPicture::rotate(double degrees) {
  int w = 0, h = 0;
  RotatedSize(fullWidth_, fullHeight_, degrees, w, h);
  setPicture(Rotate(unadjusted_, degrees), w, h);
}
void AdjustedPicture::flipHorizontal() {
  setPicture(FlipHorizontal(unadjusted_), fullWidth_, fullHeight_);
}
void AdjustedPicture::flipVertical() {
  setPicture(FlipVertical(unadjusted_), fullWidth_, fullHeight_);
}

void AdjustedPicture::update() {
  shown_ = AdjustBrightnessContrastSaturation(unadjusted_, adjustment_.brightness,
                                              adjustment_.contrast, adjustment_.saturation);
}

}  // namespace tessitype
