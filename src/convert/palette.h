#pragma once
// Terminal palettes and colour reduction to them, judged in OKLab so that a colour keeps its
// hue where the palette has one near it instead of falling to the nearest grey in RGB.

#include <cstdint>
#include <vector>

#include "base/export.h"
#include "convert/rgb_image.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

// OKLab: L from 0 (black) to 1 (white); a and b the green-red and blue-yellow axes.
struct Lab {
  float L, a, b;
};

// A colour in linear light, each channel 0..1.
struct LinearRgb {
  float r, g, b;
};

LinearRgb ToLinear(Rgb c);
Rgb FromLinear(LinearRgb c);  // rounded, clamped
Lab ToOklab(LinearRgb c);
inline Lab ToOklab(Rgb c) {
  return ToOklab(ToLinear(c));
}
float OklabDistance2(Lab x, Lab y);  // squared Euclidean distance
float Chroma(Lab c);

class Palette {
 public:
  enum Kind { k256, k16, k8, kVga };
  // xterm's 6 × 6 × 6 cube and 24 greys (codes 16-255: the first sixteen are the terminal's
  // own choice); the 16 basic colours as xterm shows them; the first eight of those; the 16
  // colours of the IBM VGA text mode that ANSI art is drawn in (codes 0-15 in SGR order: 30-37
  // and, bright, the same with bold).
  static const Palette& Of(Kind kind);

  int size() const { return static_cast<int>(colors_.size()); }
  Rgb color(int i) const { return colors_[static_cast<size_t>(i)]; }
  // The number a terminal knows entry `i` by: 16-255 for k256, 0-15 otherwise.
  int code(int i) const { return i + first_; }
  // The entry nearest `c` in OKLab.
  int nearest(Lab c) const;
  int nearest(Rgb c) const { return nearest(ToOklab(c)); }
  Lab lab(int i) const { return labs_[static_cast<size_t>(i)]; }
  LinearRgb linear(int i) const { return linear_[static_cast<size_t>(i)]; }

 private:
  Palette(std::vector<Rgb> colors, int first);
  std::vector<Rgb> colors_;
  std::vector<Lab> labs_;
  std::vector<LinearRgb> linear_;
  int first_ = 0;
};

// Each pixel of `image` as the index of a palette entry, row by row. With `dither` the error of
// each choice is spread to the pixels not yet chosen (Floyd–Steinberg).
std::vector<uint8_t> ReduceColors(const RgbImage& image, const Palette& palette, bool dither);

// Cells drawn as a box of one colour with a glyph of another on it: the box and glyph entries
// of each cell.
struct CellPairs {
  std::vector<uint8_t> box, glyph;
};

// The box and glyph entries of cells whose wanted colours are `boxes` and `glyphs`, chosen
// together: with a glyph covering `coverage` of its cell, the eye sees their mix, which is kept
// nearest the wanted colours' mix; each side stays near its own colour, and the glyph is never
// the box's entry (it would vanish) unless it is asked in the box's own colour. With `dither`
// the error of each cell's mix is spread to the cells not yet chosen.
CellPairs ReduceCellPairs(const RgbImage& boxes, const RgbImage& glyphs, const Palette& palette,
                          bool dither, float coverage);

// Each cell's two colours of art made by ConvertImage, as entries of `palette`: `text` the
// glyph's (a block's upper half, a symbol's covered part), `box` what is under it (the lower
// half, the rest). Text style art takes its glyph colours from `working` and has the page
// colour `page` under every glyph. The fill style chooses each pair together
// (ReduceCellPairs); the others reduce both colours, with `dither` spreading the error down
// through a cell's two parts.
struct ArtCellEntries {
  std::vector<uint8_t> text, box;  // an entry a colour of the art, row by row
  int width = 0, height = 0;       // colours across and down (a shapes art's per character)
};
struct ConvertResult;
ArtCellEntries ReduceArtColors(const ConvertResult& art, const RgbImage& working, Rgb page,
                               const Palette& palette, bool dither);

}  // namespace tessitype
TESSITYPE_EXPORT_END
