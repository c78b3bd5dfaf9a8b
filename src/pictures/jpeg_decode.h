#pragma once
// JPEG pictures decoded at a fraction of their size in the DCT domain: a large photo then costs
// a fraction of a full decode, and no full-size copy is ever made.

#include <string>
#include <string_view>

#include "base/safe_file.h"
#include "convert/rgb_image.h"

namespace tessitype {

// What a JPEG's markers say before its data: the frame's components and stored size, the
// EXIF orientation (of the first APP1 segment that holds EXIF before the first scan, as the
// decoder reads it), and whether the file ends with its end-of-image marker (some writers pad
// after it). All 0 and false when no frame header is found.
struct JpegHeader {
  int components = 0;
  int width = 0, height = 0;
  int orientation = 1;
  bool whole = false;
  // The size of the picture upright: orientations 5 to 8 swap the sides.
  int uprightWidth() const;
  int uprightHeight() const;
};
JpegHeader ReadJpegHeader(std::string_view bytes);
// Scans a JPEG may have: a few are usual, a few dozen rare (libjpeg-turbo's own tools and
// fuzzers stop at 500).
constexpr int kMaxJpegScans = 500;
// The blocks the decoder may pass over, summed over the scans, for each byte of the file. The
// first scan costs at least a bit a block, so a file of 16 scans (more than encoders write)
// needs at most 8 × 16; the flattest picture ImageMagick writes needs 16, a photo about 1. A
// file of empty scans over a large frame needs thousands. Small files get the floor (about a
// tenth of a second of work).
constexpr unsigned long long kJpegWorkPerByte = 128;
constexpr unsigned long long kJpegWorkFloor = 1ULL << 24;
unsigned long long JpegWorkBudget(long long fileBytes);
// Why a JPEG's scans are refused, from its bytes, for a reader without a progress monitor: ""
// when they are not.
std::string JpegScanRefusal(std::string_view bytes);

// Whether a JPEG ending in `tail` (its last bytes) ends with its end-of-image marker.
bool JpegEndsWhole(std::string_view tail);

// Decodes a JPEG of 1 (grey) or 3 (colour) components at 1/`denominator` of its size
// (denominator 1, 2, 4 or 8), each side rounded up, and turns it upright by its EXIF
// orientation, which goes into `orientation` when given; its size is checked upright. Throws
// Error("Cannot open the picture "path": reason") for data it cannot decode, a cut-off or damaged
// picture included (any corrupt-data warning), for more than kMaxJpegScans scans, and for scans
// whose work passes JpegWorkBudget.
RgbImage DecodeJpegScaled(const std::string& path, const std::string& bytes, int denominator,
                          int* orientation = nullptr);
// The same, read from `file` a block at a time: a large file is never held whole.
RgbImage DecodeJpegScaled(const std::string& path, RegularFile& file, int denominator,
                          int* orientation = nullptr);

}  // namespace tessitype
