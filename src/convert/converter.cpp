#include "convert/converter.h"

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/error.h"
#include "convert/image_ops.h"

namespace tessitype {

const char* const kPresetSymbolSets[5] = {"#MHOKLwaso*,. ", "Xx+=-;,. ", "@%#*+=-:. ", "01  ",
                                          "XY  "};
const std::string DefaultSymbolAlphabet =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz ";
const std::string kDefaultSentence = "ASCII ";
const char kUpperHalfBlock[4] = "\xE2\x96\x80";

std::string ChooseSymbolSet(const ConvertOptions& options) {
  std::string set = options.custom   ? options.customText
                    : options.preset ? options.presetText
                                     : options.fixedSymbol + " ";
  const bool sentence = options.custom && options.customMode == kCustomSentence;
  if (options.invert && !sentence) std::reverse(set.begin(), set.end());
  return set;
}

namespace {

// The 1-based index of the band that a brightness falls in.
int BandIndex(int gray, int count) {
  if (count == 0) count = 1;
  // Sets longer than 255 symbols would make the band width 0; bands stay at least one level
  // wide, so only the brightest pixels reach such a set's tail.
  const int step = std::max(1, 255 / count);
  int index = gray / step;
  if (index == 0) index = 1;
  if (index > count) index = count;
  return index;
}

int Gray(Rgb p) {
  return (p.r + p.g + p.b) / 3;
}

// Which pixels are background for their transparency: null when none is.
const uint8_t* Coverage(const RgbImage& image) {
  return image.opaque() ? nullptr : image.alpha().data();
}
inline bool Clear(const uint8_t* coverage, size_t at) {
  return coverage && coverage[at] < kMinimumCoverage;
}

// The 0-based symbol of each pixel, its brightness dithered (Floyd–Steinberg) toward `count`
// evenly spaced levels. Errors are kept in sixteenths so the four shares add up exactly.
std::vector<uint16_t> DitheredSymbols(const RgbImage& image, int count) {
  const int w = image.width(), h = image.height();
  std::vector<uint16_t> out(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  if (count < 2) return out;
  std::vector<int> here(static_cast<size_t>(w) + 2), below(static_cast<size_t>(w) + 2);
  const int top = 255 * 16, gaps = count - 1;
  const uint8_t* coverage = Coverage(image);
  for (int r = 0; r < h; ++r) {
    here.swap(below);
    std::fill(below.begin(), below.end(), 0);
    const Rgb* px = image.row(r);
    for (int c = 0; c < w; ++c) {
      // Background takes no part: it neither takes nor passes on an error.
      if (Clear(coverage, static_cast<size_t>(r) * w + c)) continue;
      const int value = Gray(px[c]) * 16 + here[static_cast<size_t>(c) + 1];
      const int level = std::clamp((std::clamp(value, 0, top) * gaps + top / 2) / top, 0, gaps);
      out[static_cast<size_t>(r) * w + c] = static_cast<uint16_t>(level);
      const int error = value - level * top / gaps;
      const int right = error * 7 / 16, downLeft = error * 3 / 16, down = error * 5 / 16;
      here[static_cast<size_t>(c) + 2] += right;
      below[static_cast<size_t>(c)] += downLeft;
      below[static_cast<size_t>(c) + 1] += down;
      below[static_cast<size_t>(c) + 2] += error - right - downLeft - down;
    }
  }
  return out;
}

// ContrastShade, inside this file so the conversion loop can inline it.
inline Rgb Shade(Rgb box) {
  // luma = (299 r + 587 g + 114 b) div 1000 > 128
  const int target = 299 * box.r + 587 * box.g + 114 * box.b >= 129000 ? 0 : 255 * 55;
  const auto mix = [target](uint8_t v) {
    return static_cast<uint8_t>((v * 45 + target + 50) / 100);
  };
  return Rgb{mix(box.r), mix(box.g), mix(box.b)};
}

// The cells of a style with one character a cell in two colours (result.foreground and
// result.background): one character of the two a text cell holds, half its step, so that
// the halves of a block come out square. `shapes`, when given, is each cell's symbol.
void AddTwoColourCells(ConvertResult& result, int fontSize, CellKind kind, const uint8_t* shapes) {
  const int columns = result.foreground.width(), rows = result.foreground.height();
  const auto columnAt = [&](int c) { return static_cast<int>((4LL * fontSize * c) / 5); };
  result.cells.reserve(static_cast<size_t>(columns) * static_cast<size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    const int y = CellPosition(fontSize, r);
    const auto height = static_cast<uint16_t>(CellPosition(fontSize, r + 1) - y);
    for (int c = 0; c < columns; ++c) {
      ArtCell cell;
      cell.kind = kind;
      cell.x = columnAt(c);
      cell.y = y;
      cell.width = static_cast<uint16_t>(columnAt(c + 1) - cell.x);
      cell.height = height;
      cell.color = result.foreground.at(c, r);
      cell.boxColor = result.background.at(c, r);
      if (shapes) cell.shape = shapes[static_cast<size_t>(r) * columns + c];
      result.cells.push_back(cell);
    }
  }
}

ConvertResult ConvertBlocks(const RgbImage& image, const ConvertOptions& options, bool withCells) {
  ConvertResult result;
  result.style = ArtStyle::kBlocks;
  const int w = image.width(), rows = (image.height() + 1) / 2;
  result.artLines.resize(static_cast<size_t>(rows));
  if (w == 0) return result;
  std::string line;
  for (int c = 0; c < w; ++c) line += kUpperHalfBlock;
  std::fill(result.artLines.begin(), result.artLines.end(), line);
  const Rgb bg = FromTColor(options.bgColor);
  const uint8_t* coverage = Coverage(image);
  const auto half = [&](int c, int y) {
    return y >= image.height() || Clear(coverage, static_cast<size_t>(y) * w + c) ? bg
                                                                                  : image.at(c, y);
  };
  result.foreground = RgbImage(w, rows, RgbImage::Unfilled{});
  result.background = RgbImage(w, rows, RgbImage::Unfilled{});
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < w; ++c) {
      result.foreground.at(c, r) = half(c, 2 * r);
      result.background.at(c, r) = half(c, 2 * r + 1);
    }
  if (withCells) AddTwoColourCells(result, options.fontSize, kBlockCell, nullptr);
  return result;
}

// Runs work(band) for every band in [0, bands): band 0 on the calling thread, the others on
// threads of their own (on the calling thread, after band 0, when one cannot be started).
// Returns once all have ended, rethrowing the first exception any of them threw.
void RunBands(int bands, const std::function<void(int band)>& work) {
  std::mutex mutex;
  std::exception_ptr first;
  // An exception must not leave a helper's function, which would end the program.
  const auto run = [&](int band) {
    try {
      work(band);
    } catch (...) {
      const std::lock_guard<std::mutex> lock(mutex);
      if (!first) first = std::current_exception();
    }
  };
  // Room for every band first: once a thread runs, nothing may throw before it is joined.
  std::vector<std::thread> helpers;
  std::vector<int> leftHere;
  helpers.reserve(static_cast<size_t>(std::max(bands - 1, 0)));
  leftHere.reserve(helpers.capacity());
  for (int k = 1; k < bands; ++k) {
    try {
      helpers.emplace_back(run, k);
    } catch (...) {
      leftHere.push_back(k);
    }
  }
  run(0);
  for (const int k : leftHere) run(k);
  for (std::thread& t : helpers) t.join();
  if (first) std::rethrow_exception(first);
}

// Cells below which a mosaic is matched on one thread: starting another costs more.
constexpr long long kCellsForAThread = 4096;

ConvertResult ConvertMosaic(const RgbImage& image, const ConvertOptions& options, bool withCells) {
  ConvertResult result;
  result.style = ArtStyle::kMosaic;
  constexpr int sw = kMosaicSampleWidth, sh = kMosaicSampleHeight;
  const int columns = (image.width() + sw - 1) / sw, rows = (image.height() + sh - 1) / sh;
  result.artLines.resize(static_cast<size_t>(rows));
  if (columns == 0) return result;
  result.foreground = RgbImage(columns, rows, RgbImage::Unfilled{});
  result.background = RgbImage(columns, rows, RgbImage::Unfilled{});
  const Rgb bg = FromTColor(options.bgColor);
  const uint8_t* coverage = Coverage(image);
  const MosaicMatcher matcher(options.symbols);
  std::vector<uint8_t> shapes(static_cast<size_t>(columns) * static_cast<size_t>(rows));
  const size_t stride = static_cast<size_t>(columns) * sw;
  // Each row of cells is matched on its own, so the rows are shared out in bands: the same
  // bytes on any number of threads.
  const long long cells = static_cast<long long>(columns) * rows;
  const int threads =
      options.threads > 0
          ? options.threads
          : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
  const int bands = static_cast<int>(
      std::clamp<long long>(std::min<long long>(threads, cells / kCellsForAThread), 1, rows));
  RunBands(bands, [&](int band) {
    // One row of cells' samples at a time, transparent or missing ones as the background.
    std::vector<Rgb> samples(static_cast<size_t>(columns) * sw * sh);
    std::vector<MosaicMatch> matches(static_cast<size_t>(columns));
    const int first = static_cast<int>(static_cast<long long>(rows) * band / bands);
    const int last = static_cast<int>(static_cast<long long>(rows) * (band + 1) / bands);
    for (int r = first; r < last; ++r) {
      // An opaque row of whole blocks is read where it lies.
      const bool whole = !coverage && (r + 1) * sh <= image.height() &&
                         static_cast<size_t>(image.width()) == stride;
      const Rgb* blocks = whole ? image.row(r * sh) : samples.data();
      for (int y = 0; y < sh && !whole; ++y) {
        const int iy = r * sh + y;
        Rgb* out = samples.data() + static_cast<size_t>(y) * stride;
        if (!coverage && iy < image.height()) {
          const size_t inside = static_cast<size_t>(image.width());
          std::copy(image.row(iy), image.row(iy) + inside, out);
          std::fill(out + inside, out + stride, bg);
          continue;
        }
        for (size_t x = 0; x < stride; ++x) {
          const bool inside = iy < image.height() && x < static_cast<size_t>(image.width());
          out[x] = inside && !Clear(coverage, static_cast<size_t>(iy) * image.width() + x)
                       ? image.row(iy)[x]
                       : bg;
        }
      }
      std::string& line = result.artLines[static_cast<size_t>(r)];
      matcher.matchRow(blocks, stride, columns, matches.data());
      for (int c = 0; c < columns; ++c) {
        const MosaicMatch& m = matches[static_cast<size_t>(c)];
        result.foreground.at(c, r) = m.foreground;
        result.background.at(c, r) = m.background;
        shapes[static_cast<size_t>(r) * columns + c] = m.symbol;
        AppendMosaicUtf8(line, m.symbol);
      }
    }
  });
  if (withCells) AddTwoColourCells(result, options.fontSize, kMosaicCell, shapes.data());
  return result;
}

}  // namespace

void CheckMosaicSamples(int width, int height, const std::string& advice) {
  if (MosaicSampleCount(width, height) <= kMaxMosaicSamples) return;
  throw Error::OverLimit("The mosaic would read " + std::to_string(MosaicSampleWidth(width)) +
                             " x " + std::to_string(MosaicSampleHeight(height) / 2) +
                             " samples, more than the limit of " +
                             std::to_string(kMaxMosaicSamples) + "; " + advice,
                         static_cast<unsigned long long>(kMaxMosaicSamples));
}

Rgb ContrastShade(Rgb box) {
  return Shade(box);
}

PickedSymbol PickSymbol(Rgb pixel, const std::string& set) {
  PickedSymbol picked;
  picked.index = BandIndex(Gray(pixel), static_cast<int>(set.size()));
  if (static_cast<size_t>(picked.index) <= set.size())
    picked.symbol = set.substr(static_cast<size_t>(picked.index) - 1, 1);
  return picked;
}

ConvertResult ConvertImage(const RgbImage& image, const ConvertOptions& options, bool withCells) {
  if (options.style == ArtStyle::kBlocks) return ConvertBlocks(image, options, withCells);
  if (options.style == ArtStyle::kMosaic) return ConvertMosaic(image, options, withCells);
  ConvertResult result;
  result.style = options.style;
  result.symbolSet = ChooseSymbolSet(options);
  const std::string& set = result.symbolSet;
  const int w = image.width(), h = image.height();
  result.artLines.resize(static_cast<size_t>(h));
  // An empty set gives empty rows and draws nothing, in every mode.
  if (set.empty() || w == 0) return result;

  const bool sentence = options.custom && options.customMode == kCustomSentence;
  const int count = static_cast<int>(set.size());

  // Brightness modes: the symbol for each of the 256 grey levels, looked up per pixel.
  std::array<char, 256> symbolOf{};
  if (!sentence)
    for (int g = 0; g < 256; ++g)
      symbolOf[static_cast<size_t>(g)] = set[static_cast<size_t>(BandIndex(g, count)) - 1];
  const std::vector<uint16_t> dithered =
      options.dither && !sentence ? DitheredSymbols(image, count) : std::vector<uint16_t>();
  const bool fill = options.style == ArtStyle::kFill;
  const uint8_t* coverage = Coverage(image);
  const Rgb bg = FromTColor(options.bgColor);
  if (fill) {
    result.background = image;
    result.background.setAlpha({});  // its transparent pixels become the background colour
    result.foreground = RgbImage(w, h, RgbImage::Unfilled{});
  }

  std::vector<int> xs(static_cast<size_t>(w) + 1);
  for (int c = 0; c <= w; ++c) xs[static_cast<size_t>(c)] = CellPosition(options.fontSize, c);

  if (withCells) result.cells.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  ArtCell* cell = result.cells.data();
  int sentencePos = 1;
  for (int r = 0; r < h; ++r) {
    const Rgb* px = image.row(r);
    const int y = CellPosition(options.fontSize, r);
    const auto step = static_cast<uint16_t>(CellPosition(options.fontSize, r + 1) - y);
    std::string& line = result.artLines[static_cast<size_t>(r)];
    Rgb* shades = fill ? result.foreground.row(r) : nullptr;
    line.resize(static_cast<size_t>(w) * 2);
    char* out = line.data();
    for (int c = 0; c < w; ++c, out += 2) {
      const bool clear = Clear(coverage, static_cast<size_t>(r) * w + c);
      const Rgb p = clear ? bg : px[c];
      char symbol, spacer;
      if (clear) {
        symbol = spacer = ' ';
        if (fill) result.background.row(r)[c] = bg;
      } else if (!dithered.empty()) {
        symbol = spacer = set[dithered[static_cast<size_t>(r) * w + c]];
      } else if (!sentence) {
        symbol = spacer = symbolOf[static_cast<size_t>(Gray(p))];
      } else {
        spacer = ' ';
        if (Gray(p) >= 255) {
          symbol = ' ';  // pure white: the sentence waits for the next visible pixel
        } else {
          symbol = set[static_cast<size_t>(sentencePos) - 1];
          sentencePos = sentencePos == count ? 1 : sentencePos + 1;
        }
      }
      out[0] = symbol;
      out[1] = spacer;
      const Rgb shade = fill ? Shade(p) : p;
      if (fill) shades[c] = shade;
      if (!withCells) continue;
      cell->x = xs[static_cast<size_t>(c)];
      cell->y = y;
      cell->text[0] = symbol;
      cell->text[1] = spacer;
      cell->length = 2;
      cell->color = shade;
      if (fill) {
        cell->kind = kFilledCell;
        cell->boxColor = p;
        cell->width = static_cast<uint16_t>(xs[static_cast<size_t>(c) + 1] - cell->x);
        cell->height = step;
      }
      ++cell;
    }
  }
  return result;
}

}  // namespace tessitype
