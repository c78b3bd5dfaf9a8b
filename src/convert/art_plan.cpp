#include "convert/art_plan.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/error.h"
#include "convert/image_ops.h"

namespace tessitype {

void CheckWorkingSize(int sourceWidth, int sourceHeight, int width, int maxWidth) {
  if (width > maxWidth)
    throw Error::OverLimit(ErrorKind::kArtTooWide,
                           {std::to_string(width), std::to_string(maxWidth)},
                           static_cast<unsigned long long>(maxWidth));
  const int height = ResampledHeight(sourceWidth, sourceHeight, width);
  if (height > kMaxArtRows)
    throw Error::OverLimit(
        ErrorKind::kArtTooTall,
        {std::to_string(height), std::to_string(width), std::to_string(kMaxArtRows)}, kMaxArtRows);
}

int WidestFittingWidth(int sourceWidth, int sourceHeight, int width) {
  if (sourceHeight <= 0) return width;
  // height = sourceHeight × w div sourceWidth stays within the limit while
  // w < (kMaxArtRows + 1) × sourceWidth / sourceHeight.
  const long long widest =
      ((static_cast<long long>(kMaxArtRows) + 1) * sourceWidth - 1) / sourceHeight;
  return static_cast<int>(std::min<long long>(width, widest));
}

int DefaultArtWidth(int pictureWidth, int pictureHeight, int narrowest) {
  const int width = std::clamp(pictureWidth, kMinArtWidth, kMaxWindowArtWidth);
  return std::max(WidestFittingWidth(pictureWidth, pictureHeight, width), narrowest);
}

int WorkingColumns(int artWidth) {
  return std::max(artWidth, kMaxWindowArtWidth);
}

int WorkingCopyDetail(int columns) {
  return kWorkingDetail * std::max(columns, 1);
}

bool ReadsWhole(int pictureWidth, int detail) {
  return detail <= 0 || pictureWidth < 2 * detail;
}

void CheckRotatedPicture(int width, int height, double degrees) {
  int w = 0, h = 0;
  RotatedSize(width, height, degrees, w, h);
  if (static_cast<long long>(w) * h > kMaxPicturePixels)
    throw Error::OverLimit(ErrorKind::kTurnedPictureTooLarge,
                           {std::to_string(w), std::to_string(h)}, kMaxPicturePixels);
}

void CheckRotatedArt(int width, int height, double degrees, int maxWidth) {
  int w = 0, h = 0;
  RotatedSize(width, height, degrees, w, h);
  if (w > maxWidth)
    throw Error::OverLimit(ErrorKind::kTurnedArtTooWide,
                           {std::to_string(w), std::to_string(maxWidth)},
                           static_cast<unsigned long long>(maxWidth));
  if (h > kMaxArtRows)
    throw Error::OverLimit(ErrorKind::kTurnedArtTooTall,
                           {std::to_string(h), std::to_string(kMaxArtRows)}, kMaxArtRows);
}

RotationPlan PlanRotation(int copyWidth, int copyHeight, int fullWidth, int fullHeight,
                          double degrees, const CopyLimits& limits) {
  CheckRotatedPicture(fullWidth, fullHeight, degrees);
  RotationPlan plan;
  plan.degrees = degrees;
  RotatedSize(fullWidth, fullHeight, degrees, plan.fullWidth, plan.fullHeight);
  plan.sourceWidth = copyWidth;
  plan.sourceHeight = copyHeight;
  RotatedSize(copyWidth, copyHeight, degrees, plan.width, plan.height);
  auto tooTall = [&](int h) { return limits.rows > 0 && h > limits.rows; };
  if (copyWidth <= 0 || copyHeight <= 0 || (plan.width <= limits.widest && !tooTall(plan.height)))
    return plan;
  // The widest reduced copy (its height from the picture's own size, as every resample of
  // it takes) whose turn fits; the turned size grows with the width, so halving finds it.
  auto turned = [&](int w, int& tw, int& th) {
    RotatedSize(w, ResampledHeight(fullWidth, fullHeight, w), degrees, tw, th);
  };
  auto fits = [&](int w) {
    int tw = 0, th = 0;
    turned(w, tw, th);
    return tw <= limits.fitWidth && !tooTall(th);
  };
  if (!fits(1)) {
    int tw = 0, th = 0;
    turned(1, tw, th);
    throw Error::OverLimit(ErrorKind::kTurnedArtTooTall,
                           {std::to_string(th), std::to_string(kMaxArtRows)}, kMaxArtRows);
  }
  int lo = 1, hi = std::min(copyWidth, limits.fitWidth);
  while (lo < hi) {
    const int mid = lo + (hi - lo + 1) / 2;
    if (fits(mid))
      lo = mid;
    else
      hi = mid - 1;
  }
  plan.sourceWidth = lo;
  plan.sourceHeight = ResampledHeight(fullWidth, fullHeight, lo);
  turned(lo, plan.width, plan.height);
  return plan;
}

}  // namespace tessitype
