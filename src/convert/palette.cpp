#include "convert/palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "convert/converter.h"

namespace tessitype {

namespace {

const std::array<float, 256>& DecodeTable() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int i = 0; i < 256; ++i) {
      const double v = i / 255.0;
      t[static_cast<size_t>(i)] =
          static_cast<float>(v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
    return t;
  }();
  return table;
}

uint8_t Encode(float v) {
  const double c = std::clamp(static_cast<double>(v), 0.0, 1.0);
  const double e = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
  return static_cast<uint8_t>(std::lround(e * 255));
}

LinearRgb Clamped(LinearRgb c) {
  return {std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f)};
}

LinearRgb Mix(LinearRgb x, LinearRgb y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t};
}

// Error diffusion works in linear light, not in OKLab: the eye averages neighbouring cells as
// light, so the error the next cells make up for is a difference of light. OKLab only judges
// which entry is nearest. Floyd–Steinberg rather than blue noise: it is exact (the error is
// spent, not approximated by a threshold pattern), needs no table, and gives the same bytes
// on any machine; its one pass a picture costs nothing beside the conversion.
class Diffusion {
 public:
  Diffusion(int width, bool on) : on_(on), here_(static_cast<size_t>(width) + 2), below_(here_) {}
  void nextRow() {
    if (!on_) return;
    here_.swap(below_);
    std::fill(below_.begin(), below_.end(), LinearRgb{0, 0, 0});
  }
  // The colour wanted at column `x`, with the error carried to it.
  LinearRgb wanted(int x, LinearRgb c) const {
    if (!on_) return c;
    const LinearRgb e = here_[static_cast<size_t>(x) + 1];
    return Clamped({c.r + e.r, c.g + e.g, c.b + e.b});
  }
  void spread(int x, LinearRgb wanted, LinearRgb got) {
    if (!on_) return;
    const LinearRgb e{wanted.r - got.r, wanted.g - got.g, wanted.b - got.b};
    const auto add = [&](std::vector<LinearRgb>& row, size_t at, float share) {
      row[at].r += e.r * share;
      row[at].g += e.g * share;
      row[at].b += e.b * share;
    };
    const size_t at = static_cast<size_t>(x) + 1;
    add(here_, at + 1, 7 / 16.f);
    add(below_, at - 1, 3 / 16.f);
    add(below_, at, 5 / 16.f);
    add(below_, at + 1, 1 / 16.f);
  }

 private:
  bool on_;
  std::vector<LinearRgb> here_, below_;
};

// The `count` entries nearest `c`, nearest first.
std::vector<int> NearestEntries(const Palette& palette, Lab c, int count) {
  std::vector<std::pair<float, int>> all(static_cast<size_t>(palette.size()));
  for (int i = 0; i < palette.size(); ++i)
    all[static_cast<size_t>(i)] = {OklabDistance2(c, palette.lab(i)), i};
  count = std::min(count, palette.size());
  std::partial_sort(all.begin(), all.begin() + count, all.end());
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(all[static_cast<size_t>(i)].second);
  return out;
}

// A glyph is a shade of its cell's colour: one lighter or darker in another hue would draw
// colour the picture does not have, where a few palettes have no grey near.
float HueHeavyDistance2(Lab x, Lab y) {
  const float dl = x.L - y.L, da = x.a - y.a, db = x.b - y.b;
  return dl * dl + 4 * (da * da + db * db);
}

}  // namespace

LinearRgb ToLinear(Rgb c) {
  const auto& t = DecodeTable();
  return {t[c.r], t[c.g], t[c.b]};
}

Rgb FromLinear(LinearRgb c) {
  return Rgb{Encode(c.r), Encode(c.g), Encode(c.b)};
}

Lab ToOklab(LinearRgb c) {
  const float l = std::cbrt(0.4122214708f * c.r + 0.5363325363f * c.g + 0.0514459929f * c.b);
  const float m = std::cbrt(0.2119034982f * c.r + 0.6806995451f * c.g + 0.1073969566f * c.b);
  const float s = std::cbrt(0.0883024619f * c.r + 0.2817188376f * c.g + 0.6299787005f * c.b);
  return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
          1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
          0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

float OklabDistance2(Lab x, Lab y) {
  const float dl = x.L - y.L, da = x.a - y.a, db = x.b - y.b;
  return dl * dl + da * da + db * db;
}

float Chroma(Lab c) {
  return std::sqrt(c.a * c.a + c.b * c.b);
}

Palette::Palette(std::vector<Rgb> colors, int first) : colors_(std::move(colors)), first_(first) {
  for (Rgb c : colors_) {
    linear_.push_back(ToLinear(c));
    labs_.push_back(ToOklab(c));
  }
}

const Palette& Palette::Of(Kind kind) {
  static const Palette k256Palette = [] {
    static const uint8_t kLevels[] = {0, 95, 135, 175, 215, 255};
    std::vector<Rgb> colors;
    for (uint8_t r : kLevels)
      for (uint8_t g : kLevels)
        for (uint8_t b : kLevels) colors.push_back(Rgb{r, g, b});
    for (int i = 0; i < 24; ++i) {
      const auto v = static_cast<uint8_t>(8 + 10 * i);
      colors.push_back(Rgb{v, v, v});
    }
    return Palette(std::move(colors), 16);
  }();
  static const std::vector<Rgb> kBasic = {
      {0, 0, 0},     {205, 0, 0},     {0, 205, 0},     {205, 205, 0},  {0, 0, 238}, {205, 0, 205},
      {0, 205, 205}, {229, 229, 229}, {127, 127, 127}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
      {92, 92, 255}, {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
  static const Palette k16Palette(kBasic, 0);
  static const Palette k8Palette(std::vector<Rgb>(kBasic.begin(), kBasic.begin() + 8), 0);
  // Brown, not dark yellow, as the VGA's palette has it.
  static const Palette kVgaPalette({{0, 0, 0},
                                    {170, 0, 0},
                                    {0, 170, 0},
                                    {170, 85, 0},
                                    {0, 0, 170},
                                    {170, 0, 170},
                                    {0, 170, 170},
                                    {170, 170, 170},
                                    {85, 85, 85},
                                    {255, 85, 85},
                                    {85, 255, 85},
                                    {255, 255, 85},
                                    {85, 85, 255},
                                    {255, 85, 255},
                                    {85, 255, 255},
                                    {255, 255, 255}},
                                   0);
  switch (kind) {
    case k256:
      return k256Palette;
    case k16:
      return k16Palette;
    case k8:
      return k8Palette;
    case kVga:
      break;
  }
  return kVgaPalette;
}

int Palette::nearest(Lab c) const {
  int best = 0;
  float bestDistance = OklabDistance2(c, labs_[0]);
  for (size_t i = 1; i < labs_.size(); ++i) {
    const float d = OklabDistance2(c, labs_[i]);
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

std::vector<uint8_t> ReduceColors(const RgbImage& image, const Palette& palette, bool dither) {
  const int w = image.width(), h = image.height();
  std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h));
  Diffusion diffusion(w, dither);
  for (int y = 0; y < h; ++y) {
    diffusion.nextRow();
    const Rgb* px = image.row(y);
    for (int x = 0; x < w; ++x) {
      const LinearRgb want = diffusion.wanted(x, ToLinear(px[x]));
      const int i = palette.nearest(dither ? ToOklab(want) : ToOklab(px[x]));
      out[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(i);
      diffusion.spread(x, want, palette.linear(i));
    }
  }
  return out;
}

CellPairs ReduceCellPairs(const RgbImage& boxes, const RgbImage& glyphs, const Palette& palette,
                          bool dither, float coverage) {
  // The mix is what a reader sees from a distance; each side near its own colour keeps the
  // glyph's contrast on its box, and counts for less.
  constexpr float kSideWeight = 1.f;
  // The nearest few of each side hold the best pair; 8 × 8 keeps the 256 colours quick.
  constexpr int kCandidates = 8;
  const int w = boxes.width(), h = boxes.height();
  CellPairs out;
  out.box.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  out.glyph.resize(out.box.size());
  Diffusion diffusion(w, dither);
  // Each pair's mix in OKLab, worked out when first needed (a cube root a channel).
  const size_t n = static_cast<size_t>(palette.size());
  std::vector<Lab> mixes(n * n);
  std::vector<bool> known(n * n, false);
  const auto mixOf = [&](int b, int g) {
    const size_t at = static_cast<size_t>(b) * n + static_cast<size_t>(g);
    if (!known[at]) {
      mixes[at] = ToOklab(Mix(palette.linear(b), palette.linear(g), coverage));
      known[at] = true;
    }
    return mixes[at];
  };
  std::unordered_map<uint64_t, std::pair<uint8_t, uint8_t>> chosen;
  for (int y = 0; y < h; ++y) {
    diffusion.nextRow();
    for (int x = 0; x < w; ++x) {
      const size_t at = static_cast<size_t>(y) * w + x;
      // Without dithering a cell's pair depends on its two colours alone: a picture repeats
      // them.
      const uint64_t key = uint64_t{ToTColor(boxes.at(x, y))} << 24 | ToTColor(glyphs.at(x, y));
      if (!dither) {
        const auto seen = chosen.find(key);
        if (seen != chosen.end()) {
          out.box[at] = seen->second.first;
          out.glyph[at] = seen->second.second;
          continue;
        }
      }
      // A glyph asked in its box's own colour (the fill shade at black or white) is meant to
      // vanish; any other keeps an entry of its own.
      const bool sameColour = boxes.at(x, y) == glyphs.at(x, y);
      const LinearRgb want = diffusion.wanted(x, ToLinear(boxes.at(x, y)));
      const LinearRgb glyph = ToLinear(glyphs.at(x, y));
      const LinearRgb wantMix = Mix(want, glyph, coverage);
      const Lab wantLab = ToOklab(want), shade = ToOklab(glyph), mixLab = ToOklab(wantMix);
      const std::vector<int> boxEntries = NearestEntries(palette, wantLab, kCandidates);
      const std::vector<int> glyphEntries = NearestEntries(palette, shade, kCandidates + 1);
      int bestBox = boxEntries[0], bestGlyph = -1;
      float bestCost = 0;
      for (int b : boxEntries)
        for (int g : glyphEntries) {
          if (g == b && !sameColour) continue;
          const float cost = OklabDistance2(mixOf(b, g), mixLab) +
                             kSideWeight * (OklabDistance2(palette.lab(b), wantLab) +
                                            HueHeavyDistance2(palette.lab(g), shade));
          if (bestGlyph < 0 || cost < bestCost) {
            bestCost = cost;
            bestBox = b;
            bestGlyph = g;
          }
        }
      out.box[at] = static_cast<uint8_t>(bestBox);
      out.glyph[at] = static_cast<uint8_t>(bestGlyph);
      if (!dither) chosen.emplace(key, std::make_pair(out.box[at], out.glyph[at]));
      diffusion.spread(x, wantMix,
                       Mix(palette.linear(bestBox), palette.linear(bestGlyph), coverage));
    }
  }
  return out;
}

ArtCellEntries ReduceArtColors(const ConvertResult& art, const RgbImage& working, Rgb page,
                               const Palette& palette, bool dither) {
  ArtCellEntries out;
  if (art.style == ArtStyle::kText) {
    out.width = working.width();
    out.height = working.height();
    out.text = ReduceColors(working, palette, dither);
    out.box.assign(out.text.size(), static_cast<uint8_t>(palette.nearest(page)));
    return out;
  }
  const RgbImage& glyphs = art.foreground;
  out.width = glyphs.width();
  out.height = glyphs.height();
  if (art.style == ArtStyle::kFill) {
    CellPairs pairs = ReduceCellPairs(art.background, glyphs, palette, dither, kGlyphCoverage);
    out.text = std::move(pairs.glyph);
    out.box = std::move(pairs.box);
    return out;
  }
  // A cell's two colours are two rows of the picture (a block's halves, a symbol's two parts,
  // a glyph's ink and the rest): the error goes down through both.
  const int w = out.width, rows = out.height;
  RgbImage halves(w, 2 * rows, RgbImage::Unfilled{});
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < w; ++x) {
      halves.at(x, 2 * y) = glyphs.at(x, y);
      halves.at(x, 2 * y + 1) = art.background.at(x, y);
    }
  const std::vector<uint8_t> both = ReduceColors(halves, palette, dither);
  out.text.resize(static_cast<size_t>(w) * rows);
  out.box.resize(out.text.size());
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t at = static_cast<size_t>(y) * w + x;
      out.text[at] = both[static_cast<size_t>(2 * y) * w + x];
      out.box[at] = both[static_cast<size_t>(2 * y + 1) * w + x];
    }
  return out;
}

}  // namespace tessitype
