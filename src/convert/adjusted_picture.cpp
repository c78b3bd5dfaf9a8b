#include "convert/adjusted_picture.h"

#include <cmath>
#include <utility>

#include "convert/image_ops.h"

namespace tessitype {

void AdjustedPicture::setPicture(RgbImage unadjusted) {
  const int w = unadjusted.width(), h = unadjusted.height();
  setPicture(std::move(unadjusted), w, h);
}

void AdjustedPicture::setPicture(RgbImage reduced, int fullWidth, int fullHeight) {
  transformed(std::move(reduced), RgbImage(), fullWidth, fullHeight);
}

void AdjustedPicture::transformed(RgbImage unadjusted, RgbImage uncovered, int fullWidth,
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
              source.uncovered_.empty() ? RgbImage() : Resample(source.uncovered_, width, height),
              width, height);
}

void AdjustedPicture::rotate(double degrees) {
  int w = 0, h = 0;
  RotatedSize(fullWidth_, fullHeight_, degrees, w, h);
  RgbImage uncovered = uncovered_;
  // Rotate reads outside the picture as white: the mask's new corners come out uncovered.
  if (uncovered.empty() && std::isfinite(degrees) && !IsQuarterTurn(degrees) &&
      !unadjusted_.empty())
    uncovered = RgbImage(unadjusted_.width(), unadjusted_.height(), kBlack);
  if (!uncovered.empty()) uncovered = Rotate(uncovered, degrees);
  transformed(Rotate(unadjusted_, degrees), std::move(uncovered), w, h);
}
void AdjustedPicture::flipHorizontal() {
  transformed(FlipHorizontal(unadjusted_),
              uncovered_.empty() ? RgbImage() : FlipHorizontal(uncovered_), fullWidth_,
              fullHeight_);
}
void AdjustedPicture::flipVertical() {
  transformed(FlipVertical(unadjusted_), uncovered_.empty() ? RgbImage() : FlipVertical(uncovered_),
              fullWidth_, fullHeight_);
}

void AdjustedPicture::update() {
  shown_ = AdjustBrightnessContrastSaturation(unadjusted_, adjustment_.brightness,
                                              adjustment_.contrast, adjustment_.saturation);
  if (uncovered_.empty() || adjustment_ == Adjustment{}) return;
  // The adjustment is affine per pixel, so an edge pixel that was part picture, part white
  // becomes its adjusted picture part plus the white it held: what the adjustment took from
  // white is given back in proportion.
  const Rgb white =
      AdjustBrightnessContrastSaturation(RgbImage(1, 1, kWhite), adjustment_.brightness,
                                         adjustment_.contrast, adjustment_.saturation)
          .at(0, 0);
  const Rgb* u = uncovered_.pixels().data();
  for (Rgb& p : shown_.pixels()) {
    const int part = (u++)->r;
    if (part == 0) continue;
    auto back = [part](uint8_t value, uint8_t whiteValue) {
      const int v = value + ((255 - whiteValue) * part + 127) / 255;
      return static_cast<uint8_t>(v > 255 ? 255 : v);
    };
    p = Rgb{back(p.r, white.r), back(p.g, white.g), back(p.b, white.b)};
  }
}

}  // namespace tessitype
