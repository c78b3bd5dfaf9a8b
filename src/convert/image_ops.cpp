#include "convert/image_ops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/error.h"

namespace tessitype {
namespace {

uint8_t Clamp255(double v) {
  if (v <= 0) return 0;
  if (v >= 255) return 255;
  return static_cast<uint8_t>(std::lround(v));
}

// Filter taps: for each output pixel, the first source pixel it reads, how many, and where
// their weights start in one shared array.
struct Taps {
  std::vector<int> first, count, start;
  std::vector<float> weights;
};

// A tent filter, widened by the reduction factor when shrinking, so that every source pixel
// contributes (an area average, no aliasing); plain linear interpolation when enlarging.
Taps TentTaps(int srcSize, int dstSize) {
  Taps taps;
  taps.first.resize(static_cast<size_t>(dstSize));
  taps.count.resize(static_cast<size_t>(dstSize));
  taps.start.resize(static_cast<size_t>(dstSize));
  const double ratio = static_cast<double>(srcSize) / dstSize;
  const double radius = std::max(1.0, ratio);
  for (int i = 0; i < dstSize; ++i) {
    const double center = (i + 0.5) * ratio - 0.5;
    int lo = std::max(static_cast<int>(std::ceil(center - radius + 1e-9)), 0);
    int hi = std::min(static_cast<int>(std::floor(center + radius - 1e-9)), srcSize - 1);
    if (hi < lo) lo = hi = std::clamp(static_cast<int>(std::lround(center)), 0, srcSize - 1);
    const size_t at = taps.weights.size();
    double sum = 0;
    for (int s = lo; s <= hi; ++s) {
      const double w = std::max(0.0, 1.0 - std::abs(s - center) / radius);
      taps.weights.push_back(static_cast<float>(w));
      sum += w;
    }
    if (sum <= 0) {
      std::fill(taps.weights.begin() + static_cast<long>(at), taps.weights.end(), 0.0f);
      taps.weights[at] = 1.0f;
      sum = 1.0;
    }
    for (size_t k = at; k < taps.weights.size(); ++k)
      taps.weights[k] = static_cast<float>(taps.weights[k] / sum);
    taps.first[static_cast<size_t>(i)] = lo;
    taps.count[static_cast<size_t>(i)] = hi - lo + 1;
    taps.start[static_cast<size_t>(i)] = static_cast<int>(at);
  }
  return taps;
}

}  // namespace

int ResampledHeight(int sourceWidth, int sourceHeight, int width) {
  if (sourceWidth <= 0) return 0;
  long long h = static_cast<long long>(sourceHeight) * width / sourceWidth;
  return static_cast<int>(std::max<long long>(h, 1));
}

RgbImage Resample(const RgbImage& source, int width) {
  if (source.empty() || width < 1) return RgbImage();
  return Resample(source, width, ResampledHeight(source.width(), source.height(), width));
}

namespace {

// Resamples `channels` bytes a pixel from sw × sh at `in` to dw × dh at `out`.
template <int channels>
void ResampleBytes(const uint8_t* in, int sw, int sh, uint8_t* out, int dw, int dh) {
  // The horizontal taps along each source row into floats, then the vertical taps over
  // whole rows (vector code). The rows in floats are made as the vertical taps first reach
  // them and kept in a ring only as long as a tap still needs them: no copy of the whole
  // picture in floats is made, nor its pages touched.
  const Taps hx = TentTaps(sw, dw), vy = TentTaps(sh, dh);
  const size_t rowFloats = static_cast<size_t>(dw) * channels;
  const size_t sourceRow = static_cast<size_t>(sw) * channels;
  const int ringRows = std::max(1, *std::max_element(vy.count.begin(), vy.count.end()));
  std::vector<float> ring(static_cast<size_t>(ringRows) * rowFloats);
  auto slot = [&](int y) { return &ring[static_cast<size_t>(y % ringRows) * rowFloats]; };
  int made = 0;  // source rows below this one are in floats (the last ringRows of them kept)
  auto makeRow = [&](int y) {
    const uint8_t* row = in + static_cast<size_t>(y) * sourceRow;
    float* sums = slot(y);
    for (int x = 0; x < dw; ++x) {
      const size_t tx = static_cast<size_t>(x);
      const float* w = &hx.weights[static_cast<size_t>(hx.start[tx])];
      const uint8_t* p = row + static_cast<size_t>(hx.first[tx]) * channels;
      float sum[channels] = {};
      for (int k = 0; k < hx.count[tx]; ++k, p += channels)
        for (int ch = 0; ch < channels; ++ch) sum[ch] += w[k] * p[ch];
      for (int ch = 0; ch < channels; ++ch) sums[channels * x + ch] = sum[ch];
    }
  };
  std::vector<float> acc(rowFloats);
  for (int y = 0; y < dh; ++y) {
    const size_t ty = static_cast<size_t>(y);
    // The taps of one output row lie within ringRows rows, and they only move down.
    for (const int end = vy.first[ty] + vy.count[ty]; made < end; ++made) makeRow(made);
    std::fill(acc.begin(), acc.end(), 0.0f);
    for (int k = 0; k < vy.count[ty]; ++k) {
      const float w = vy.weights[static_cast<size_t>(vy.start[ty] + k)];
      const float* sums = slot(vy.first[ty] + k);
      for (size_t i = 0; i < rowFloats; ++i) acc[i] += w * sums[i];
    }
    uint8_t* row = out + ty * rowFloats;
    // Tent weights are never negative, so the sums lie in 0..255.
    for (size_t i = 0; i < rowFloats; ++i)
      row[i] = static_cast<uint8_t>(std::min(acc[i] + 0.5f, 255.0f));
  }
}

}  // namespace

RgbImage Resample(const RgbImage& source, int width, int dh) {
  if (source.empty() || width < 1 || dh < 1) return RgbImage();
  const int sw = source.width(), sh = source.height();
  if (width == sw && dh == sh) return source;
  RgbImage result(width, dh, RgbImage::Unfilled{});
  ResampleBytes<3>(reinterpret_cast<const uint8_t*>(source.pixels().data()), sw, sh,
                   reinterpret_cast<uint8_t*>(result.pixels().data()), width, dh);
  if (!source.opaque()) {
    std::vector<uint8_t> alpha(static_cast<size_t>(width) * dh);
    ResampleBytes<1>(source.alpha().data(), sw, sh, alpha.data(), width, dh);
    result.setAlpha(std::move(alpha));
  }
  return result;
}

RgbImage AdjustBrightnessContrastSaturation(const RgbImage& source, int brightness, int contrast,
                                            int saturation) {
  brightness = std::clamp(brightness, -100, 512);
  contrast = std::clamp(contrast, -100, 100);
  saturation = std::clamp(saturation, -100, 100);
  if (brightness == 0 && contrast == 0 && saturation == 0) return source;

  // Brightness, then contrast around level 170, per channel value: one table.
  std::array<uint8_t, 256> level{};
  const double bf = (100.0 + brightness) / 100.0, cf = (100.0 + contrast) / 100.0;
  for (int v = 0; v < 256; ++v) {
    const double bright = std::clamp(v * bf, 0.0, 255.0);
    level[static_cast<size_t>(v)] = Clamp255(170.0 + (bright - 170.0) * cf);
  }
  // Saturation moves each channel away from the grey by (100 + s) / 100: a table of the
  // moved distance for every distance -255..255.
  std::array<int, 511> moved{};
  for (int d = -255; d <= 255; ++d)
    moved[static_cast<size_t>(d + 255)] =
        static_cast<int>(std::lround(d * (100.0 + saturation) / 100.0));
  RgbImage result = source;
  for (Rgb& p : result.pixels()) {
    if (saturation != 0) {
      const int grey = (p.r + p.g + p.b) / 3;
      auto sat = [&](int c) {
        return static_cast<uint8_t>(
            std::clamp(grey + moved[static_cast<size_t>(c - grey + 255)], 0, 255));
      };
      p = Rgb{sat(p.r), sat(p.g), sat(p.b)};
    }
    p = Rgb{level[p.r], level[p.g], level[p.b]};
  }
  return result;
}

namespace {

// Where a pixel (x, y) of a w × h picture goes, as an index into the moved picture's pixels:
// a flip, or a turn by quarters counter-clockwise on screen (rows run from the top).
auto FlippedHorizontally(int w) {
  return [w = static_cast<size_t>(w)](int x, int y) { return y * w + (w - 1 - x); };
}
auto FlippedVertically(int w, int h) {
  return [w = static_cast<size_t>(w), h](int x, int y) { return (h - 1 - y) * w + x; };
}
auto TurnedOnce(int w, int h) {
  return [w, h](int x, int y) { return size_t(w - 1 - x) * h + y; };
}
auto TurnedTwice(int w, int h) {
  return [w, h](int x, int y) { return size_t(h - 1 - y) * w + (w - 1 - x); };
}
auto TurnedThrice(int h) {
  return [h](int x, int y) { return size_t(x) * h + (h - 1 - y); };
}

// One byte a pixel of a w × h picture, byte (x, y) moved to index at(x, y).
template <typename At>
std::vector<uint8_t> MovedBytes(const uint8_t* from, int w, int h, At at) {
  std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out[at(x, y)] = *from++;
  return out;
}

// Gives `out` the coverage of `source` moved as its pixels moved.
template <typename At>
void MoveAlpha(const RgbImage& source, RgbImage& out, At at) {
  if (source.opaque()) return;
  out.setAlpha(MovedBytes(source.alpha().data(), source.width(), source.height(), at));
}

}  // namespace

RgbImage FlipHorizontal(const RgbImage& source) {
  RgbImage result = source;
  for (int y = 0; y < result.height(); ++y)
    std::reverse(result.row(y), result.row(y) + result.width());
  MoveAlpha(source, result, FlippedHorizontally(source.width()));
  return result;
}

RgbImage FlipVertical(const RgbImage& source) {
  RgbImage result(source.width(), source.height());
  for (int y = 0; y < source.height(); ++y)
    std::copy(source.row(y), source.row(y) + source.width(), result.row(source.height() - 1 - y));
  MoveAlpha(source, result, FlippedVertically(source.width(), source.height()));
  return result;
}

namespace {

// Quarter turns counter-clockwise on screen (rows run from the top).
RgbImage RotateQuarters(const RgbImage& src, int quarters) {
  const int w = src.width(), h = src.height();
  switch (quarters) {
    case 1: {
      RgbImage out(h, w);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.at(y, w - 1 - x) = src.at(x, y);
      MoveAlpha(src, out, TurnedOnce(w, h));
      return out;
    }
    case 2: {
      RgbImage out(w, h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.at(w - 1 - x, h - 1 - y) = src.at(x, y);
      MoveAlpha(src, out, TurnedTwice(w, h));
      return out;
    }
    case 3: {
      RgbImage out(h, w);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.at(h - 1 - y, x) = src.at(x, y);
      MoveAlpha(src, out, TurnedThrice(h));
      return out;
    }
    default:
      return src;
  }
}

}  // namespace

namespace {

// The turn in [0, 360).
double Turn(double degrees) {
  double turn = std::fmod(degrees, 360.0);
  if (turn < 0) turn += 360.0;
  return turn;
}

}  // namespace

bool IsQuarterTurn(double degrees) {
  const double quarters = Turn(degrees) / 90.0;
  return std::abs(quarters - std::round(quarters)) < 1e-9;
}

void RotatedSize(int w, int h, double degrees, int& nw, int& nh) {
  nw = w, nh = h;
  if (w <= 0 || h <= 0 || !std::isfinite(degrees)) return;
  const double turn = Turn(degrees);
  if (IsQuarterTurn(degrees)) {
    if (std::lround(turn / 90.0) % 2 == 1) nw = h, nh = w;
    return;
  }
  const double a = turn * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
  nw = std::max(1, static_cast<int>(std::ceil(std::abs(w * c) + std::abs(h * s) - 1e-6)));
  nh = std::max(1, static_cast<int>(std::ceil(std::abs(w * s) + std::abs(h * c) - 1e-6)));
}

namespace {

// Calls sample(index, x0, y0, fx, fy) for every pixel of a w × h picture turned by `degrees`
// (a free turn) that the picture reaches: the output pixel's index in an nw × nh picture, the
// top-left source pixel of its bilinear sample and the fractions toward the next ones.
template <typename Sample>
void ForEachTurnedPixel(int w, int h, double degrees, int nw, int nh, Sample sample) {
  const double a = Turn(degrees) * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
  const double cx = w / 2.0, cy = h / 2.0, ncx = nw / 2.0, ncy = nh / 2.0;
  for (int oy = 0; oy < nh; ++oy) {
    for (int ox = 0; ox < nw; ++ox) {
      // Inverse of the counter-clockwise turn in y-down coordinates.
      const double dx = ox + 0.5 - ncx, dy = oy + 0.5 - ncy;
      const double sx = c * dx - s * dy + cx - 0.5, sy = s * dx + c * dy + cy - 0.5;
      if (sx <= -1 || sy <= -1 || sx >= w || sy >= h) continue;
      const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
      sample(static_cast<size_t>(oy) * nw + ox, x0, y0, sx - x0, sy - y0);
    }
  }
}

// The bilinear mix of one byte a pixel, reading `outside` beyond the w × h bytes.
uint8_t MixBytes(const uint8_t* bytes, int w, int h, uint8_t outside, int x0, int y0, double fx,
                 double fy) {
  auto at = [&](int x, int y) -> int {
    return (x < 0 || y < 0 || x >= w || y >= h) ? outside : bytes[static_cast<size_t>(y) * w + x];
  };
  const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
  const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
  return Clamp255(top + (bottom - top) * fy);
}

}  // namespace

RgbImage Rotate(const RgbImage& source, double degrees) {
  if (source.empty() || !std::isfinite(degrees)) return source;
  const double turn = Turn(degrees);
  if (IsQuarterTurn(degrees))
    return RotateQuarters(source, static_cast<int>(std::lround(turn / 90.0)) % 4);

  const int w = source.width(), h = source.height();
  int nw = 0, nh = 0;
  RotatedSize(w, h, degrees, nw, nh);
  RgbImage out(nw, nh, kWhite);
  // Pixels outside the source read as white, so the edges blend into the white corners; a
  // picture with transparency has transparent corners.
  auto at = [&](int x, int y) {
    return (x < 0 || y < 0 || x >= w || y >= h) ? kWhite : source.at(x, y);
  };
  const bool transparent = !source.opaque();
  std::vector<uint8_t> alpha(transparent ? static_cast<size_t>(nw) * nh : 0, 0);
  Rgb* pixels = out.pixels().data();
  ForEachTurnedPixel(w, h, degrees, nw, nh,
                     [&](size_t index, int x0, int y0, double fx, double fy) {
                       const Rgb p00 = at(x0, y0), p10 = at(x0 + 1, y0), p01 = at(x0, y0 + 1),
                                 p11 = at(x0 + 1, y0 + 1);
                       auto mix = [&](uint8_t Rgb::*ch) {
                         double top = p00.*ch + (p10.*ch - p00.*ch) * fx;
                         double bottom = p01.*ch + (p11.*ch - p01.*ch) * fx;
                         return Clamp255(top + (bottom - top) * fy);
                       };
                       pixels[index] = Rgb{mix(&Rgb::r), mix(&Rgb::g), mix(&Rgb::b)};
                       if (transparent)
                         alpha[index] = MixBytes(source.alpha().data(), w, h, 0, x0, y0, fx, fy);
                     });
  if (transparent) out.setAlpha(std::move(alpha));
  return out;
}

GreyImage Resample(const GreyImage& source, int width, int height) {
  if (source.empty() || width < 1 || height < 1) return GreyImage();
  if (width == source.width && height == source.height) return source;
  GreyImage out{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height)};
  ResampleBytes<1>(source.bytes.data(), source.width, source.height, out.bytes.data(), width,
                   height);
  return out;
}

namespace {

template <typename At>
GreyImage MoveBytes(const GreyImage& source, int width, int height, At at) {
  return GreyImage{width, height, MovedBytes(source.bytes.data(), source.width, source.height, at)};
}

}  // namespace

GreyImage Rotate(const GreyImage& source, double degrees, uint8_t outside) {
  if (source.empty() || !std::isfinite(degrees)) return source;
  const int w = source.width, h = source.height;
  if (IsQuarterTurn(degrees)) {
    switch (static_cast<int>(std::lround(Turn(degrees) / 90.0)) % 4) {
      case 1:
        return MoveBytes(source, h, w, TurnedOnce(w, h));
      case 2:
        return MoveBytes(source, w, h, TurnedTwice(w, h));
      case 3:
        return MoveBytes(source, h, w, TurnedThrice(h));
      default:
        return source;
    }
  }
  GreyImage out;
  RotatedSize(w, h, degrees, out.width, out.height);
  out.bytes.assign(static_cast<size_t>(out.width) * out.height, outside);
  ForEachTurnedPixel(w, h, degrees, out.width, out.height,
                     [&](size_t index, int x0, int y0, double fx, double fy) {
                       out.bytes[index] =
                           MixBytes(source.bytes.data(), w, h, outside, x0, y0, fx, fy);
                     });
  return out;
}

GreyImage FlipHorizontal(const GreyImage& source) {
  return MoveBytes(source, source.width, source.height, FlippedHorizontally(source.width));
}

GreyImage FlipVertical(const GreyImage& source) {
  return MoveBytes(source, source.width, source.height,
                   FlippedVertically(source.width, source.height));
}

}  // namespace tessitype
