#include "ansi_picture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace tessitype::similarity {
namespace {

// xterm's own first 16 colours, the palette the converter matches 16 colours against.
constexpr Rgb kBasic[16] = {{0, 0, 0},       {205, 0, 0},   {0, 205, 0},   {205, 205, 0},
                            {0, 0, 238},     {205, 0, 205}, {0, 205, 205}, {229, 229, 229},
                            {127, 127, 127}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                            {92, 92, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

// Decodes one character at `i`, moving past it; broken sequences give U+FFFD.
char32_t NextCharacter(const std::string& s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i++);
  if (lead < 0x80) return lead;
  const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0) return U'\uFFFD';
  char32_t c = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k, ++i) {
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return U'\uFFFD';
    c = (c << 6) | (byte(i) & 0x3F);
  }
  return c;
}

struct Rect {
  double x0, y0, x1, y1;  // fractions of the cell
};

void Rasterise(const std::vector<Rect>& rects, Coverage& coverage) {
  coverage.fill(0.0f);
  for (int py = 0; py < kCellHeight; ++py) {
    for (int px = 0; px < kCellWidth; ++px) {
      double area = 0;
      for (const Rect& r : rects) {
        const double w =
            std::min(r.x1 * kCellWidth, px + 1.0) - std::max(r.x0 * kCellWidth, px * 1.0);
        const double h =
            std::min(r.y1 * kCellHeight, py + 1.0) - std::max(r.y0 * kCellHeight, py * 1.0);
        if (w > 0 && h > 0) area += w * h;
      }
      coverage[py * kCellWidth + px] = static_cast<float>(std::min(area, 1.0));
    }
  }
}

std::vector<double> Luma(const RgbImage& image) {
  std::vector<double> y(static_cast<size_t>(image.width()) * image.height());
  for (int r = 0; r < image.height(); ++r) {
    for (int x = 0; x < image.width(); ++x) {
      const Rgb c = image.at(x, r);
      y[static_cast<size_t>(r) * image.width() + x] = 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
    }
  }
  return y;
}

}  // namespace

Rgb XtermColour(int index) {
  if (index < 16) return kBasic[index];
  if (index >= 232) {
    const auto v = static_cast<uint8_t>(8 + 10 * (index - 232));
    return {v, v, v};
  }
  static constexpr uint8_t kLevels[6] = {0, 95, 135, 175, 215, 255};
  index -= 16;
  return {kLevels[index / 36], kLevels[index / 6 % 6], kLevels[index % 6]};
}

AnsiArt ParseAnsi(const std::string& text) {
  AnsiArt art;
  std::vector<AnsiCell> row;
  Rgb fg = kDefaultForeground, bg = kDefaultBackground;
  bool inverse = false;
  const auto put = [&](char32_t c) {
    row.push_back(inverse ? AnsiCell{c, bg, fg} : AnsiCell{c, fg, bg});
  };
  const auto endRow = [&] {
    art.columns = std::max(art.columns, static_cast<int>(row.size()));
    art.rows.push_back(std::move(row));
    row.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\x1b') {
      if (i + 1 >= text.size() || text[i + 1] != '[')
        throw std::runtime_error("an escape that is not a control sequence at byte " +
                                 std::to_string(i));
      size_t end = i + 2;
      while (end < text.size() && !(text[end] >= 0x40 && text[end] <= 0x7E)) ++end;
      if (end >= text.size()) throw std::runtime_error("the text ends inside a control sequence");
      const std::string params = text.substr(i + 2, end - i - 2);
      const char final = text[end];
      i = end + 1;
      std::vector<int> p;
      for (size_t k = 0; k <= params.size();) {
        const size_t semi = std::min(params.find(';', k), params.size());
        const std::string field = params.substr(k, semi - k);
        p.push_back(field.empty() || field[0] == '?' ? 0 : std::stoi(field));
        k = semi + 1;
      }
      const bool privateMode = !params.empty() && params[0] == '?';
      if (final == 'm' && !privateMode) {
        for (size_t k = 0; k < p.size(); ++k) {
          const int c = p[k];
          if (c == 0) {
            fg = kDefaultForeground, bg = kDefaultBackground, inverse = false;
          } else if (c == 7 || c == 27) {
            inverse = c == 7;
          } else if (c == 39) {
            fg = kDefaultForeground;
          } else if (c == 49) {
            bg = kDefaultBackground;
          } else if (c >= 30 && c <= 37) {
            fg = kBasic[c - 30];
          } else if (c >= 40 && c <= 47) {
            bg = kBasic[c - 40];
          } else if (c >= 90 && c <= 97) {
            fg = kBasic[c - 82];
          } else if (c >= 100 && c <= 107) {
            bg = kBasic[c - 92];
          } else if ((c == 38 || c == 48) && k + 1 < p.size()) {
            Rgb colour;
            if (p[k + 1] == 2 && k + 4 < p.size()) {
              colour = {static_cast<uint8_t>(p[k + 2]), static_cast<uint8_t>(p[k + 3]),
                        static_cast<uint8_t>(p[k + 4])};
              k += 4;
            } else if (p[k + 1] == 5 && k + 2 < p.size()) {
              colour = XtermColour(p[k + 2] & 255);
              k += 2;
            } else {
              throw std::runtime_error("a colour of unknown form: ESC[" + params + "m");
            }
            (c == 38 ? fg : bg) = colour;
          }
        }
      } else if (final == 'b' && !row.empty()) {
        const AnsiCell last = row.back();
        row.insert(row.end(), std::max(p[0], 1), last);
      } else if (final == 'C') {
        row.insert(row.end(), std::max(p[0], 1),
                   AnsiCell{U' ', kDefaultForeground, kDefaultBackground});
      } else if (!((final == 'h' || final == 'l') && privateMode) && final != 'K') {
        throw std::runtime_error("a control sequence this measure does not draw: ESC[" + params +
                                 final);
      }
      continue;
    }
    const char32_t c = NextCharacter(text, i);
    if (c == U'\n') {
      endRow();
    } else if (c >= 0x20 && c != 0x7F) {
      put(c);
    }
  }
  if (!row.empty()) endRow();
  return art;
}

bool BlockCoverage(char32_t c, Coverage& coverage) {
  std::vector<Rect> rects;
  if (c == U' ') {
  } else if (c == 0x2580) {
    rects.push_back({0, 0, 1, 0.5});
  } else if (c >= 0x2581 && c <= 0x2588) {
    rects.push_back({0, 1 - (c - 0x2580) / 8.0, 1, 1});
  } else if (c >= 0x2589 && c <= 0x258F) {
    rects.push_back({0, 0, (0x2590 - c) / 8.0, 1});
  } else if (c == 0x2590) {
    rects.push_back({0.5, 0, 1, 1});
  } else if (c >= 0x2591 && c <= 0x2593) {
    // Shades: their dot pattern is finer than a cell, so its mean.
    coverage.fill(static_cast<float>(c - 0x2590) / 4);
    return true;
  } else if (c == 0x2594) {
    rects.push_back({0, 0, 1, 1 / 8.0});
  } else if (c == 0x2595) {
    rects.push_back({7 / 8.0, 0, 1, 1});
  } else if ((c >= 0x2596 && c <= 0x259F) || (c >= 0x1FB00 && c <= 0x1FB3B)) {
    // Bits of the sub-cells, row by row from the top left.
    int bits, across = 2, down;
    if (c <= 0x259F) {
      static constexpr int kQuadrants[10] = {4, 8, 1, 13, 9, 7, 11, 2, 6, 14};
      bits = kQuadrants[c - 0x2596], down = 2;
    } else {
      // The sextants in order of their bits, without the two half blocks U+258C and U+2590.
      bits = static_cast<int>(c - 0x1FB00) + 1;
      if (bits >= 21) ++bits;
      if (bits >= 42) ++bits;
      down = 3;
    }
    for (int b = 0; b < across * down; ++b) {
      if (!(bits >> b & 1)) continue;
      const double x = b % across, y = b / across;
      rects.push_back({x / across, y / down, (x + 1) / across, (y + 1) / down});
    }
  } else {
    return false;
  }
  Rasterise(rects, coverage);
  return true;
}

RgbImage DrawAnsiArt(const AnsiArt& art, const std::function<Coverage(char32_t)>& glyph) {
  RgbImage picture(art.columns * kCellWidth, static_cast<int>(art.rows.size()) * kCellHeight,
                   kDefaultBackground);
  std::map<char32_t, Coverage> masks;
  for (size_t r = 0; r < art.rows.size(); ++r) {
    for (size_t col = 0; col < art.rows[r].size(); ++col) {
      const AnsiCell& cell = art.rows[r][col];
      auto found = masks.find(cell.character);
      if (found == masks.end()) {
        Coverage coverage;
        if (!BlockCoverage(cell.character, coverage)) coverage = glyph(cell.character);
        found = masks.emplace(cell.character, coverage).first;
      }
      const Coverage& m = found->second;
      const auto blend = [](uint8_t b, uint8_t f, float a) {
        return static_cast<uint8_t>(std::lround(b + (f - b) * a));
      };
      for (int y = 0; y < kCellHeight; ++y) {
        Rgb* out = picture.row(static_cast<int>(r) * kCellHeight + y) + col * kCellWidth;
        for (int x = 0; x < kCellWidth; ++x) {
          const float a = m[y * kCellWidth + x];
          out[x] = {blend(cell.background.r, cell.foreground.r, a),
                    blend(cell.background.g, cell.foreground.g, a),
                    blend(cell.background.b, cell.foreground.b, a)};
        }
      }
    }
  }
  return picture;
}

double Ssim(const RgbImage& a, const RgbImage& b) {
  constexpr int kTaps = 11;
  const int w = a.width(), h = a.height();
  if (b.width() != w || b.height() != h)
    throw std::invalid_argument("SSIM of pictures of different sizes");
  if (w < kTaps || h < kTaps) throw std::invalid_argument("SSIM of a picture smaller than 11 × 11");
  double kernel[kTaps], sum = 0;
  for (int k = 0; k < kTaps; ++k) sum += kernel[k] = std::exp(-(k - 5) * (k - 5) / (2 * 1.5 * 1.5));
  for (double& k : kernel) k /= sum;

  const std::vector<double> x = Luma(a), y = Luma(b);
  const int ow = w - kTaps + 1, oh = h - kTaps + 1;
  // The five local moments, filtered across then down.
  std::vector<double> moments[5];
  for (int m = 0; m < 5; ++m) {
    std::vector<double> across(static_cast<size_t>(ow) * h);
    for (int r = 0; r < h; ++r) {
      for (int c = 0; c < ow; ++c) {
        double s = 0;
        for (int k = 0; k < kTaps; ++k) {
          const size_t at = static_cast<size_t>(r) * w + c + k;
          const double v = m == 0   ? x[at]
                           : m == 1 ? y[at]
                           : m == 2 ? x[at] * x[at]
                           : m == 3 ? y[at] * y[at]
                                    : x[at] * y[at];
          s += kernel[k] * v;
        }
        across[static_cast<size_t>(r) * ow + c] = s;
      }
    }
    moments[m].assign(static_cast<size_t>(ow) * oh, 0.0);
    for (int r = 0; r < oh; ++r)
      for (int c = 0; c < ow; ++c)
        for (int k = 0; k < kTaps; ++k)
          moments[m][static_cast<size_t>(r) * ow + c] +=
              kernel[k] * across[static_cast<size_t>(r + k) * ow + c];
  }
  constexpr double kC1 = (0.01 * 255) * (0.01 * 255), kC2 = (0.03 * 255) * (0.03 * 255);
  double total = 0;
  for (size_t i = 0; i < moments[0].size(); ++i) {
    const double mx = moments[0][i], my = moments[1][i];
    const double vx = moments[2][i] - mx * mx, vy = moments[3][i] - my * my;
    const double cov = moments[4][i] - mx * my;
    total += (2 * mx * my + kC1) * (2 * cov + kC2) / ((mx * mx + my * my + kC1) * (vx + vy + kC2));
  }
  return total / static_cast<double>(moments[0].size());
}

double ColourRmse(const RgbImage& a, const RgbImage& b, int blockWidth, int blockHeight) {
  if (a.width() != b.width() || a.height() != b.height())
    throw std::invalid_argument("RMSE of pictures of different sizes");
  const int across = a.width() / blockWidth, down = a.height() / blockHeight;
  double squares = 0;
  long long count = 0;
  for (int by = 0; by < down; ++by) {
    for (int bx = 0; bx < across; ++bx) {
      double diff[3] = {0, 0, 0};
      for (int y = by * blockHeight; y < (by + 1) * blockHeight; ++y) {
        for (int x = bx * blockWidth; x < (bx + 1) * blockWidth; ++x) {
          const Rgb p = a.at(x, y), q = b.at(x, y);
          diff[0] += p.r - q.r, diff[1] += p.g - q.g, diff[2] += p.b - q.b;
        }
      }
      for (double d : diff) squares += d * d;
      count += 3;
    }
  }
  const double n = static_cast<double>(blockWidth) * blockHeight * 255;
  return count ? std::sqrt(squares / count) / n : 0;
}

}  // namespace tessitype::similarity
