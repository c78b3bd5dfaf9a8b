#include "convert/shape_glyphs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tessitype {
namespace {

constexpr int kN = kShapeSamples;

// The comparisons of fractions below need 90 bits.
__extension__ typedef __int128 Wide;

// A preferred glyph gives way only to one that takes away more than this squared error over
// the block (all three channels): about 4 levels a channel at every sample, less than a
// photo's grain, so flat parts keep the ramp's character and edges still get their shape.
constexpr int64_t kPreferenceMargin = 16LL * 3 * kN;

// num / den rounded to the nearest, halves up, den > 0. Both are below 2^41 here, so the
// quotient in floating point is correctly rounded and never nearer a half than 1 / (2 den)
// unless it is one: the same as the integer rounding, at a fraction of a division's time.
int64_t DivRound(int64_t num, int64_t den) {
  return static_cast<int64_t>(
      std::floor(static_cast<double>(num) / static_cast<double>(den) + 0.5));
}

uint8_t Clamp255(int64_t v) {
  return static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255));
}

}  // namespace

ShapeMatcher::ShapeMatcher(const ShapeGlyphs& glyphs) {
  glyphs_.reserve(glyphs.glyphs.size());
  for (const ShapeGlyph& g : glyphs.glyphs) {
    Glyph m;
    int64_t squares = 0;
    for (int i = 0; i < kN; ++i) {
      m.coverage[static_cast<size_t>(i)] = g.coverage[static_cast<size_t>(i)];
      m.sum += g.coverage[static_cast<size_t>(i)];
      squares += int64_t{g.coverage[static_cast<size_t>(i)]} * g.coverage[static_cast<size_t>(i)];
    }
    m.variance = kN * squares - m.sum * m.sum;
    m.inverse = m.variance == 0 ? 0 : 1.0 / static_cast<double>(m.variance);
    glyphs_.push_back(m);
  }
  groups_ = (glyphs_.size() + 3) / 4;
  fours_.assign(groups_ * kN * 4, 0);
  for (size_t k = 0; k < glyphs_.size(); ++k)
    for (int pair = 0; pair < kN / 2; ++pair)
      for (int half = 0; half < 2; ++half)
        fours_[((k / 4 * (kN / 2) + static_cast<size_t>(pair)) * 4 + k % 4) * 2 +
               static_cast<size_t>(half)] =
            glyphs_[k].coverage[static_cast<size_t>(2 * pair + half)];
}

void ShapeMatcher::dots(const int16_t (*channel)[kShapeSamples], int32_t* dots) const {
  const size_t count = groups_ * 4;
#if defined(__SSE2__)
  for (int c = 0; c < 3; ++c) {
    __m128i pairs[kN / 2];
    for (int p = 0; p < kN / 2; ++p) {
      int32_t two;
      std::memcpy(&two, channel[c] + 2 * p, sizeof two);
      pairs[p] = _mm_set1_epi32(two);
    }
    const auto* cover = reinterpret_cast<const __m128i*>(fours_.data());
    for (size_t g = 0; g < groups_; ++g, cover += kN / 2) {
      __m128i sum = _mm_setzero_si128();
      for (int p = 0; p < kN / 2; ++p)
        sum = _mm_add_epi32(sum, _mm_madd_epi16(_mm_loadu_si128(cover + p), pairs[p]));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dots + static_cast<size_t>(c) * count + 4 * g),
                       sum);
    }
  }
#else
  for (int c = 0; c < 3; ++c)
    for (size_t k = 0; k < count; ++k) {
      int32_t sum = 0;
      if (k < glyphs_.size())
        for (int i = 0; i < kN; ++i) sum += int32_t{glyphs_[k].coverage[i]} * channel[c][i];
      dots[static_cast<size_t>(c) * count + k] = sum;
    }
#endif
}

ShapeMatch ShapeMatcher::match(const Rgb* block, size_t stride, const int* ramp) const {
  // The samples by channel, so that each glyph's weighing is three short dot products.
  alignas(16) int16_t channel[3][kN];
  int32_t total[3] = {0, 0, 0};
  for (int y = 0; y < kShapeSampleHeight; ++y) {
    const Rgb* row = block + static_cast<size_t>(y) * stride;
    for (int x = 0; x < kShapeSampleWidth; ++x) {
      const int i = y * kShapeSampleWidth + x;
      channel[0][i] = row[x].r, channel[1][i] = row[x].g, channel[2][i] = row[x].b;
      total[0] += row[x].r, total[1] += row[x].g, total[2] += row[x].b;
    }
  }
  const int preferred = ramp ? ramp[(total[0] + total[1] + total[2]) / (3 * kN)] : -1;
  // Every glyph's dot products at once: the rest is a few sums a glyph.
  const size_t count = groups_ * 4;
  int32_t stackDots[3 * 64];
  std::vector<int32_t> heapDots;
  int32_t* dot = stackDots;
  if (3 * count > 3 * 64) {
    heapDots.resize(3 * count);
    dot = heapDots.data();
  }
  dots(channel, dot);
  const auto dotOf = [&](size_t k, int c) { return dot[static_cast<size_t>(c) * count + k]; };
  // The error a glyph's best two colours take away from the block's flat mean, as the
  // fraction explained / variance (n times the least-squares fit's gain): larger is better.
  struct Weighed {
    int64_t explained = 0;  // Σ over channels of (n Σ coverage × sample − Σ coverage Σ sample)²
    int64_t variance = 0;
    int64_t covariance[3] = {0, 0, 0};
  };
  const auto weigh = [&](size_t k) {
    const Glyph& g = glyphs_[k];
    Weighed w;
    w.variance = g.variance;
    if (g.variance == 0) return w;
    for (int c = 0; c < 3; ++c) {
      w.covariance[c] = kN * int64_t{dotOf(k, c)} - g.sum * total[c];
      w.explained += w.covariance[c] * w.covariance[c];
    }
    return w;
  };
  // The gain explained / (n variance) of `a` passes that of `b` by more than `margin`; a
  // variance of 0 gains nothing.
  const auto better = [](const Weighed& a, const Weighed& b, int64_t margin) {
    const Wide va = a.variance == 0 ? 1 : a.variance, vb = b.variance == 0 ? 1 : b.variance;
    const Wide ea = a.variance == 0 ? 0 : a.explained, eb = b.variance == 0 ? 0 : b.explained;
    return ea * vb - eb * va > Wide{margin} * kN * va * vb;
  };
  // The search weighs only what it compares: the gain, in floating point for speed, decided
  // exactly where the two are within rounding of each other.
  const auto explainedBy = [&](size_t k) {
    const Glyph& g = glyphs_[k];
    int64_t explained = 0;
    for (int c = 0; c < 3; ++c) {
      const int64_t covariance = kN * int64_t{dotOf(k, c)} - g.sum * total[c];
      explained += covariance * covariance;
    }
    return explained;
  };
  // Each glyph's gain, then the largest: apart, the loops carry no choice from one glyph to
  // the next. Floating point only finds the largest; where others are within its rounding,
  // the exact fractions decide, the earlier glyph winning a tie.
  const size_t n = glyphs_.size();
  if (n == 0) return ShapeMatch{};
  double stackGains[64];
  int64_t stackExplained[64];
  std::vector<double> heapGains;
  std::vector<int64_t> heapExplained;
  double* gains = stackGains;
  int64_t* explained = stackExplained;
  if (n > 64) {
    heapGains.resize(n);
    heapExplained.resize(n);
    gains = heapGains.data();
    explained = heapExplained.data();
  }
  double largest = 0;
  for (size_t k = 0; k < n; ++k) {
    explained[k] = glyphs_[k].variance == 0 ? 0 : explainedBy(k);
    gains[k] = static_cast<double>(explained[k]) * glyphs_[k].inverse;
    largest = std::max(largest, gains[k]);
  }
  int best = 0;
  if (largest > 0) {
    best = -1;
    for (size_t k = 0; k < n; ++k) {
      if (gains[k] < largest * (1 - 1e-9)) continue;
      if (best >= 0) {
        Weighed a, b;
        a.explained = explained[k], a.variance = glyphs_[k].variance;
        b.explained = explained[best], b.variance = glyphs_[static_cast<size_t>(best)].variance;
        if (!better(a, b, 0)) continue;
      }
      best = static_cast<int>(k);
    }
  }
  ShapeMatch m;
  Weighed bestWeight = weigh(static_cast<size_t>(best));
  if (preferred >= 0 && static_cast<size_t>(preferred) < glyphs_.size() && preferred != best) {
    const Weighed p = weigh(static_cast<size_t>(preferred));
    if (!better(bestWeight, p, kPreferenceMargin)) best = preferred, bestWeight = p;
  }
  m.glyph = static_cast<uint8_t>(best);
  const Glyph& g = glyphs_[static_cast<size_t>(best)];
  uint8_t fore[3], back[3];
  for (int c = 0; c < 3; ++c) {
    if (g.variance == 0) {
      fore[c] = back[c] = Clamp255(DivRound(total[c], kN));
      continue;
    }
    // The regression of the samples on the coverage: the uninked level, and 255 steps of its
    // slope above it for the inked one.
    const int64_t base = int64_t{total[c]} * g.variance - bestWeight.covariance[c] * g.sum;
    const int64_t den = int64_t{kN} * g.variance;
    back[c] = Clamp255(DivRound(base, den));
    fore[c] = Clamp255(DivRound(base + 255LL * kN * bestWeight.covariance[c], den));
  }
  m.foreground = Rgb{fore[0], fore[1], fore[2]};
  m.background = Rgb{back[0], back[1], back[2]};
  return m;
}

}  // namespace tessitype
