#pragma once
// The art's size, planned before any picture is made: the widths the window and the command
// line allow, the row and picture limits, the width a picture gets when none is asked, the copy
// a picture is worked from, and what a rotation makes (refused or fitted before it is made).
// Both front ends take every size from here, so that they make the same art.

#include "base/export.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

// Art widths in cells: the window's size slider runs kMinArtWidth..kMaxWindowArtWidth, the
// command line's -w 1..kMaxCommandLineArtWidth.
constexpr int kMinArtWidth = 10;
constexpr int kMaxWindowArtWidth = 300;
constexpr int kMaxCommandLineArtWidth = 4096;
// Rows of cells an art may have.
constexpr int kMaxArtRows = 16384;
// Pictures larger than this many pixels are refused, whether read or made by a rotation.
constexpr long long kMaxPicturePixels = 100'000'000;
// Pixels of a picture kept per art column: resampling to any width up to the columns a copy
// was made for then looks the same as from the full picture.
constexpr int kWorkingDetail = 3;

// Throws Error naming the limit when a sourceWidth × sourceHeight picture resampled to
// `width` would be wider than `maxWidth` or taller than kMaxArtRows. Call before resampling.
void CheckWorkingSize(int sourceWidth, int sourceHeight, int width, int maxWidth);

// The largest width up to `width` whose resampled height stays within kMaxArtRows; 0 when
// even width 1 is too tall.
int WidestFittingWidth(int sourceWidth, int sourceHeight, int width);

// The width art of a pictureWidth × pictureHeight picture gets when none is asked: its own
// width within kMinArtWidth..kMaxWindowArtWidth, narrowed so that its rows stay within
// kMaxArtRows, but never below `narrowest` (cells).
int DefaultArtWidth(int pictureWidth, int pictureHeight, int narrowest);

// The columns a picture's working copy is read for when art `artWidth` cells wide is asked:
// never fewer than the window's widest art, so that both front ends resample every width up
// to kMaxWindowArtWidth from the same copy and give the same bytes.
int WorkingColumns(int artWidth);

// The pixels a row of a picture's working copy read for `columns` keeps: kWorkingDetail a
// column.
int WorkingCopyDetail(int columns);

// Whether a picture `pictureWidth` pixels wide is read whole for a copy of `detail` pixels a
// row (WorkingCopyDetail): below twice that. A wider one comes reduced, still at least
// `detail` pixels wide. Every reader and the window's check of its copies go by this.
bool ReadsWhole(int pictureWidth, int detail);

// Throws Error with limit kMaxPicturePixels when a width × height picture turned by `degrees`
// would be larger than that. Sizes only: nothing is made.
void CheckRotatedPicture(int width, int height, double degrees);

// Throws Error naming the limit when art `width` × `height` cells turned by `degrees` would be
// wider than `maxWidth` or taller than kMaxArtRows: the command line's check of -w after
// --rotate.
void CheckRotatedArt(int width, int height, double degrees, int maxWidth);

// What a turned copy of a picture may be: a turn that would make it wider than `widest` pixels
// (or taller than `rows`, when above 0) is made from a copy reduced first, so that it comes
// out at most `fitWidth` wide (and `rows` tall).
struct CopyLimits {
  int widest;
  int fitWidth;
  int rows;
};
// No limit but the picture limit.
constexpr CopyLimits kAnyCopy{1 << 30, 1 << 30, 0};
// The window's preview: about kWorkingDetail pixels a column of its widest art, as a picture is
// read (a copy more than twice that wide is reduced).
constexpr CopyLimits kPreviewCopy{2 * kWorkingDetail * kMaxWindowArtWidth,
                                  kWorkingDetail* kMaxWindowArtWidth, 0};
// A copy at the art's size, fitted within `columns` cells and kMaxArtRows rows.
constexpr CopyLimits ArtCopy(int columns) {
  return {columns, columns, kMaxArtRows};
}

// A turn of a copy (copyWidth × copyHeight pixels) of a picture whose own size is
// fullWidth × fullHeight: the copy is resampled to sourceWidth × sourceHeight first when that
// differs from its size, then turned to width × height; the picture's own size becomes
// fullWidth × fullHeight.
struct RotationPlan {
  double degrees = 0;
  int sourceWidth = 0, sourceHeight = 0;
  int width = 0, height = 0;
  int fullWidth = 0, fullHeight = 0;
};

// Plans a turn by `degrees` (positive counter-clockwise on screen) within `limits`. Throws
// Error before any work: with limit kMaxPicturePixels when the picture at its own size would
// pass it (CheckRotatedPicture), with limit kMaxArtRows when no reduced copy fits the rows.
RotationPlan PlanRotation(int copyWidth, int copyHeight, int fullWidth, int fullHeight,
                          double degrees, const CopyLimits& limits);

}  // namespace tessitype
TESSITYPE_EXPORT_END
