#include "convert/palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace tessitype {
namespace {

// Colours whose nearest entry in RGB is a grey or another hue, and that keep theirs in OKLab.
TEST(Palette, NearestEntryInOklab) {
  const struct {
    Rgb color;
    Palette::Kind kind;
    int code;
  } cases[] = {
      {{255, 0, 0}, Palette::k256, 196},  {{255, 0, 0}, Palette::k16, 9},
      {{255, 0, 0}, Palette::k8, 1},      {{128, 128, 128}, Palette::k256, 244},
      {{20, 20, 20}, Palette::k256, 233}, {{150, 60, 40}, Palette::k256, 124},
      {{128, 128, 128}, Palette::k16, 8}, {{120, 170, 230}, Palette::k16, 6},
      {{90, 200, 90}, Palette::k16, 2},   {{120, 170, 230}, Palette::k8, 6},
      {{250, 240, 200}, Palette::k8, 7},
  };
  for (const auto& c : cases) {
    const Palette& palette = Palette::Of(c.kind);
    EXPECT_EQ(palette.code(palette.nearest(c.color)), c.code)
        << int(c.color.r) << "," << int(c.color.g) << "," << int(c.color.b) << " in "
        << palette.size();
  }
  EXPECT_EQ(Palette::Of(Palette::k256).size(), 240);
  EXPECT_EQ(Palette::Of(Palette::k8).size(), 8);
}

float MeanChroma(const RgbImage& image) {
  double sum = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) sum += Chroma(ToOklab(image.at(x, y)));
  return static_cast<float>(sum / (image.width() * image.height()));
}

RgbImage Picture(int w, int h, const std::function<Rgb(int, int)>& at) {
  RgbImage image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.at(x, y) = at(x, y);
  return image;
}

// In 16 colours with the error spread, a picture keeps at least half its chroma: warm
// mid-tones do not turn grey.
TEST(Palette, SixteenColoursKeepTheHue) {
  const auto ramp = [](int from, int to, int x, int w) {
    return static_cast<uint8_t>(from + (to - from) * x / (w - 1));
  };
  const struct {
    const char* name;
    RgbImage picture;
  } cases[] = {
      {"skin",
       Picture(64, 32,
               [&](int x, int) {
                 return Rgb{ramp(150, 235, x, 64), ramp(100, 185, x, 64), ramp(75, 150, x, 64)};
               })},
      {"sky",
       Picture(32, 64,
               [&](int, int y) {
                 return Rgb{ramp(70, 190, y, 64), ramp(120, 215, y, 64), ramp(200, 245, y, 64)};
               })},
      {"checker", Picture(32, 32,
                          [](int x, int y) {
                            return (x / 4 + y / 4) % 2 ? Rgb{200, 40, 60} : Rgb{40, 160, 90};
                          })},
  };
  const Palette& palette = Palette::Of(Palette::k16);
  for (const auto& c : cases) {
    const std::vector<uint8_t> entries = ReduceColors(c.picture, palette, true);
    RgbImage art(c.picture.width(), c.picture.height());
    for (int y = 0; y < art.height(); ++y)
      for (int x = 0; x < art.width(); ++x)
        art.at(x, y) = palette.color(entries[static_cast<size_t>(y) * art.width() + x]);
    EXPECT_GE(MeanChroma(art), MeanChroma(c.picture) / 2) << c.name;
  }
}

// A flat colour between entries: one entry without dithering; with it, entries whose mean
// light is the colour's.
TEST(Palette, DitheringMixesEntriesToTheColour) {
  const Rgb orange{230, 140, 60};
  const RgbImage flat(40, 40, orange);
  const Palette& palette = Palette::Of(Palette::k16);
  const auto plain = ReduceColors(flat, palette, false);
  EXPECT_TRUE(std::all_of(plain.begin(), plain.end(), [&](uint8_t e) { return e == plain[0]; }));
  const auto mixed = ReduceColors(flat, palette, true);
  LinearRgb sum{0, 0, 0};
  for (uint8_t e : mixed) {
    sum.r += palette.linear(e).r;
    sum.g += palette.linear(e).g;
    sum.b += palette.linear(e).b;
  }
  const float n = static_cast<float>(mixed.size());
  const LinearRgb want = ToLinear(orange);
  EXPECT_NEAR(sum.r / n, want.r, 0.02);
  EXPECT_NEAR(sum.g / n, want.g, 0.02);
  EXPECT_NEAR(sum.b / n, want.b, 0.02);
}

// A filled cell's glyph is never its box's entry, and a box of a palette colour keeps it;
// a glyph asked in its box's own colour (black on black, the last cell) vanishes into it.
TEST(Palette, CellPairsKeepTheGlyphOnItsBox) {
  RgbImage boxes = Picture(16, 4, [](int x, int y) {
    return Rgb{uint8_t(x * 16), uint8_t(y * 60), uint8_t(255 - x * 16)};
  });
  RgbImage glyphs(16, 4, kWhite);
  boxes.at(0, 0) = Rgb{0, 0, 0};
  boxes.at(15, 3) = glyphs.at(15, 3) = kBlack;
  for (auto kind : {Palette::k256, Palette::k16, Palette::k8})
    for (bool dither : {false, true}) {
      const CellPairs pairs = ReduceCellPairs(boxes, glyphs, Palette::Of(kind), dither, 0.2f);
      const size_t last = pairs.box.size() - 1;
      for (size_t i = 0; i < last; ++i) EXPECT_NE(pairs.box[i], pairs.glyph[i]) << i;
      EXPECT_EQ(Palette::Of(kind).color(pairs.box[0]), kBlack);
      if (!dither) {  // dithering may carry a neighbour's error into it
        EXPECT_EQ(pairs.glyph[last], pairs.box[last]);
        EXPECT_EQ(Palette::Of(kind).color(pairs.box[last]), kBlack);
      }
    }
}

}  // namespace
}  // namespace tessitype
