#pragma once
// Mosaic symbols matched to a block of picture samples: each symbol covers part of its
// character with rectangles; the one whose two-colour picture is nearest the block wins.

#include <cstdint>
#include <string>
#include <vector>

#include "base/export.h"
#include "convert/rgb_image.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

// Samples a character's block holds, across and down. Every symbol's edges fall on this grid
// exactly: the eighths across (8) and down (24 = 8 × 3), the halves, and the sextants' thirds
// (24 = 3 × 8), so a mask is a sum of whole samples and no edge is rounded.
constexpr int kMosaicSampleWidth = 8;
constexpr int kMosaicSampleHeight = 24;

// The repertoires --symbols names. kBlocks: U+2580-U+259F (halves, eighths, quadrants), in
// every common monospace font. kSextants: every pattern of a 2 × 3 grid (the 60 sextants with
// space, full block and the left and right halves). kAll: both.
enum class MosaicSymbols : uint8_t { kBlocks, kSextants, kAll };

// A covered rectangle in samples, [x0, x1) × [y0, y1).
struct MosaicRect {
  uint8_t x0, y0, x1, y1;
};

struct MosaicSymbol {
  char32_t codePoint = U' ';
  uint8_t rectCount = 0;  // 0 for the space
  MosaicRect rects[3]{};
  uint16_t covered = 0;  // samples covered
};

// Every symbol any repertoire uses; a match's `symbol` indexes this table. The space is first,
// the full block second, so a flat block comes out as a space.
const std::vector<MosaicSymbol>& MosaicSymbolTable();

// Whether symbol `index` of the table covers sample (x, y).
bool MosaicCovers(int index, int x, int y);

// The symbol in UTF-8 (3 or 4 bytes).
void AppendMosaicUtf8(std::string& out, int index);

struct MosaicMatch {
  uint8_t symbol = 0;  // index in MosaicSymbolTable()
  Rgb foreground{};    // the mean of the covered samples (the background's when none is)
  Rgb background{};    // the mean of the rest (the foreground's when none is)
};

// Chooses, among a repertoire's symbols, the one whose covered part in the mean colour of its
// samples and uncovered part in theirs gives the least squared RGB error over the block. Ties
// go to the earlier symbol of the table. Exact integer arithmetic: the same block gives the
// same answer on any machine and thread.
class MosaicMatcher {
 public:
  explicit MosaicMatcher(MosaicSymbols repertoire);
  // `block`: kMosaicSampleWidth × kMosaicSampleHeight samples, rows `stride` pixels apart.
  MosaicMatch match(const Rgb* block, size_t stride) const;
  // The same for `count` blocks side by side (each kMosaicSampleWidth samples right of the
  // last), into out[0..count): a row of cells read in one pass.
  void matchRow(const Rgb* row, size_t stride, int count, MosaicMatch* out) const;
  const std::vector<uint8_t>& symbols() const { return symbols_; }

 private:
  // A symbol weighed by match(): its rectangles in atoms, the parts of the block between the
  // repertoire's edges, whose sums are all a match needs.
  struct Candidate {
    uint8_t index;
    uint8_t rectCount;
    MosaicRect rects[3];
    int32_t covered;
  };
  static constexpr int kLanes = 3 * kMosaicSampleWidth;  // bytes of a block's row
  // One block's match from its atom rows' lanes (rows_ × kLanes sums).
  MosaicMatch fromLanes(const uint16_t* lanes) const;
  std::vector<uint8_t> symbols_;
  // The repertoire less each symbol whose complement comes earlier: both give the same error.
  std::vector<Candidate> candidates_;
  int columns_ = 0, rows_ = 0;               // atoms across and down
  uint8_t columnEnd_[kMosaicSampleWidth]{};  // the sample after each atom column
  uint8_t rowOf_[kMosaicSampleHeight]{};
};

}  // namespace tessitype
TESSITYPE_EXPORT_END
