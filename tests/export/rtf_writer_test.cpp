#include "export/rtf_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/rtf_reader.h"

namespace tessitype {
namespace {

using test::RtfControlWord;
using test::RtfParagraphs;

TEST(RtfWriter, HeaderDeclaresFontSizeCodePageAndCharset) {
  FontSpec font;
  font.family = "Courier New";
  font.pointSize = 8;
  std::string rtf = BuildRtf({"AB"}, font, 1252);
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252\\deff0", 0), 0u) << rtf;
  EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\fnil\\fcharset0 Courier New;}}"), std::string::npos);
  EXPECT_NE(rtf.find("\\f0\\fs16 AB}"), std::string::npos) << rtf;
  EXPECT_EQ(rtf.find("\\colortbl"), std::string::npos);
  EXPECT_EQ(rtf.find("\\cf"), std::string::npos);

  std::string cyr = BuildRtf({"x"}, font, 1251);
  EXPECT_NE(cyr.find("\\ansicpg1251"), std::string::npos);
  EXPECT_NE(cyr.find("\\fcharset204 "), std::string::npos);
  EXPECT_NE(BuildRtf({"x"}, font, 1253).find("\\fcharset161 "), std::string::npos);
}

TEST(RtfWriter, StylesOfTheFontAreCarried) {
  FontSpec font;
  font.family = "Liberation Sans";
  font.pointSize = 24;
  font.bold = true;
  font.italic = true;
  font.underline = true;
  font.strikeOut = true;
  std::string rtf = BuildRtf({"x"}, font, 1252);
  EXPECT_NE(rtf.find("\\fs48\\b\\i\\ul\\strike x"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("Liberation Sans;"), std::string::npos);
}

TEST(RtfWriter, LinesComeBackByteForByteOneParagraphEach) {
  std::string allBytes;
  for (int b = 1; b < 256; ++b) allBytes += static_cast<char>(b);
  const std::vector<std::vector<std::string>> cases = {
      {"##MMHH", "..,,  "},
      {"\\{}", "}{\\\\", "a\\par b"},  // specials and text that looks like markup
      {"", "  lead", "", "trail  "},   // empty lines and spaces at either end
      {"\xC0\xFF\x80\xE9", allBytes},  // upper half and control codes
      {std::string("\0\x01\x1f\t", 4)},
  };
  for (auto lines : cases) {
    std::string rtf = BuildRtf(lines, FontSpec{}, 1251);
    // Line ends inside a line would split it in a word processor: they come back as spaces.
    for (auto& line : lines)
      for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    EXPECT_EQ(RtfParagraphs(rtf), lines) << rtf;
    // Nothing outside plain ASCII reaches the file.
    for (unsigned char c : rtf) EXPECT_TRUE(c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F));
  }
}

TEST(RtfWriter, EscapesInTheFontName) {
  FontSpec font;
  font.family = "Odd;{Name}";
  EXPECT_NE(BuildRtf({"x"}, font, 1252).find(" Odd\\'3b\\{Name\\};}}"), std::string::npos);
  font.family = "\xD0\x9C\xD0\xBE\xD0\xBD\xD0\xBE";  // "Моно" in UTF-8
  EXPECT_NE(BuildRtf({"x"}, font, 1251).find(" \\u1052?\\u1086?\\u1085?\\u1086?;}}"),
            std::string::npos);
}

// The page holds the longest line; past the widest page the font is set smaller until it does
// (a 300-cell fill art is 600 characters: 4 points), down to 1 point.
TEST(RtfWriter, ThePageHoldsTheLongestLineAtAFontSizeThatFits) {
  const struct {
    const char* name;
    size_t longest;
    int points;
    int advanceMilliEm;
    long width, height;  // twips
    long halfPoints;
  } cases[] = {
      {"narrow: A4 upright", 80, 8, 600, 11906, 16838, 16},
      {"A4 turned", 120, 8, 600, 16838, 11906, 16},
      {"wider: A4's proportions", 200, 8, 600, 20736, 14663, 16},
      {"a narrower face", 200, 9, 500, 19530, 13810, 18},
      {"nearly as wide as pages get at 8 points", 313, 8, 600, 31584, 22333, 16},
      {"300 fill cells: 4 points", 600, 8, 600, 30288, 21417, 8},
      {"1000 characters: 2.5 points", 1000, 8, 600, 31470, 22253, 5},
      {"2000 characters from 14 points: 1 point", 2000, 14, 600, 25452, 17997, 2},
      {"past even 1 point: the widest page, wrapped", 6000, 8, 600, 31680, 22401, 2},
  };
  for (const auto& c : cases) {
    FontSpec font;
    font.pointSize = c.points;
    const std::vector<std::string> lines = {"ab", std::string(c.longest, '#'), ""};
    const std::string rtf = BuildRtf(lines, font, 1252, c.advanceMilliEm);
    EXPECT_EQ(RtfControlWord(rtf, "paperw"), c.width) << c.name;
    EXPECT_EQ(RtfControlWord(rtf, "paperh"), c.height) << c.name;
    EXPECT_EQ(RtfControlWord(rtf, "fs"), c.halfPoints) << c.name;
    EXPECT_EQ(RtfFontHalfPoints(lines, font, c.advanceMilliEm), c.halfPoints) << c.name;
    EXPECT_EQ(RtfControlWord(rtf, "landscape").has_value(), c.width > c.height) << c.name;
    for (const char* margin : {"margl", "margr", "margt", "margb"})
      EXPECT_EQ(RtfControlWord(rtf, margin), 720) << c.name << margin;
    // The text area holds the line at the size set, unless even 1 point is too large.
    const double lineWidth = 10.0 * c.halfPoints * c.advanceMilliEm / 1000 * c.longest;
    const long textWidth = RtfControlWord(rtf, "paperw").value_or(0) -
                           RtfControlWord(rtf, "margl").value_or(0) -
                           RtfControlWord(rtf, "margr").value_or(0);
    EXPECT_EQ(textWidth >= lineWidth, c.longest < 6000) << c.name;
    EXPECT_EQ(RtfParagraphs(rtf), lines) << c.name;
  }
}

// Block cells are one character each, whatever their UTF-8 length: 100 of them fit A4 upright.
TEST(RtfWriter, BlockCellsAreOneCharacterEach) {
  std::string line;
  for (int i = 0; i < 100; ++i) line += "\u2580";
  const RgbImage text(100, 1, Rgb{0, 0, 255}), box(100, 1, Rgb{0, 200, 0});
  const RtfCellColors colors{&text, &box, true};
  const std::string rtf = BuildRtf({line}, FontSpec{}, 1252, 600, &colors);
  EXPECT_EQ(RtfControlWord(rtf, "paperw"), 11906);
  std::string cells;
  for (int i = 0; i < 99; ++i) cells += "\\u9600?";
  EXPECT_NE(rtf.find("\\cf1\\chcbpat2\\highlight2 \\u9600?" + cells + "}"), std::string::npos)
      << rtf;
}

size_t Occurrences(const std::string& text, const std::string& word) {
  size_t n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

// Each colour is named once in the table, and set only where the next cell's differs, across
// rows too: 160 cells in 3 rows of one colour pair with a stripe of another in the middle row.
TEST(RtfWriter, ColoursAreNamedOnceAndSetOnlyWhereTheyChange) {
  const int width = 160;
  RgbImage text(width, 3, Rgb{10, 20, 30}), box(width, 3, Rgb{200, 210, 220});
  for (int x = 40; x < 50; ++x) text.at(x, 1) = Rgb{255, 0, 0}, box.at(x, 1) = Rgb{10, 20, 30};
  struct Case {
    const char* name;
    RtfCellColors colors;
    std::string cell;
  } cases[] = {
      {"fill", {&text, &box, false}, "#@"},
      {"blocks", {&text, &box, true}, "\u2580"},
  };
  for (const Case& c : cases) {
    std::string row;
    for (int x = 0; x < width; ++x) row += c.cell;
    const std::vector<std::string> lines(3, row);
    const std::string rtf = BuildRtf(lines, FontSpec{}, 1252, 600, &c.colors);
    const size_t tableEnd = rtf.find('}', rtf.find("\\colortbl"));
    const std::string table = rtf.substr(0, tableEnd);
    EXPECT_EQ(Occurrences(table, "\\red"), 3u) << c.name;  // three colours, each once
    // Set at the start, at the stripe and after it: three times each, whatever the rows.
    EXPECT_EQ(Occurrences(rtf, "\\cf"), 3u) << c.name;
    EXPECT_EQ(Occurrences(rtf, "\\chcbpat"), 3u) << c.name;
    EXPECT_EQ(Occurrences(rtf, "\\highlight"), 3u) << c.name;
  }
}

TEST(RtfWriter, NoLinesGiveAnEmptyDocument) {
  std::string rtf = BuildRtf({}, FontSpec{}, 1252);
  EXPECT_EQ(RtfParagraphs(rtf), std::vector<std::string>{""});
  EXPECT_EQ(rtf.back(), '\n');
  EXPECT_EQ(RtfControlWord(rtf, "paperw"), 11906);
}

}  // namespace
}  // namespace tessitype
