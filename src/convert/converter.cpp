#include "convert/converter.h"

#include <algorithm>
#include <array>

namespace tessitype {

const char* const kPresetSymbolSets[5] = {"#MHOKLwaso*,. ", "Xx+=-;,. ", "@%#*+=-:. ", "01  ",
                                          "XY  "};
const std::string DefaultSymbolAlphabet =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz ";
const std::string kDefaultSentence = "ASCII ";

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

}  // namespace

PickedSymbol PickSymbol(Rgb pixel, const std::string& set) {
  PickedSymbol picked;
  picked.index = BandIndex(Gray(pixel), static_cast<int>(set.size()));
  if (static_cast<size_t>(picked.index) <= set.size())
    picked.symbol = set.substr(static_cast<size_t>(picked.index) - 1, 1);
  return picked;
}

ConvertResult ConvertImage(const RgbImage& image, const ConvertOptions& options, bool withCells) {
  ConvertResult result;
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

  std::vector<int> xs(static_cast<size_t>(w));
  for (int c = 0; c < w; ++c) xs[static_cast<size_t>(c)] = CellPosition(options.fontSize, c);

  if (withCells) result.cells.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  ArtCell* cell = result.cells.data();
  int sentencePos = 1;
  for (int r = 0; r < h; ++r) {
    const Rgb* px = image.row(r);
    const int y = CellPosition(options.fontSize, r);
    std::string& line = result.artLines[static_cast<size_t>(r)];
    line.resize(static_cast<size_t>(w) * 2);
    char* out = line.data();
    for (int c = 0; c < w; ++c, out += 2) {
      const Rgb p = px[c];
      char symbol, spacer;
      if (!sentence) {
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
      if (!withCells) continue;
      cell->x = xs[static_cast<size_t>(c)];
      cell->y = y;
      cell->text[0] = symbol;
      cell->text[1] = spacer;
      cell->length = 2;
      cell->color = p;
      ++cell;
    }
  }
  return result;
}

}  // namespace tessitype
