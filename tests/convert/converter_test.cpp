#include "convert/converter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "convert/adjusted_picture.h"
#include "convert/image_ops.h"
#include "convert/palette.h"

namespace tessitype {
namespace {

Rgb Grey(int v) {
  return Rgb{uint8_t(v), uint8_t(v), uint8_t(v)};
}

RgbImage Row(std::initializer_list<Rgb> pixels) {
  RgbImage img(static_cast<int>(pixels.size()), 1);
  int x = 0;
  for (Rgb p : pixels) img.at(x++, 0) = p;
  return img;
}

// Every brightness 0..255 against the bands that each set must give.
TEST(PickSymbol, BandsOfThePresetSetsTheFixedSymbolAndTheDefaultAlphabet) {
  struct Band {
    char symbol;
    int from, to;
  };
  struct Case {
    std::string set;
    std::vector<Band> bands;
  } cases[] = {
      {"#MHOKLwaso*,. ",
       {{'#', 0, 35},
        {'M', 36, 53},
        {'H', 54, 71},
        {'O', 72, 89},
        {'K', 90, 107},
        {'L', 108, 125},
        {'w', 126, 143},
        {'a', 144, 161},
        {'s', 162, 179},
        {'o', 180, 197},
        {'*', 198, 215},
        {',', 216, 233},
        {'.', 234, 251},
        {' ', 252, 255}}},
      {"Xx+=-;,. ",
       {{'X', 0, 55},
        {'x', 56, 83},
        {'+', 84, 111},
        {'=', 112, 139},
        {'-', 140, 167},
        {';', 168, 195},
        {',', 196, 223},
        {'.', 224, 251},
        {' ', 252, 255}}},
      {"@%#*+=-:. ",
       {{'@', 0, 49},
        {'%', 50, 74},
        {'#', 75, 99},
        {'*', 100, 124},
        {'+', 125, 149},
        {'=', 150, 174},
        {'-', 175, 199},
        {':', 200, 224},
        {'.', 225, 249},
        {' ', 250, 255}}},
      {"01  ", {{'0', 0, 125}, {'1', 126, 188}, {' ', 189, 255}}},
      {"XY  ", {{'X', 0, 125}, {'Y', 126, 188}, {' ', 189, 255}}},
      {"@ ", {{'@', 0, 253}, {' ', 254, 255}}},
      {"ab", {{'a', 0, 253}, {'b', 254, 255}}},
  };
  for (const auto& c : cases) {
    for (const Band& b : c.bands)
      for (int g = b.from; g <= b.to; ++g)
        EXPECT_EQ(PickSymbol(Grey(g), c.set).symbol, std::string(1, b.symbol))
            << "set \"" << c.set << "\" brightness " << g;
  }
  // The default alphabet: '0' for 0..7, then 4 levels per character, space from 252.
  for (int g = 0; g < 256; ++g) {
    int index = g < 8 ? 1 : std::min(g / 4, 63);
    EXPECT_EQ(PickSymbol(Grey(g), DefaultSymbolAlphabet).symbol,
              DefaultSymbolAlphabet.substr(static_cast<size_t>(index) - 1, 1))
        << g;
  }
}

TEST(PickSymbol, BrightnessIsTheTruncatedMeanAndOddSetsAreSafe) {
  std::string sixteen = "ABCDEFGHIJKLMNOP";
  EXPECT_EQ(PickSymbol(Grey(255), sixteen).symbol, "P");
  EXPECT_EQ(PickSymbol(Grey(239), sixteen).symbol, "O");
  EXPECT_EQ(PickSymbol(Rgb{255, 255, 254}, "@ ").symbol, " ");  // 764 div 3 = 254
  EXPECT_EQ(PickSymbol(Rgb{255, 253, 253}, "@ ").symbol, "@");  // 761 div 3 = 253
  EXPECT_EQ(PickSymbol(Rgb{253, 253, 253}, "@ ").symbol, "@");
  EXPECT_EQ(PickSymbol(Grey(0), "").symbol, "");
  EXPECT_EQ(PickSymbol(Grey(255), "").symbol, "");
  // Longer than 255 symbols: bands one level wide, the tail only for the brightest pixels.
  std::string long300(300, 'a');
  long300[254] = 'Z';
  long300[299] = 'E';
  EXPECT_EQ(PickSymbol(Grey(0), long300).symbol, "a");
  EXPECT_EQ(PickSymbol(Grey(255), long300).symbol, "Z");
  EXPECT_EQ(PickSymbol(Grey(255), long300).index, 255);
}

TEST(ConvertImage, ChoosesTheSetByTheModeRules) {
  ConvertOptions o;
  EXPECT_EQ(ChooseSymbolSet(o), "#MHOKLwaso*,. ");
  o.preset = false;
  EXPECT_EQ(ChooseSymbolSet(o), "@ ");
  o.fixedSymbol = "";
  EXPECT_EQ(ChooseSymbolSet(o), " ");
  o.custom = true;
  EXPECT_EQ(ChooseSymbolSet(o), DefaultSymbolAlphabet);
  o.customMode = kCustomSentence;
  o.customText = "Hi";
  EXPECT_EQ(ChooseSymbolSet(o), "Hi");
  EXPECT_EQ(std::string(kPresetSymbolSets[3]), "01  ");
  EXPECT_EQ(DefaultSymbolAlphabet.size(), 63u);
  EXPECT_EQ(kDefaultSentence, "ASCII ");
}

TEST(ConvertImage, EmptyPictureAndEmptySetGiveNoCells) {
  ConvertOptions o;
  ConvertResult empty = ConvertImage(RgbImage(), o);
  EXPECT_TRUE(empty.artLines.empty());
  EXPECT_TRUE(empty.cells.empty());

  RgbImage img(3, 2, kBlack);
  for (bool sentence : {false, true}) {
    o.custom = true;
    o.customMode = sentence ? kCustomSentence : kCustomSymbols;
    o.customText = "";
    ConvertResult r = ConvertImage(img, o);
    EXPECT_EQ(r.artLines, std::vector<std::string>(2, "")) << sentence;
    EXPECT_TRUE(r.cells.empty());
  }
  o = ConvertOptions();
  o.presetText = "";
  EXPECT_EQ(ConvertImage(img, o).artLines, std::vector<std::string>(2, ""));
}

TEST(ConvertImage, OneBlackPixelAndTheFixedSymbolAtTheTopOfTheScale) {
  ConvertOptions o;
  ConvertResult r = ConvertImage(Row({kBlack}), o);
  ASSERT_EQ(r.artLines, std::vector<std::string>{"##"});
  ASSERT_EQ(r.cells.size(), 1u);
  EXPECT_EQ(std::string(r.cells[0].text, 2), "##");
  EXPECT_EQ(r.cells[0].x, 0);
  EXPECT_EQ(r.cells[0].y, 0);
  EXPECT_EQ(r.cells[0].color, kBlack);

  o.preset = false;
  r = ConvertImage(Row({Rgb{255, 255, 254}, Grey(253), kWhite, Rgb{10, 20, 30}}), o);
  EXPECT_EQ(r.artLines[0], "  @@  @@");
  EXPECT_EQ(r.cells[3].color, (Rgb{10, 20, 30}));
}

TEST(ConvertImage, SentenceRunsOverNonWhitePixelsAcrossRowsAndRestartsEachRun) {
  ConvertOptions o;
  o.custom = true;
  o.customMode = kCustomSentence;
  o.customText = "AB";
  RgbImage img(4, 2, kBlack);
  img.at(1, 0) = kWhite;
  img.at(2, 1) = Rgb{255, 255, 254};  // not pure white: takes a letter
  ConvertResult r = ConvertImage(img, o);
  EXPECT_EQ(r.artLines[0], "A   B A ");
  EXPECT_EQ(r.artLines[1], "B A B A ");
  EXPECT_EQ(ConvertImage(img, o).artLines, r.artLines);  // nothing carries over
}

TEST(ConvertImage, CellsSitOnTheGridOfTheFontSize) {
  // Column and row starts, (8 × size × index) div 5.
  struct Case {
    int size;
    std::vector<int> starts;
  } cases[] = {
      {8, {0, 12, 25, 38, 51, 64, 76, 89, 102, 115, 128}},
      {10, {0, 16, 32, 48}},
      {12, {0, 19, 38, 57, 76, 96}},
  };
  for (const auto& c : cases)
    for (size_t i = 0; i < c.starts.size(); ++i)
      EXPECT_EQ(CellPosition(c.size, static_cast<int>(i)), c.starts[i]) << c.size << " " << i;

  ConvertOptions o;
  RgbImage img(60, 3, Grey(100));
  ConvertResult r = ConvertImage(img, o);
  const ArtCell& cell = r.cells[2 * 60 + 5];
  EXPECT_EQ(cell.x, 64);
  EXPECT_EQ(cell.y, 25);
  EXPECT_EQ(r.cells.back().x, 755);
  ASSERT_EQ(r.artLines.size(), 3u);
  for (const auto& line : r.artLines) EXPECT_EQ(line, std::string(120, 'K'));
}

TEST(ConvertImage, RowsAloneAreTheRowsOfAFullRun) {
  RgbImage img(7, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) img.at(x, y) = Rgb{uint8_t(x * 36), uint8_t(y * 50), 90};
  for (bool sentence : {false, true}) {
    ConvertOptions options;
    options.custom = sentence;
    options.customMode = kCustomSentence;
    options.customText = "ASCII ";
    const ConvertResult full = ConvertImage(img, options);
    const ConvertResult rows = ConvertImage(img, options, false);
    EXPECT_EQ(rows.artLines, full.artLines);
    EXPECT_EQ(rows.symbolSet, full.symbolSet);
    EXPECT_TRUE(rows.cells.empty());
    EXPECT_EQ(full.cells.size(), 35u);
  }
}

// A flat grey dithered over a set: each symbol's share is how near the grey lies to the
// symbol's level (levels evenly spaced 0..255). Without dithering every cell takes the band.
TEST(ConvertImage, DitheringMixesTheNearestLevelsInProportion) {
  struct Case {
    int grey;
    std::string set;
    std::vector<double> shares;
  } cases[] = {
      {128, "# ", {0.498, 0.502}}, {64, "#+ ", {0.498, 0.502, 0}}, {191, "#+ ", {0, 0.502, 0.498}},
      {0, "#+ ", {1, 0, 0}},       {255, "#+ ", {0, 0, 1}},        {200, "#", {1}},
  };
  for (const auto& c : cases) {
    const RgbImage flat(60, 40, Grey(c.grey));
    ConvertOptions o;
    o.presetText = c.set;
    o.dither = true;
    const ConvertResult r = ConvertImage(flat, o);
    for (size_t k = 0; k < c.set.size(); ++k) {
      size_t count = 0;
      for (const auto& line : r.artLines) count += std::count(line.begin(), line.end(), c.set[k]);
      EXPECT_NEAR(count / (2.0 * 60 * 40), c.shares[k], 0.02) << c.grey << " " << c.set[k];
    }
    EXPECT_EQ(r.cells[7].text[0], r.artLines[0][14]);
    o.dither = false;
    const char band = PickSymbol(Grey(c.grey), c.set).symbol[0];
    EXPECT_EQ(ConvertImage(flat, o).artLines, std::vector<std::string>(40, std::string(120, band)));
  }
}

TEST(ConvertImage, DitheringLeavesTheSentenceAlone) {
  ConvertOptions o;
  o.custom = true;
  o.customMode = kCustomSentence;
  o.customText = "AB";
  const RgbImage grey(5, 3, Grey(128));
  const ConvertResult plain = ConvertImage(grey, o);
  o.dither = true;
  EXPECT_EQ(ConvertImage(grey, o).artLines, plain.artLines);
}

// Everything a conversion gives, as bytes: rows, cells and the colours per cell.
std::string ArtBytes(const ConvertResult& r) {
  std::string bytes;
  for (const std::string& line : r.artLines) bytes += line + '\n';
  for (const ArtCell& c : r.cells)
    bytes += std::to_string(c.x) + ',' + std::to_string(c.y) + std::string(c.text, c.length) +
             char(c.color.r) + char(c.color.g) + char(c.color.b) + char(c.kind) +
             char(c.boxColor.r) + char(c.boxColor.g) + char(c.boxColor.b) +
             std::to_string(c.width) + ',' + std::to_string(c.height) + char(c.shape);
  for (const RgbImage* image : {&r.foreground, &r.background})
    for (int y = 0; y < image->height(); ++y)
      for (int x = 0; x < image->width(); ++x)
        bytes +=
            std::string{char(image->at(x, y).r), char(image->at(x, y).g), char(image->at(x, y).b)};
  return bytes + std::to_string(int(r.style));
}

// An option the art ignores in a style and mode leaves every byte as it was; one it uses
// changes them.
TEST(UsedOptions, TheArtChangesWithExactlyTheOptionsInUse) {
  RgbImage picture(48, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x)
      picture.at(x, y) = Rgb{uint8_t(x * 5), uint8_t(y * 5), uint8_t((x * 7 + y * 3) % 256)};
  // Glyphs for every byte, each of its own shape, for the shapes style.
  auto glyphs = std::make_shared<ShapeGlyphs>();
  for (int b = 0; b < 256; ++b) {
    ShapeGlyph g;
    g.byte = char(b);
    for (int k = 0; k < kShapeSamples; ++k)
      g.coverage[size_t(k)] = uint8_t((b * 37 + k * 11) % 256);
    glyphs->glyphs.push_back(g);
  }
  const struct {
    const char* name;
    bool custom, preset;
    int customMode;
  } modes[] = {{"preset set", false, true, kCustomSymbols},
               {"fixed symbol", false, false, kCustomSymbols},
               {"custom symbols", true, true, kCustomSymbols},
               {"sentence", true, true, kCustomSentence}};
  const struct {
    const char* name;
    bool OptionsInUse::*used;
    void (*change)(ConvertOptions&);
  } options[] = {
      {"custom", &OptionsInUse::custom, [](ConvertOptions& o) { o.custom = !o.custom; }},
      {"preset", &OptionsInUse::preset, [](ConvertOptions& o) { o.preset = !o.preset; }},
      {"preset text", &OptionsInUse::presetText,
       [](ConvertOptions& o) { o.presetText = "Xx+=-;,. "; }},
      {"fixed symbol", &OptionsInUse::fixedSymbol, [](ConvertOptions& o) { o.fixedSymbol = "%"; }},
      {"custom mode", &OptionsInUse::customMode,
       [](ConvertOptions& o) { o.customMode = kCustomSymbols + kCustomSentence - o.customMode; }},
      {"custom text", &OptionsInUse::customText, [](ConvertOptions& o) { o.customText = "AOx. "; }},
      {"dither", &OptionsInUse::dither, [](ConvertOptions& o) { o.dither = !o.dither; }},
  };
  for (ArtStyle style :
       {ArtStyle::kText, ArtStyle::kFill, ArtStyle::kBlocks, ArtStyle::kMosaic, ArtStyle::kShapes})
    for (const auto& mode : modes) {
      ConvertOptions o;
      o.style = style;
      o.custom = mode.custom;
      o.preset = mode.preset;
      o.customMode = mode.customMode;
      if (mode.customMode == kCustomSentence) o.customText = kDefaultSentence;
      o.shapeGlyphs = glyphs;
      const std::string art = ArtBytes(ConvertImage(picture, o));
      const OptionsInUse used = UsedOptions(o);
      for (const auto& option : options) {
        ConvertOptions changed = o;
        option.change(changed);
        EXPECT_EQ(ArtBytes(ConvertImage(picture, changed)) != art, used.*option.used)
            << "style " << int(style) << ", " << mode.name << ", " << option.name;
      }
    }
}

// Blocks: two picture rows a cell row, half a text cell wide; an odd last row is finished
// with the background.
TEST(ConvertImage, BlocksPairThePictureRows) {
  RgbImage img(3, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) img.at(x, y) = Rgb{uint8_t(10 * x), uint8_t(10 * y), 7};
  ConvertOptions o;
  o.style = ArtStyle::kBlocks;
  o.bgColor = 0x030201;
  const ConvertResult r = ConvertImage(img, o);
  EXPECT_EQ(r.artLines, std::vector<std::string>(2, "\u2580\u2580\u2580"));
  ASSERT_EQ(r.cells.size(), 6u);
  const ArtCell& c = r.cells[4];  // column 1, row 1
  EXPECT_EQ(c.kind, kBlockCell);
  EXPECT_EQ(c.length, 0);
  EXPECT_EQ(c.color, (Rgb{10, 20, 7}));
  EXPECT_EQ(c.boxColor, (Rgb{1, 2, 3}));
  EXPECT_EQ((std::vector<int>{c.x, c.y, c.width, c.height}), (std::vector<int>{6, 12, 6, 13}));
  EXPECT_EQ(r.cells[1].boxColor, (Rgb{10, 10, 7}));
  EXPECT_EQ(r.foreground.at(2, 0), (Rgb{20, 0, 7}));
  EXPECT_EQ(r.background.at(2, 0), (Rgb{20, 10, 7}));
}

// A picture with transparency: its pixels over white, and how much of each it covers.
RgbImage Transparent(int w, int h, const std::vector<Rgb>& pixels,
                     const std::vector<uint8_t>& alpha) {
  RgbImage img(w, h, RgbImage::Unfilled{});
  std::copy(pixels.begin(), pixels.end(), img.pixels().begin());
  img.setAlpha(alpha);
  return img;
}

// Transparent and mostly transparent pixels are background in every mode, style and direction
// of the set: a light set read from its end would otherwise give them its darkest symbol.
// Seen from a distance a filled cell is its pixel's colour: the box and the glyphs mix, in
// linear light, to it. The glyphs are darker than the box wherever the channels leave room
// (a channel at 0 or 255 forces both to it), and the pair moves smoothly through mid grey.
TEST(FillShade, TheCellsMeanIsThePixelsWithAVisibleGlyph) {
  struct Case {
    const char* name;
    Rgb pixel;
    bool visible;  // the glyph stands out from its box
  } cases[] = {{"black", kBlack, false},
               {"white", kWhite, false},
               {"near white", Grey(250), true},
               {"grey 127", Grey(127), true},
               {"grey 128", Grey(128), true},
               {"grey 129", Grey(129), true},
               {"saturated red", Rgb{220, 20, 20}, true},
               {"full red", Rgb{255, 0, 0}, false},
               {"dark blue", Rgb{20, 30, 120}, true}};
  const float k = kGlyphCoverage;
  for (const Case& c : cases) {
    const FillColors f = FillShade(c.pixel);
    const LinearRgb box = ToLinear(f.box), glyph = ToLinear(f.glyph);
    const Rgb mean = FromLinear({(1 - k) * box.r + k * glyph.r, (1 - k) * box.g + k * glyph.g,
                                 (1 - k) * box.b + k * glyph.b});
    const int channels[3][3] = {{c.pixel.r, f.box.r, f.glyph.r},
                                {c.pixel.g, f.box.g, f.glyph.g},
                                {c.pixel.b, f.box.b, f.glyph.b}};
    const int means[3] = {mean.r, mean.g, mean.b};
    int contrast = 0;
    for (int i = 0; i < 3; ++i) {
      EXPECT_LE(std::abs(means[i] - channels[i][0]), 1) << c.name << " channel " << i;
      EXPECT_LE(channels[i][2], channels[i][1]) << c.name << ": the glyph is the darker";
      contrast = std::max(contrast, channels[i][1] - channels[i][2]);
    }
    EXPECT_EQ(contrast >= 24, c.visible) << c.name << ": box and glyph " << contrast << " apart";
  }
  // No flip on the grey ramp: through mid grey a step moves each colour a level at most, and
  // nowhere near the jump of 140 a shade flipping at 128 would make; the glyph fades fastest
  // just below white, where the box has reached white.
  for (int v = 1; v < 256; ++v) {
    const FillColors before = FillShade(Grey(v - 1)), here = FillShade(Grey(v));
    const int most = v >= 127 && v <= 129 ? 1 : 16;
    EXPECT_LE(std::abs(here.glyph.r - before.glyph.r), most) << v;
    EXPECT_LE(std::abs(here.box.r - before.box.r), std::min(most, 2)) << v;
  }
}

// The art's cells draw the pair; a blank cell inks nothing and keeps its pixel's colour.
TEST(ConvertImage, FilledCellsDrawTheShadePair) {
  ConvertOptions o;
  o.style = ArtStyle::kFill;
  o.presetText = "#  ";
  const RgbImage img = Row({Rgb{200, 60, 30}, Grey(230)});
  const ConvertResult r = ConvertImage(img, o);
  ASSERT_EQ(r.artLines, (std::vector<std::string>{"##  "}));
  ASSERT_EQ(r.cells.size(), 2u);
  const FillColors inked = FillShade(img.at(0, 0));
  EXPECT_EQ(r.cells[0].boxColor, inked.box);
  EXPECT_EQ(r.cells[0].color, inked.glyph);
  EXPECT_EQ(r.background.at(0, 0), inked.box);
  EXPECT_EQ(r.foreground.at(0, 0), inked.glyph);
  EXPECT_EQ(r.cells[1].boxColor, Grey(230));
  EXPECT_EQ(r.background.at(1, 0), Grey(230));
}

TEST(ConvertImage, TransparencyStaysBackground) {
  // Two rows: black, transparent white, mostly transparent, mostly opaque grey, white.
  const std::vector<Rgb> pixels = {kBlack, kWhite, Grey(230), Grey(140), kWhite,
                                   kWhite, kBlack, kWhite,    Grey(40),  kWhite};
  const std::vector<uint8_t> alpha = {255, 0, 100, 200, 255, 0, 255, 127, 128, 0};
  const RgbImage img = Transparent(5, 2, pixels, alpha);
  const auto clear = [&](size_t i) { return alpha[i] < kMinimumCoverage; };
  struct Mode {
    const char* name;
    bool custom, preset;
    int customMode;
  } modes[] = {{"preset", false, true, kCustomSymbols},
               {"fixed", false, false, kCustomSymbols},
               {"custom", true, true, kCustomSymbols},
               {"sentence", true, true, kCustomSentence}};
  const Rgb bg{0, 0, 0};
  for (const Mode& mode : modes)
    for (ArtStyle style : {ArtStyle::kText, ArtStyle::kFill, ArtStyle::kBlocks})
      for (bool invert : {false, true})
        for (bool dither : {false, true}) {
          ConvertOptions o;
          o.custom = mode.custom;
          o.preset = mode.preset;
          o.customMode = mode.customMode;
          o.customText = mode.customMode == kCustomSentence ? "AB" : "XYZ";
          o.style = style;
          o.invert = invert;
          o.dither = dither;
          o.bgColor = ToTColor(bg);
          const ConvertResult r = ConvertImage(img, o);
          const std::string what = std::string(mode.name) + " style " +
                                   std::to_string(static_cast<int>(style)) + " invert " +
                                   std::to_string(invert) + " dither " + std::to_string(dither);
          if (style == ArtStyle::kBlocks) {
            ASSERT_EQ(r.cells.size(), 5u) << what;
            for (size_t x = 0; x < 5; ++x) {
              EXPECT_EQ(r.cells[x].color == bg, clear(x) || pixels[x] == bg) << what << " " << x;
              EXPECT_EQ(r.cells[x].boxColor == bg, clear(x + 5) || pixels[x + 5] == bg)
                  << what << " " << x;
            }
            continue;
          }
          ASSERT_EQ(r.cells.size(), 10u) << what;
          for (size_t i = 0; i < 10; ++i) {
            const char* text = r.artLines[i / 5].data() + 2 * (i % 5);
            const ArtCell& cell = r.cells[i];
            if (!clear(i)) {
              // The opaque white pixel ending the first row shows the set's direction: the
              // preset and fixed sets end in a space, which the inverted set starts with.
              if (i == 4 && mode.customMode != kCustomSentence) {
                EXPECT_EQ(text[0] != ' ', invert || mode.custom) << what;
              }
              continue;
            }
            EXPECT_EQ(std::string(text, 2), "  ") << what << " " << i;
            EXPECT_EQ(std::string(cell.text, cell.length), "  ") << what << " " << i;
            if (style == ArtStyle::kFill) {
              EXPECT_EQ(cell.boxColor, bg) << what << " " << i;
              EXPECT_EQ(r.background.at(static_cast<int>(i % 5), static_cast<int>(i / 5)), bg);
            }
          }
          if (mode.customMode == kCustomSentence) {  // the sentence skips the background
            EXPECT_EQ(r.artLines, (std::vector<std::string>{"A     B   ", "  A   B   "})) << what;
          }
        }
  // Without its transparency the transparent white pixel is white, which the inverted set
  // shows.
  ConvertOptions o;
  o.invert = true;
  RgbImage opaque = img;
  opaque.setAlpha({});
  EXPECT_EQ(ConvertImage(opaque, o).artLines[0].substr(2, 2), "##");
  EXPECT_EQ(ConvertImage(img, o).artLines[0].substr(2, 2), "  ");
}

// The coverage moves with the pixels through every step that makes the working picture. The
// picture's colour is the inverse of its coverage, so that both must land alike (within the
// rounding of a filter).
TEST(ConvertImage, TransparencyFollowsThePixelsThroughEveryStep) {
  const int w = 7, h = 5;
  std::vector<Rgb> pixels;
  std::vector<uint8_t> alpha;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      alpha.push_back(static_cast<uint8_t>((x * 40 + y * 13) % 256));
      pixels.push_back(Grey(255 - alpha.back()));
    }
  const RgbImage img = Transparent(w, h, pixels, alpha);
  struct Step {
    const char* name;
    RgbImage (*apply)(const RgbImage&);
  } steps[] = {
      {"wider", [](const RgbImage& p) { return Resample(p, 19); }},
      {"narrower", [](const RgbImage& p) { return Resample(p, 3, 2); }},
      {"flip h", FlipHorizontal},
      {"flip v", FlipVertical},
      {"90", [](const RgbImage& p) { return Rotate(p, 90); }},
      {"180", [](const RgbImage& p) { return Rotate(p, -180); }},
      {"270", [](const RgbImage& p) { return Rotate(p, 270); }},
      {"30", [](const RgbImage& p) { return Rotate(p, 30); }},
  };
  for (const Step& step : steps) {
    const RgbImage out = step.apply(img);
    ASSERT_EQ(out.alpha().size(), out.pixels().size()) << step.name;
    for (size_t i = 0; i < out.pixels().size(); ++i)
      ASSERT_LE(std::abs(out.alpha()[i] - (255 - out.pixels()[i].r)), 1) << step.name << " " << i;
    // An opaque picture stays without coverage.
    EXPECT_TRUE(step.apply(RgbImage(w, h, Grey(9))).opaque()) << step.name;
  }
  EXPECT_EQ(AdjustBrightnessContrastSaturation(img, 40, 20, 10).alpha(), img.alpha());
  // The window's working picture: adjusted after a free turn and a resample.
  AdjustedPicture working;
  working.setPicture(img);
  working.rotate(45);
  working.setAdjustment(Adjustment{-50, 0, 0});
  AdjustedPicture small;
  small.resampleFrom(working, 4);
  small.flipHorizontal();
  EXPECT_EQ(small.picture().alpha().size(), small.picture().pixels().size());
  EXPECT_EQ(small.picture().alpha(), small.unadjusted().alpha());
  // Corners of a free turn are transparent too.
  EXPECT_EQ(working.picture().alphaAt(0, 0), 0);
}

TEST(RgbImage, CoverageOpaqueEverywhereIsNone) {
  RgbImage img(2, 1);
  img.setAlpha({255, 255});
  EXPECT_TRUE(img.opaque());
  img.setAlpha({255, 3});
  EXPECT_EQ(img.alphaAt(1, 0), 3);
  EXPECT_NE(img, RgbImage(2, 1));
  EXPECT_THROW(img.setAlpha({1, 2, 3}), std::invalid_argument);
}

}  // namespace
}  // namespace tessitype
