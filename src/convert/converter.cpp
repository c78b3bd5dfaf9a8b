#include "convert/converter.h"

#include <algorithm>
#include <array>
#include <string>
#include <thread>
#include <vector>

#include "base/bands.h"
#include "base/error.h"
#include "convert/image_ops.h"
#include "convert/palette.h"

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

// The glyph and box of one channel; FillShade per channel.
struct ChannelPair {
  uint8_t box, glyph;
};

ChannelPair FillChannel(uint8_t value, float coverage) {
  // The mean is taken in linear light: that is what the eye adds up from a distance, and
  // the terminal palettes mix a cell's two colours the same way (ReduceCellPairs). Mixed in
  // sRGB values instead, the art's cells came out further from the photo's on average.
  const auto linear = [](uint8_t v) { return ToLinear(Rgb{v, v, v}).r; };
  const auto encode = [](float l) { return FromLinear(LinearRgb{l, l, l}).r; };
  uint8_t glyph = static_cast<uint8_t>((value * 45 + 50) / 100);  // 45 % of the sRGB value
  const float want = linear(value);
  float box = (want - coverage * linear(glyph)) / (1 - coverage);
  if (box > 1) {
    // The box is white: the glyph alone makes up the rest, moving toward the box.
    box = 1;
    glyph = encode((want - (1 - coverage)) / coverage);
  }
  return {encode(box), glyph};
}

// FillShade per channel value for cells inking none, one or both of their glyphs, made once:
// the conversion loop looks them up.
using FillTable = std::array<ChannelPair, 256>;
const std::array<FillTable, 3>& FillTables() {
  static const std::array<FillTable, 3> tables = [] {
    std::array<FillTable, 3> t{};
    for (int inked = 0; inked < 3; ++inked)
      for (int v = 0; v < 256; ++v)
        t[static_cast<size_t>(inked)][static_cast<size_t>(v)] =
            FillChannel(static_cast<uint8_t>(v), kGlyphCoverage * static_cast<float>(inked) / 2);
    return t;
  }();
  return tables;
}

// The cells of a style with one character a cell in two colours (result.foreground and
// result.background): one character of the two a text cell holds, half its step, so that
// the halves of a block come out square. `shapes`, when given, is each cell's symbol; for
// filled cells, each takes its character from the art's lines.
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
      if (kind == kFilledCell) {
        cell.text[0] = result.artLines[static_cast<size_t>(r)][static_cast<size_t>(c)];
        cell.length = 1;
      }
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

// Cells below which art is matched on one thread: starting another costs more.
constexpr long long kCellsForAThread = 4096;

// The bands of rows art of `cells` cells in `rows` rows is matched in, one a thread.
int BandsFor(const ConvertOptions& options, long long cells, int rows) {
  const int threads =
      options.threads > 0
          ? options.threads
          : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
  return static_cast<int>(
      std::clamp<long long>(std::min<long long>(threads, cells / kCellsForAThread), 1, rows));
}

// Rows [first, last) of band `band` of `bands` over `rows` rows.
std::pair<int, int> BandRows(int band, int bands, int rows) {
  return {static_cast<int>(static_cast<long long>(rows) * band / bands),
          static_cast<int>(static_cast<long long>(rows) * (band + 1) / bands)};
}

// The samples of row `r` of blocks `height` samples tall and `stride` across: an opaque row of
// whole blocks where it lies, else copied into `band` with transparent or missing samples as
// `background`, marked in `clear` when it is given (it holds the band's samples).
const Rgb* RowOfBlocks(const RgbImage& image, const uint8_t* coverage, Rgb background, int r,
                       int height, size_t stride, std::vector<Rgb>& band,
                       std::vector<uint8_t>* clear) {
  if (!coverage && (r + 1) * height <= image.height() &&
      static_cast<size_t>(image.width()) == stride)
    return image.row(r * height);
  const size_t width = static_cast<size_t>(image.width());
  for (int y = 0; y < height; ++y) {
    const int iy = r * height + y;
    Rgb* out = band.data() + static_cast<size_t>(y) * stride;
    if (!coverage && iy < image.height()) {
      std::copy(image.row(iy), image.row(iy) + width, out);
      std::fill(out + width, out + stride, background);
      continue;
    }
    for (size_t x = 0; x < stride; ++x) {
      const bool blank = iy >= image.height() || x >= width ||
                         Clear(coverage, static_cast<size_t>(iy) * width + x);
      out[x] = blank ? background : image.row(iy)[x];
      if (clear) (*clear)[static_cast<size_t>(y) * stride + x] = blank;
    }
  }
  return band.data();
}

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
  const int bands = BandsFor(options, static_cast<long long>(columns) * rows, rows);
  RunBands(bands, [&](int band) {
    // One row of cells' samples at a time, transparent or missing ones as the background.
    std::vector<Rgb> samples(static_cast<size_t>(columns) * sw * sh);
    std::vector<MosaicMatch> matches(static_cast<size_t>(columns));
    const auto [first, last] = BandRows(band, bands, rows);
    for (int r = first; r < last; ++r) {
      const Rgb* blocks = RowOfBlocks(image, coverage, bg, r, sh, stride, samples, nullptr);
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

ConvertResult ConvertShapes(const RgbImage& image, const ConvertOptions& options, bool withCells) {
  ConvertResult result;
  result.style = ArtStyle::kShapes;
  result.symbolSet = ChooseSymbolSet(options);
  constexpr int sw = kShapeSampleWidth, sh = kShapeSampleHeight;
  const int columns = (image.width() + sw - 1) / sw, rows = (image.height() + sh - 1) / sh;
  result.artLines.resize(static_cast<size_t>(rows));
  const std::string& set = result.symbolSet;
  if (set.empty() || columns == 0) return result;
  if (!options.shapeGlyphs) throw Error("The shapes style was given no glyphs of the art font");
  // The set's own characters take part, each once, however many glyphs were made.
  const std::vector<ShapeGlyph>& glyphs = options.shapeGlyphs->glyphs;
  std::array<int, 256> glyphOf{}, usedOf{};
  glyphOf.fill(-1);
  usedOf.fill(-1);
  for (size_t k = glyphs.size(); k-- > 0;)
    glyphOf[static_cast<unsigned char>(glyphs[k].byte)] = static_cast<int>(k);
  ShapeGlyphs used;
  for (char ch : set) {
    const auto byte = static_cast<unsigned char>(ch);
    if (usedOf[byte] >= 0) continue;
    if (glyphOf[byte] < 0)
      throw Error("The shapes style was given no glyph for a character of its set");
    usedOf[byte] = static_cast<int>(used.glyphs.size());
    used.glyphs.push_back(glyphs[static_cast<size_t>(glyphOf[byte])]);
  }
  // The brightness modes' choice for each grey level, the glyph a flat block keeps.
  std::array<int, 256> ramp{};
  const int count = static_cast<int>(set.size());
  for (int g = 0; g < 256; ++g)
    ramp[static_cast<size_t>(g)] =
        usedOf[static_cast<unsigned char>(set[static_cast<size_t>(BandIndex(g, count)) - 1])];
  const ShapeMatcher matcher(used);
  result.foreground = RgbImage(columns, rows, RgbImage::Unfilled{});
  result.background = RgbImage(columns, rows, RgbImage::Unfilled{});
  const Rgb bg = FromTColor(options.bgColor);
  const uint8_t* coverage = Coverage(image);
  // One row of characters' samples at a time, transparent or missing ones as the background.
  const size_t stride = static_cast<size_t>(columns) * sw;
  const auto matchRows = [&](int first, int last) {
    std::vector<Rgb> band(stride * sh);
    std::vector<uint8_t> clear(coverage ? stride * sh : 0);
    for (int r = first; r < last; ++r) {
      const Rgb* samples =
          RowOfBlocks(image, coverage, bg, r, sh, stride, band, coverage ? &clear : nullptr);
      std::string& line = result.artLines[static_cast<size_t>(r)];
      line.resize(static_cast<size_t>(columns));
      for (int c = 0; c < columns; ++c) {
        // A character wholly over background is blank, as a transparent pixel's is in text.
        bool blank = coverage != nullptr;
        for (int y = 0; y < sh && blank; ++y)
          for (int x = 0; x < sw && blank; ++x)
            blank = clear[static_cast<size_t>(y) * stride + static_cast<size_t>(c) * sw + x];
        if (blank) {
          line[static_cast<size_t>(c)] = ' ';
          result.foreground.at(c, r) = result.background.at(c, r) = bg;
          continue;
        }
        const ShapeMatch m =
            matcher.match(samples + static_cast<size_t>(c) * sw, stride, ramp.data());
        line[static_cast<size_t>(c)] = used.glyphs[m.glyph].byte;
        result.foreground.at(c, r) = m.foreground;
        result.background.at(c, r) = m.background;
      }
    }
  };
  // Each row is matched on its own, so the rows are shared out in bands: the same bytes on any
  // number of threads.
  const int bands = BandsFor(options, static_cast<long long>(columns) * rows, rows);
  RunBands(bands, [&](int band) {
    const auto [first, last] = BandRows(band, bands, rows);
    matchRows(first, last);
  });
  if (withCells) AddTwoColourCells(result, options.fontSize, kFilledCell, nullptr);
  return result;
}

}  // namespace

ArtStyle EffectiveStyle(const ConvertOptions& options) {
  const bool sentence = options.custom && options.customMode == kCustomSentence;
  const bool choice = !sentence && (options.custom || options.preset);
  return options.style == ArtStyle::kShapes && !choice ? ArtStyle::kText : options.style;
}

OptionsInUse UsedOptions(const ConvertOptions& options) {
  OptionsInUse used;
  const bool glyphs = options.style != ArtStyle::kBlocks && options.style != ArtStyle::kMosaic;
  if (!glyphs) return used;
  const bool sentence = options.custom && options.customMode == kCustomSentence;
  used.custom = true;
  used.preset = !options.custom;
  used.presetText = !options.custom && options.preset;
  used.fixedSymbol = !options.custom && !options.preset;
  used.customMode = used.customText = options.custom;
  const ArtStyle style = EffectiveStyle(options);
  used.dither = !sentence && (style == ArtStyle::kText || style == ArtStyle::kFill);
  return used;
}

SampleGrid FineSamples(const ConvertOptions& options, int width, int height) {
  switch (EffectiveStyle(options)) {
    case ArtStyle::kMosaic:
      return {MosaicSampleWidth(width), MosaicSampleHeight(height) / 2};
    case ArtStyle::kShapes:
      return {kShapeCellSamples * width, kShapeCellSamples * height};
    default:
      return {};
  }
}

void CheckFineSamples(const ConvertOptions& options, int width, int height,
                      const ErrorCause& advice) {
  const SampleGrid grid = FineSamples(options, width, height);
  if (static_cast<long long>(grid.width) * grid.height <= kMaxMosaicSamples) return;
  throw Error::OverLimit(
      EffectiveStyle(options) == ArtStyle::kMosaic ? ErrorKind::kMosaicTooManySamples
                                                   : ErrorKind::kShapesTooManySamples,
      {std::to_string(grid.width), std::to_string(grid.height), std::to_string(kMaxMosaicSamples)},
      static_cast<unsigned long long>(kMaxMosaicSamples), advice);
}

void CheckMosaicSamples(int width, int height, const ErrorCause& advice) {
  if (MosaicSampleCount(width, height) <= kMaxMosaicSamples) return;
  throw Error::OverLimit(
      ErrorKind::kMosaicTooManySamples,
      {std::to_string(MosaicSampleWidth(width)), std::to_string(MosaicSampleHeight(height) / 2),
       std::to_string(kMaxMosaicSamples)},
      static_cast<unsigned long long>(kMaxMosaicSamples), advice);
}

FillColors FillShade(Rgb pixel, float coverage) {
  coverage = std::clamp(coverage, 0.f, 1.f);
  if (coverage >= 1) return {pixel, pixel};  // all glyph: no box shows
  const ChannelPair r = FillChannel(pixel.r, coverage), g = FillChannel(pixel.g, coverage),
                    b = FillChannel(pixel.b, coverage);
  return {Rgb{r.box, g.box, b.box}, Rgb{r.glyph, g.glyph, b.glyph}};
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
  if (EffectiveStyle(options) == ArtStyle::kShapes) return ConvertShapes(image, options, withCells);
  ConvertResult result;
  result.style = options.style == ArtStyle::kShapes ? ArtStyle::kText : options.style;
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
  const bool fill = result.style == ArtStyle::kFill;
  const uint8_t* coverage = Coverage(image);
  const Rgb bg = FromTColor(options.bgColor);
  if (fill) {
    result.background = RgbImage(w, h, RgbImage::Unfilled{});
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
    Rgb* glyphs = fill ? result.foreground.row(r) : nullptr;
    Rgb* boxes = fill ? result.background.row(r) : nullptr;
    line.resize(static_cast<size_t>(w) * 2);
    char* out = line.data();
    for (int c = 0; c < w; ++c, out += 2) {
      const bool clear = Clear(coverage, static_cast<size_t>(r) * w + c);
      const Rgb p = clear ? bg : px[c];
      char symbol, spacer;
      if (clear) {
        symbol = spacer = ' ';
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
      Rgb shade = p, box = p;
      if (fill) {
        // A blank glyph inks nothing: the cell's mean is kept with what it draws.
        const FillTable& table =
            FillTables()[static_cast<size_t>((symbol != ' ') + (spacer != ' '))];
        const ChannelPair cr = table[p.r], cg = table[p.g], cb = table[p.b];
        box = boxes[c] = Rgb{cr.box, cg.box, cb.box};
        shade = glyphs[c] = Rgb{cr.glyph, cg.glyph, cb.glyph};
      }
      if (!withCells) continue;
      cell->x = xs[static_cast<size_t>(c)];
      cell->y = y;
      cell->text[0] = symbol;
      cell->text[1] = spacer;
      cell->length = 2;
      cell->color = shade;
      if (fill) {
        cell->kind = kFilledCell;
        cell->boxColor = box;
        cell->width = static_cast<uint16_t>(xs[static_cast<size_t>(c) + 1] - cell->x);
        cell->height = step;
      }
      ++cell;
    }
  }
  return result;
}

}  // namespace tessitype
