#include "convert/adjusted_picture.h"

#include <cmath>
#include <utility>
#include <vector>

namespace tessitype {

void AdjustedPicture::setPicture(RgbImage unadjusted) {
  const int w = unadjusted.width(), h = unadjusted.height();
  setPicture(std::move(unadjusted), w, h);
}

void AdjustedPicture::setPicture(RgbImage reduced, int fullWidth, int fullHeight) {
  transformed(std::move(reduced), GreyImage(), fullWidth, fullHeight);
}

void AdjustedPicture::transformed(RgbImage unadjusted, GreyImage uncovered, int fullWidth,
                                  int fullHeight) {
  unadjusted_ = std::move(unadjusted);
  uncovered_ = std::move(uncovered);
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
  transformed(Resample(source.unadjusted_, width, height),
              Resample(source.uncovered_, width, height), width, height);
}

RotationPlan AdjustedPicture::planRotation(double degrees, const CopyLimits& limits) const {
  return PlanRotation(unadjusted_.width(), unadjusted_.height(), fullWidth_, fullHeight_, degrees,
                      limits);
}

void AdjustedPicture::rotate(double degrees, const CopyLimits& limits) {
  rotate(planRotation(degrees, limits));
}

void AdjustedPicture::rotate(const RotationPlan& plan) {
  // A copy that would turn out too large is reduced first: nothing larger is ever made.
  const bool reduce =
      plan.sourceWidth != unadjusted_.width() || plan.sourceHeight != unadjusted_.height();
  const RgbImage reduced =
      reduce ? Resample(unadjusted_, plan.sourceWidth, plan.sourceHeight) : RgbImage();
  const RgbImage& source = reduce ? reduced : unadjusted_;
  GreyImage uncovered =
      reduce ? Resample(uncovered_, plan.sourceWidth, plan.sourceHeight) : uncovered_;
  // Rotate reads outside the picture as white: the mask's new corners come out uncovered.
  if (uncovered.empty() && std::isfinite(plan.degrees) && !IsQuarterTurn(plan.degrees) &&
      !source.empty())
    uncovered = GreyImage{source.width(), source.height(),
                          std::vector<uint8_t>(static_cast<size_t>(source.width()) *
                                               static_cast<size_t>(source.height()))};
  uncovered = Rotate(uncovered, plan.degrees, 255);
  transformed(Rotate(source, plan.degrees), std::move(uncovered), plan.fullWidth, plan.fullHeight);
}

void AdjustedPicture::flipHorizontal() {
  transformed(FlipHorizontal(unadjusted_), FlipHorizontal(uncovered_), fullWidth_, fullHeight_);
}
void AdjustedPicture::flipVertical() {
  transformed(FlipVertical(unadjusted_), FlipVertical(uncovered_), fullWidth_, fullHeight_);
}

void AdjustedPicture::update() {
  // Without an adjustment the picture is shown as it is, not copied.
  if (adjustment_ == Adjustment{}) {
    shown_ = RgbImage();
    return;
  }
  shown_ = AdjustBrightnessContrastSaturation(unadjusted_, adjustment_.brightness,
                                              adjustment_.contrast, adjustment_.saturation);
  if (uncovered_.empty()) return;
  // The adjustment is affine per pixel, so an edge pixel that was part picture, part white
  // becomes its adjusted picture part plus the white it held: what the adjustment took from
  // white is given back in proportion.
  const Rgb white =
      AdjustBrightnessContrastSaturation(RgbImage(1, 1, kWhite), adjustment_.brightness,
                                         adjustment_.contrast, adjustment_.saturation)
          .at(0, 0);
  const uint8_t* u = uncovered_.bytes.data();
  for (Rgb& p : shown_.pixels()) {
    const int part = *u++;
    if (part == 0) continue;
    auto back = [part](uint8_t value, uint8_t whiteValue) {
      const int v = value + ((255 - whiteValue) * part + 127) / 255;
      return static_cast<uint8_t>(v > 255 ? 255 : v);
    };
    p = Rgb{back(p.r, white.r), back(p.g, white.g), back(p.b, white.b)};
  }
}

}  // namespace tessitype
