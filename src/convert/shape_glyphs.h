#pragma once
// Glyphs of the art font matched to a block of picture samples: the shapes style picks each
// character of the art among the symbol set's by the shape of what it inks, with two colours.
// The masks come from the renderer (render/shape_masks.h), so what is matched is what is drawn.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/export.h"
#include "convert/rgb_image.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

// Samples a character's block holds, across and down: a cell holds two characters side by
// side, so its samples are square (kShapeCellSamples a side).
constexpr int kShapeSampleWidth = 4;
constexpr int kShapeSampleHeight = 8;
constexpr int kShapeSamples = kShapeSampleWidth * kShapeSampleHeight;
constexpr int kShapeCellSamples = 2 * kShapeSampleWidth;
static_assert(kShapeCellSamples == kShapeSampleHeight, "a cell's samples are square");

// How much of each sample of a character's half of the cell its glyph inks, 0..255, row by
// row.
struct ShapeGlyph {
  char byte = ' ';  // the character, in the program's code page
  std::array<uint8_t, kShapeSamples> coverage{};
};

// The glyphs of one symbol set in one font, each distinct character once, in the set's order.
struct ShapeGlyphs {
  std::string fontKey;  // the font and size they were made for
  std::vector<ShapeGlyph> glyphs;
};

struct ShapeMatch {
  uint8_t glyph = 0;  // index in the glyphs
  Rgb foreground{};   // the inked part's colour
  Rgb background{};   // the rest's
};

// Chooses, for a block of kShapeSampleWidth × kShapeSampleHeight samples, the glyph and the two
// colours (the least-squares fit of the samples by the glyph's coverage) that leave the least
// squared RGB error. A preferred glyph (the brightness mode's symbol for the block) is kept unless
// another glyph's shape fits clearly better, so flat parts read as the set's ramp in plain
// text; its colours then make its ink disappear into the block's colour. Exact integer
// arithmetic: the same block gives the same answer on any machine and thread.
class ShapeMatcher {
 public:
  explicit ShapeMatcher(const ShapeGlyphs& glyphs);
  // `block`: rows `stride` samples apart. `ramp`, when given, is the preferred glyph for each
  // grey level ((r + g + b) / 3) of the block's mean.
  ShapeMatch match(const Rgb* block, size_t stride, const int* ramp) const;
  size_t size() const { return glyphs_.size(); }

 private:
  struct Glyph {
    alignas(16) std::array<int16_t, kShapeSamples> coverage;
    int64_t sum = 0;       // Σ coverage
    int64_t variance = 0;  // n Σ coverage² − (Σ coverage)²: 0 for a glyph that inks evenly
    double inverse = 0;    // 1 / variance
  };
  // Every glyph's Σ coverage × sample for each channel of a block: dots[c][k].
  void dots(const int16_t (*channel)[kShapeSamples], int32_t* dots) const;
  std::vector<Glyph> glyphs_;
  // The coverages four glyphs at a time, two samples of each side by side, as one multiply-add
  // of 16-bit pairs takes them: [group][sample pair][glyph of the group][2].
  std::vector<int16_t> fours_;
  size_t groups_ = 0;
};

}  // namespace tessitype
TESSITYPE_EXPORT_END
