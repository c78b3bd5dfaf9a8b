#include "convert/image_ops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tessitype {
namespace {

uint8_t Clamp255(double v) {
  if (v <= 0) return 0;
  if (v >= 255) return 255;
  return static_cast<uint8_t>(std::lround(v));
}

// Filter taps of one output pixel: the source pixels it reads and their weights.
struct Taps {
  int first = 0;
  std::vector<float> weights;
};

// A tent filter, widened by the reduction factor when shrinking, so that every source pixel
// contributes (an area average, no aliasing); plain linear interpolation when enlarging.
std::vector<Taps> TentTaps(int srcSize, int dstSize) {
  std::vector<Taps> taps(static_cast<size_t>(dstSize));
  double ratio = static_cast<double>(srcSize) / dstSize;
  double radius = std::max(1.0, ratio);
  for (int i = 0; i < dstSize; ++i) {
    double center = (i + 0.5) * ratio - 0.5;
    int lo = static_cast<int>(std::ceil(center - radius + 1e-9));
    int hi = static_cast<int>(std::floor(center + radius - 1e-9));
    lo = std::max(lo, 0);
    hi = std::min(hi, srcSize - 1);
    if (hi < lo) lo = hi = std::clamp(static_cast<int>(std::lround(center)), 0, srcSize - 1);
    Taps& t = taps[static_cast<size_t>(i)];
    t.first = lo;
    double sum = 0;
    for (int s = lo; s <= hi; ++s) {
      double w = std::max(0.0, 1.0 - std::abs(s - center) / radius);
      t.weights.push_back(static_cast<float>(w));
      sum += w;
    }
    if (sum <= 0) {
      t.weights.assign(t.weights.size(), 0.0f);
      t.weights[0] = 1.0f;
      sum = 1.0;
    }
    for (float& w : t.weights) w = static_cast<float>(w / sum);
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
  const int sw = source.width(), sh = source.height();
  const int dh = ResampledHeight(sw, sh, width);
  if (width == sw && dh == sh) return source;

  // Horizontal pass into floats, then vertical.
  std::vector<Taps> hx = TentTaps(sw, width);
  std::vector<float> mid(static_cast<size_t>(sh) * width * 3);
  for (int y = 0; y < sh; ++y) {
    const Rgb* in = source.row(y);
    float* out = &mid[static_cast<size_t>(y) * width * 3];
    for (int x = 0; x < width; ++x) {
      const Taps& t = hx[static_cast<size_t>(x)];
      float r = 0, g = 0, b = 0;
      for (size_t k = 0; k < t.weights.size(); ++k) {
        const Rgb p = in[t.first + static_cast<int>(k)];
        r += t.weights[k] * p.r;
        g += t.weights[k] * p.g;
        b += t.weights[k] * p.b;
      }
      out[3 * x] = r, out[3 * x + 1] = g, out[3 * x + 2] = b;
    }
  }
  std::vector<Taps> vy = TentTaps(sh, dh);
  RgbImage result(width, dh);
  std::vector<float> acc(static_cast<size_t>(width) * 3);
  for (int y = 0; y < dh; ++y) {
    const Taps& t = vy[static_cast<size_t>(y)];
    std::fill(acc.begin(), acc.end(), 0.0f);
    for (size_t k = 0; k < t.weights.size(); ++k) {
      const float w = t.weights[k];
      const float* in = &mid[static_cast<size_t>(t.first + static_cast<int>(k)) * width * 3];
      for (size_t i = 0; i < acc.size(); ++i) acc[i] += w * in[i];
    }
    Rgb* out = result.row(y);
    for (int x = 0; x < width; ++x)
      out[x] = Rgb{Clamp255(acc[3 * x]), Clamp255(acc[3 * x + 1]), Clamp255(acc[3 * x + 2])};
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
    double bright = std::clamp(v * bf, 0.0, 255.0);
    level[static_cast<size_t>(v)] = Clamp255(170.0 + (bright - 170.0) * cf);
  }
  const int sf = 100 + saturation;  // saturation moves each channel away from the grey
  RgbImage result = source;
  for (Rgb& p : result.pixels()) {
    if (sf != 100) {
      const int grey = (p.r + p.g + p.b) / 3;
      auto sat = [&](int c) { return Clamp255(grey + (c - grey) * sf / 100.0); };
      p = Rgb{sat(p.r), sat(p.g), sat(p.b)};
    }
    p = Rgb{level[p.r], level[p.g], level[p.b]};
  }
  return result;
}

RgbImage FlipHorizontal(const RgbImage& source) {
  RgbImage result = source;
  for (int y = 0; y < result.height(); ++y) std::reverse(result.row(y), result.row(y) + result.width());
  return result;
}

RgbImage FlipVertical(const RgbImage& source) {
  RgbImage result(source.width(), source.height());
  for (int y = 0; y < source.height(); ++y)
    std::copy(source.row(y), source.row(y) + source.width(), result.row(source.height() - 1 - y));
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
      return out;
    }
    case 2: {
      RgbImage out(w, h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.at(w - 1 - x, h - 1 - y) = src.at(x, y);
      return out;
    }
    case 3: {
      RgbImage out(h, w);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.at(h - 1 - y, x) = src.at(x, y);
      return out;
    }
    default:
      return src;
  }
}

}  // namespace

RgbImage Rotate(const RgbImage& source, double degrees) {
  if (source.empty() || !std::isfinite(degrees)) return source;
  double turn = std::fmod(degrees, 360.0);
  if (turn < 0) turn += 360.0;
  double quarters = turn / 90.0;
  if (std::abs(quarters - std::round(quarters)) < 1e-9)
    return RotateQuarters(source, static_cast<int>(std::lround(quarters)) % 4);

  const double a = turn * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
  const int w = source.width(), h = source.height();
  const int nw = std::max(1, static_cast<int>(std::ceil(std::abs(w * c) + std::abs(h * s) - 1e-6)));
  const int nh = std::max(1, static_cast<int>(std::ceil(std::abs(w * s) + std::abs(h * c) - 1e-6)));
  RgbImage out(nw, nh, kWhite);
  const double cx = w / 2.0, cy = h / 2.0, ncx = nw / 2.0, ncy = nh / 2.0;
  // Pixels outside the source read as white, so the edges blend into the white corners.
  auto sample = [&](int x, int y) { return (x < 0 || y < 0 || x >= w || y >= h) ? kWhite : source.at(x, y); };
  for (int oy = 0; oy < nh; ++oy) {
    for (int ox = 0; ox < nw; ++ox) {
      // Inverse of the counter-clockwise turn in y-down coordinates.
      const double dx = ox + 0.5 - ncx, dy = oy + 0.5 - ncy;
      const double sx = c * dx - s * dy + cx - 0.5, sy = s * dx + c * dy + cy - 0.5;
      if (sx <= -1 || sy <= -1 || sx >= w || sy >= h) continue;
      const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
      const double fx = sx - x0, fy = sy - y0;
      const Rgb p00 = sample(x0, y0), p10 = sample(x0 + 1, y0), p01 = sample(x0, y0 + 1),
                p11 = sample(x0 + 1, y0 + 1);
      auto mix = [&](uint8_t Rgb::*ch) {
        double top = p00.*ch + (p10.*ch - p00.*ch) * fx;
        double bottom = p01.*ch + (p11.*ch - p01.*ch) * fx;
        return Clamp255(top + (bottom - top) * fy);
      };
      out.at(ox, oy) = Rgb{mix(&Rgb::r), mix(&Rgb::g), mix(&Rgb::b)};
    }
  }
  return out;
}

}  // namespace tessitype
