// tessitype-convert end to end: real pictures in, real files out.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/code_page.h"
#include "base/safe_file.h"
#include "cli_runner.h"
#include "convert/art_plan.h"
#include "convert/converter.h"
#include "convert/image_ops.h"
#include "convert/palette.h"
#include "convert/picture_format.h"
#include "export/html_writer.h"
#include "export/plain_text_writer.h"
#include "export/rtf_writer.h"
#include "pictures/picture_encode.h"
#include "pictures/picture_file.h"
#include "support/rtf_reader.h"
#include "support/temp_dir.h"

namespace tessitype {
namespace {

using test::RunConvert;
using test::TempDir;

// A picture with dark, middle, bright and pure white pixels, no two rows alike.
RgbImage Fixture(int w, int h) {
  RgbImage img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.at(x, y) = (x + y) % 7 == 0
                         ? kWhite
                         : Rgb{static_cast<uint8_t>(x * 255 / w), static_cast<uint8_t>(y * 255 / h),
                               static_cast<uint8_t>((x * y) % 256)};
  return img;
}

// The engine's own art for `picture` at `width` columns (0: the converter's default width).
ConvertResult EngineArt(const RgbImage& picture, int width = 0, const ConvertOptions& options = {},
                        RgbImage* working = nullptr) {
  const int columns = width > 0 ? width : DefaultArtWidth(picture.width(), picture.height(), 1);
  const RgbImage work = columns == picture.width() ? picture : Resample(picture, columns);
  if (working) *working = work;
  return ConvertImage(work, options);
}

// The art rows of a plain text output: everything before the five-line footer.
std::vector<std::string> TextRows(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t eol = text.find("\r\n", at);
    lines.push_back(text.substr(at, eol - at));
    at = eol + 2;
  }
  EXPECT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[lines.size() - 3].rfind("Created with ", 0), 0u);
  lines.resize(lines.size() - 5);
  return lines;
}

class ConvertCli : public ::testing::Test {
 protected:
  void SetUp() override {
    picture_ = Fixture(40, 22);
    input_ = dir_ / "pic.png";
    SavePicture(picture_, input_);
  }
  TempDir dir_;
  RgbImage picture_;
  std::string input_;
};

TEST_F(ConvertCli, WidthFollowsTheSizeSlider) {
  struct Case {
    int w, h;
    std::vector<std::string> args;
    size_t columns, rows;
  };
  const Case cases[] = {
      {640, 480, {}, 300, 225},  // limited to 300
      {100, 50, {}, 100, 50},    // its own width
      {5, 5, {}, 10, 10},        // at least 10
      {60, 30, {}, 60, 30},      // the slider's start position: no resample
      {70, 20, {"-w", "7"}, 7, 2}, {8, 3, {"--width", "500"}, 500, 187},
  };
  for (const auto& c : cases) {
    const std::string file = dir_ / "size.png";
    RgbImage picture = Fixture(c.w, c.h);
    SavePicture(picture, file);
    std::vector<std::string> args = c.args;
    args.push_back(file);
    auto r = RunConvert(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto rows = TextRows(r.out);
    ASSERT_EQ(rows.size(), c.rows) << c.w;
    EXPECT_EQ(rows[0].size(), 2 * c.columns);
    EXPECT_EQ(rows, EngineArt(picture, c.args.empty() ? 0 : std::stoi(c.args[1])).artLines) << c.w;
  }
}

TEST_F(ConvertCli, RotationsAreRefusedOrFittedBeforeAnyPictureIsMade) {
  struct Case {
    int w, h;
    std::vector<std::string> args;
    std::string refusal;   // "" when the art is made
    size_t columns, rows;  // the art's, when made
  };
  const Case cases[] = {
      // A width asked for is checked after the turn.
      {1000, 4000, {"-w", "4096", "--rotate", "45"}, "more than the limit of 4096", 0, 0},
      {1000, 4000, {"-w", "100", "--rotate", "90"}, "", 400, 100},
      // Without one, the turned art is fitted as the window fits it.
      {1000, 4000, {"--rotate", "45"}, "", 297, 297},
      // The picture itself would pass the picture limit once turned.
      {300, 16000, {"--rotate", "45"}, "more than the limit of 100 megapixels", 0, 0},
  };
  for (const auto& c : cases) {
    const std::string file = dir_ / "tall.png";
    SavePicture(Fixture(c.w, c.h), file);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", dir_ / "art.txt", file});
    const auto r = RunConvert(args);
    if (!c.refusal.empty()) {
      EXPECT_EQ(r.exitCode, 1) << c.args[1];
      EXPECT_NE(r.err.find(c.refusal), std::string::npos) << r.err;
      EXPECT_EQ(dir_.files(), (std::vector<std::string>{"pic.png", "tall.png"})) << c.args[1];
      continue;
    }
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto rows = TextRows(ReadWholeFile(dir_ / "art.txt"));
    ASSERT_EQ(rows.size(), c.rows) << c.args[1];
    EXPECT_EQ(rows[0].size(), 2 * c.columns) << c.args[1];
    std::remove((dir_ / "art.txt").c_str());
  }
}

TEST_F(ConvertCli, TextDocumentFormats) {
  ConvertOptions options;
  options.bgColor = 0x3020A0;  // TColor of A02030
  RgbImage working;
  const ConvertResult art = EngineArt(picture_, 0, options, &working);

  auto r = RunConvert({"-o", dir_ / "my.art.htm", "--bg", "A02030", input_});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  HtmlPageTexts texts;
  texts.title = "my";
  texts.bgColor = 0x3020A0;
  texts.codePage = CodePage::System().number();
  EXPECT_EQ(ReadWholeFile(dir_ / "my.art.htm"), BuildHtml(working, art.artLines, texts));

  // The art font and its size set the block, the line height one cell width.
  r = RunConvert({"-f", "html", "--font", "DejaVu Sans Mono", "--font-size", "10", input_});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("<pre style=\"font-family:'DejaVu Sans Mono',monospace;font-size:10pt;"
                       "line-height:16px\">\r\n<font style=\"font-size:10pt\"><font color=#"),
            std::string::npos)
      << r.out.substr(0, 1000);

  r = RunConvert({"-f", "html", "--title", "Sea <&> view", input_});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("<TITLE>ASCII Art - Sea &lt;&amp;&gt; view</TITLE>"), std::string::npos);

  // On standard output the title comes from the input's name.
  r = RunConvert({"-f", "html", input_});
  EXPECT_NE(r.out.find("<TITLE>ASCII Art - pic</TITLE>"), std::string::npos);

  r = RunConvert({"-o", dir_ / "a.txt", input_});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadWholeFile(dir_ / "a.txt"), BuildPlainText(EngineArt(picture_).artLines));

  FontSpec font;
  font.family = "Liberation Mono";
  font.pointSize = 12;
  ConvertOptions big;
  big.fontSize = 12;
  r = RunConvert({"-o", dir_ / "a.rtf", "--font", "Liberation Mono", "--font-size", "12", input_});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadWholeFile(dir_ / "a.rtf"),
            BuildRtf(EngineArt(picture_, 0, big).artLines, font, CodePage::System().number()));

  // 300 characters of 0.6 em at 8 points: a landscape page wide enough for them.
  r = RunConvert({"-o", dir_ / "wide.rtf", "-w", "150", input_});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string wide = ReadWholeFile(dir_ / "wide.rtf");
  EXPECT_EQ(test::RtfControlWord(wide, "landscape"), 1);
  const long textWidth = test::RtfControlWord(wide, "paperw").value_or(0) -
                         test::RtfControlWord(wide, "margl").value_or(0) -
                         test::RtfControlWord(wide, "margr").value_or(0);
  EXPECT_GE(textWidth, 300 * 96);
  EXPECT_LE(test::RtfControlWord(wide, "paperw"), kRtfMaxPageWidth);

  r = RunConvert({"-f", "ansi", "-w", "12", input_});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 6);
  EXPECT_EQ(r.out.rfind("\x1b[48;2;255;255;255m\x1b[38;2;", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\x1b[0m\n"), std::string::npos);
  // A control code among the symbols cannot reach the terminal.
  r = RunConvert({"-f", "ansi", "--symbol", "\x1b", input_});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (size_t at = 0; (at = r.out.find('\x1b', at)) != std::string::npos; ++at)
    EXPECT_EQ(r.out[at + 1], '[');
}

TEST_F(ConvertCli, PictureFormats) {
  struct Case {
    std::vector<std::string> args;
    std::string output;  // "" = standard output
    std::string magic;
  };
  const Case cases[] = {
      {{"-o", dir_ / "a.png"}, "a.png", "\x89PNG"},
      {{"-o", dir_ / "a.BMP"}, "a.BMP", "BM"},
      {{"-o", dir_ / "a.gif"}, "a.gif", "GIF8"},
      {{"-o", dir_ / "a.jpeg"}, "a.jpeg", "\xFF\xD8\xFF"},
      {{"-f", "png", "-o", dir_ / "named.gif"}, "named.gif", "\x89PNG"},  // -f decides
      {{"-f", "jpg"}, "", "\xFF\xD8\xFF"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back(input_);
    auto r = RunConvert(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string bytes = c.output.empty() ? r.out : ReadWholeFile(dir_ / c.output);
    EXPECT_EQ(bytes.rfind(c.magic, 0), 0u) << c.magic;
    if (c.output.empty()) continue;
    // Every cell is drawn: 40 × 22 cells of 12.8 × 12.8 pixels at 8 points.
    RgbImage art = LoadPicture(dir_ / c.output);
    EXPECT_GE(art.width(), 40 * 64 / 5 - 13);
    EXPECT_GE(art.height(), 22 * 64 / 5 - 13);
  }
  // Lossless: the drawn art is not a blank page.
  RgbImage art = LoadPicture(dir_ / "a.png");
  EXPECT_GT(
      std::count_if(art.pixels().begin(), art.pixels().end(), [](Rgb p) { return p != kWhite; }),
      art.width() * art.height() / 20);
}

TEST_F(ConvertCli, LargeArtPicturesSaveAndGifPastItsLimitIsRefusedBeforeDrawing) {
  // 1300 cells of 12.8 pixels need 16640 pixels: clipped to 16384, with a note. PNG knows no
  // picture library's limit.
  SavePicture(Fixture(1300, 1), dir_ / "strip.png");
  auto r = RunConvert({"-w", "1300", "-o", dir_ / "strip-art.png", dir_ / "strip.png"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("clipped to 16384 x "), std::string::npos) << r.err;
  const std::string header = RegularFile(dir_ / "strip-art.png").head(24);
  EXPECT_EQ(header.substr(16, 4), std::string("\0\0\x40\0", 4));  // 16384 wide

  // GIF goes through ImageMagick, whose limits (lowered here for the tool alone) are checked
  // before the picture is drawn: only that check speaks of what the picture "would be".
  setenv("MAGICK_WIDTH_LIMIT", "300", 1);
  r = RunConvert({"-o", dir_ / "art.gif", input_});
  unsetenv("MAGICK_WIDTH_LIMIT");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Cannot write \"" + (dir_ / "art.gif") +
                       "\": GIF pictures can be written up to 300 x "),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find(" pixels here; this art picture would be "), std::string::npos) << r.err;
  EXPECT_EQ(dir_.files(), (std::vector<std::string>{"pic.png", "strip-art.png", "strip.png"}));
}

TEST_F(ConvertCli, BatchIntoAFolderInParallel) {
  std::vector<std::string> args = {"-d", dir_ / "out", "-f", "html", "-j", "2"};
  for (int i = 0; i < 5; ++i) {
    const std::string name = dir_ / ("p" + std::to_string(i) + ".v1.png");
    SavePicture(Fixture(12 + i, 11), name);
    args.push_back(name);
  }
  ASSERT_EQ(std::system(("mkdir " + (dir_ / "out")).c_str()), 0);
  auto r = RunConvert(args);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> expected = {"p0.v1.htm", "p1.v1.htm", "p2.v1.htm", "p3.v1.htm",
                                             "p4.v1.htm"};
  for (const auto& e : expected) {
    const std::string page = ReadWholeFile(dir_ / ("out/" + e));
    EXPECT_NE(page.find("<TITLE>ASCII Art - p" + e.substr(1, 1) + "</TITLE>"), std::string::npos);
  }

  // Pictures are drawn by the module on the workers' threads: each is whole and the same as
  // the one drawn alone.
  args[3] = "png";
  r = RunConvert(args);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(std::system(("mkdir " + (dir_ / "alone")).c_str()), 0);
  for (int i = 0; i < 5; ++i) {
    const std::string name = "p" + std::to_string(i) + ".v1";
    ASSERT_EQ(RunConvert({"-d", dir_ / "alone", "-f", "png", dir_ / (name + ".png")}).exitCode, 0);
    EXPECT_EQ(LoadPicture(dir_ / ("out/" + name + ".png")),
              LoadPicture(dir_ / ("alone/" + name + ".png")))
        << name;
  }
}

// Each style on a 2 × 2 picture through ansi and html: per cell its text, text colour and box
// colour ("" box: the page's background).
TEST(ConvertCliStyles, CellsCarryTheirTextAndColours) {
  TempDir dir;
  RgbImage picture(2, 2);
  picture.at(0, 0) = kBlack;
  picture.at(1, 0) = kWhite;
  picture.at(0, 1) = Rgb{255, 0, 0};
  picture.at(1, 1) = Rgb{100, 100, 100};
  SavePicture(picture, dir / "p.png");
  struct Cell {
    std::string text, color, box;
  };
  struct Case {
    std::string style;
    std::vector<std::vector<Cell>> rows;
  };
  const std::string block = "\u2580";
  const Case cases[] = {
      {"text",
       {{{"##", "0;0;0", ""}, {"  ", "255;255;255", ""}},
        {{"##", "255;0;0", ""}, {"##", "100;100;100", ""}}}},
      // Glyphs a darker shade on a lighter box, the two mixing to the pixel's colour: black
      // and full red leave no room for either, a blank cell's box is its pixel.
      {"fill",
       {{{"##", "0;0;0", "0;0;0"}, {"  ", "115;115;115", "255;255;255"}},
        {{"##", "255;0;0", "255;0;0"}, {"##", "45;45;45", "109;109;109"}}}},
      // Two pixel rows a cell.
      {"blocks", {{{block, "0;0;0", "255;0;0"}, {block, "255;255;255", "100;100;100"}}}},
  };
  const auto hex = [](const std::string& rgb) {
    int r = 0, g = 0, b = 0;
    std::sscanf(rgb.c_str(), "%d;%d;%d", &r, &g, &b);
    return ColorToHex(r, g, b);
  };
  for (const auto& c : cases) {
    const std::vector<std::string> common = {"-w",      "2",     "--set",      "# ",
                                             "--style", c.style, dir / "p.png"};
    std::vector<std::string> args = {"-f", "ansi", "--colors", "truecolor"};
    args.insert(args.end(), common.begin(), common.end());
    auto r = RunConvert(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string ansi, html;
    for (const auto& row : c.rows) {
      if (c.style == "text") ansi += "\x1b[48;2;255;255;255m";
      for (const Cell& cell : row) {
        ansi += "\x1b[38;2;" + cell.color + "m";
        if (!cell.box.empty()) ansi += "\x1b[48;2;" + cell.box + "m";
        ansi += cell.text;
        html += cell.box.empty()
                    ? "<font color=" + hex(cell.color) + ">" + cell.text + "</font>"
                    : "<span style=\"color:" + hex(cell.color) +
                          ";background-color:" + hex(cell.box) + "\">" + cell.text + "</span>";
      }
      ansi += "\x1b[0m\n";
      html += "\r\n";
    }
    EXPECT_EQ(r.out, ansi) << c.style;
    args = {"-f", "html"};
    args.insert(args.end(), common.begin(), common.end());
    r = RunConvert(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(html), std::string::npos) << c.style << "\n" << r.out;
    EXPECT_EQ(r.out.find("charset=\"utf-8\"") != std::string::npos, c.style == "blocks");
    // Boxes are line-tall inline blocks, so rows meet; the default page has no style sheet.
    // Blocks paint the upper half themselves, in the text colour, not trusting the reader's
    // half-block glyph, so each colour is named once.
    const std::string halves =
        c.style == "blocks" ? ";background-image:linear-gradient(currentColor 50%,transparent 0)"
                            : "";
    EXPECT_EQ(r.out.find("<STYLE>pre span{display:inline-block;height:12.8px;vertical-align:top" +
                         halves + "}</STYLE>\r\n</HEAD>") != std::string::npos,
              c.style != "text");
  }
  // RTF shades each filled cell: the red and grey cells' text and box colours from the table.
  auto r = RunConvert({"-f", "rtf", "-w", "2", "--set", "# ", "--style", "fill", dir / "p.png"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(test::RtfParagraphs(r.out), (std::vector<std::string>{"##  ", "####"}));
  const size_t table = r.out.find("{\\colortbl;");
  ASSERT_NE(table, std::string::npos);
  std::vector<std::string> entries;
  for (size_t at = table + 11; r.out[at] != '}'; at = r.out.find(';', at) + 1)
    entries.push_back(r.out.substr(at, r.out.find(';', at) - at));
  const auto index = [&](const std::string& entry) {
    return std::to_string(std::find(entries.begin(), entries.end(), entry) - entries.begin() + 1);
  };
  EXPECT_NE(
      r.out.find("\\par\r\n\\cf" + index("\\red255\\green0\\blue0") + "\\chcbpat" +
                 index("\\red255\\green0\\blue0") + "\\highlight" +
                 index("\\red255\\green0\\blue0") + " ##\\cf" + index("\\red45\\green45\\blue45") +
                 "\\chcbpat" + index("\\red109\\green109\\blue109")),
      std::string::npos)
      << r.out;
  // RTF blocks: one paragraph of U+2580, upper pixel as text colour, lower as shading.
  r = RunConvert({"-f", "rtf", "-w", "2", "--style", "blocks", dir / "p.png"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(test::RtfParagraphs(r.out).size(), 1u) << r.out;
  const size_t blockTable = r.out.find("{\\colortbl;");
  ASSERT_NE(blockTable, std::string::npos);
  entries.clear();
  for (size_t at = blockTable + 11; r.out[at] != '}'; at = r.out.find(';', at) + 1)
    entries.push_back(r.out.substr(at, r.out.find(';', at) - at));
  const std::string grey = index("\\red100\\green100\\blue100");
  EXPECT_NE(r.out.find("\\cf" + index("\\red0\\green0\\blue0") + "\\chcbpat" +
                       index("\\red255\\green0\\blue0") + "\\highlight" +
                       index("\\red255\\green0\\blue0") + " \\u9600?\\cf" +
                       index("\\red255\\green255\\blue255") + "\\chcbpat" + grey + "\\highlight" +
                       grey + " \\u9600?}"),
            std::string::npos)
      << r.out;
  // Text to a file is UTF-8 for blocks; 16 colours give both escapes for a cell.
  r = RunConvert({"-o", dir / "b.txt", "-w", "2", "--style", "blocks", dir / "p.png"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadWholeFile(dir / "b.txt").substr(0, 8), block + block + "\r\n");
  r = RunConvert({"-f", "ansi", "--colors", "16", "-w", "2", "--style", "blocks", dir / "p.png"});
  EXPECT_EQ(r.out.rfind("\x1b[30m\x1b[101m" + block, 0), 0u) << r.out;
}

// --dither reaches the art: a flat middle grey mixes both symbols of a two-symbol set.
TEST(ConvertCliStyles, DitherMixesAFlatGrey) {
  TempDir dir;
  SavePicture(RgbImage(20, 20, Rgb{128, 128, 128}), dir / "grey.png");
  for (bool dither : {false, true}) {
    std::vector<std::string> args = {"-f", "txt", "--set", "# ", dir / "grey.png"};
    if (dither) args.insert(args.begin(), "--dither");
    const auto r = RunConvert(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto rows = TextRows(r.out);
    size_t hashes = 0;
    for (const auto& row : rows) hashes += std::count(row.begin(), row.end(), '#');
    EXPECT_NEAR(hashes / 800.0, dither ? 0.5 : 1.0, 0.03);
  }
}

// --dither spreads the colour error where ANSI colours are reduced, in every style, and
// changes nothing else there; 8 colours write only SGR 30-37 and 40-47.
TEST(ConvertCliStyles, DitherSpreadsTheErrorOfReducedColours) {
  TempDir dir;
  RgbImage ramp(24, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 24; ++x)
      ramp.at(x, y) = Rgb{uint8_t(150 + 3 * x), uint8_t(100 + 3 * x), uint8_t(80 + 2 * y)};
  SavePicture(ramp, dir / "skin.png");
  const struct {
    const char* style;
    const char* colors;
    bool changes;
  } cases[] = {
      {"blocks", "16", true},  {"fill", "16", true},    {"text", "16", true},
      {"blocks", "8", true},   {"blocks", "256", true}, {"fill", "truecolor", false},
      {"text", "none", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.style) + " " + c.colors);
    // A one-symbol set keeps the symbols the same, so only the colours can change.
    std::vector<std::string> args = {"-f",    "ansi", "--style", c.style, "--colors",      c.colors,
                                     "--set", "#",    "-w",      "24",    dir / "skin.png"};
    const auto plain = RunConvert(args);
    args.insert(args.begin(), "--dither");
    const auto dithered = RunConvert(args);
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    ASSERT_EQ(dithered.exitCode, 0) << dithered.err;
    EXPECT_EQ(plain.out != dithered.out, c.changes);
    if (std::string(c.colors) == "8")
      for (const std::string& out : {plain.out, dithered.out})
        for (size_t at = out.find("\x1b["); at != std::string::npos;
             at = out.find("\x1b[", at + 1)) {
          const int code = std::atoi(out.c_str() + at + 2);
          EXPECT_TRUE((code >= 30 && code <= 37) || (code >= 40 && code <= 47) || code == 0)
              << code;
        }
  }
}

// A transparent logo keeps its transparent part as background with --invert, as text and as a
// picture: the light end of the inverted set is for the logo's white alone.
TEST(ConvertCliStyles, TransparencyStaysBackgroundWithInvert) {
  TempDir dir;
  QImage logo(12, 6, QImage::Format_ARGB32);
  logo.fill(Qt::transparent);
  for (int y = 2; y < 4; ++y)
    for (int x = 4; x < 8; ++x) logo.setPixel(x, y, qRgba(255, 255, 255, 255));
  ASSERT_TRUE(logo.save(QString::fromStdString(dir / "logo.png")));
  auto r = RunConvert({"--invert", "--bg", "000000", "-w", "12", dir / "logo.png"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> expected(6, std::string(24, ' '));
  for (int y = 2; y < 4; ++y) expected[static_cast<size_t>(y)].replace(8, 8, 8, '#');
  EXPECT_EQ(TextRows(r.out), expected);
  r = RunConvert(
      {"--invert", "--bg", "000000", "-w", "12", "-o", dir / "art.png", dir / "logo.png"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const RgbImage art = LoadPicture(dir / "art.png");
  // The top two rows of cells are background only.
  for (int y = 0; y < CellPosition(8, 2); ++y)
    for (int x = 0; x < art.width(); ++x) ASSERT_EQ(art.at(x, y), kBlack) << x << " " << y;
}

// Output names are read with the window's table of picture names: "-o art.jpe" is a JPEG and
// "art.DIB" a BMP, as the window saves them.
TEST(ConvertCliNames, PictureNamesComeFromTheWindowsTable) {
  TempDir dir;
  SavePicture(Fixture(8, 6), dir / "p.png");
  const auto magic = [](const std::string& bytes) -> std::string {
    if (bytes.rfind("BM", 0) == 0) return "BMP";
    if (bytes.rfind("\xFF\xD8\xFF", 0) == 0) return "JPEG";
    if (bytes.rfind("GIF8", 0) == 0) return "GIF";
    if (bytes.rfind("\x89PNG", 0) == 0) return "PNG";
    return bytes.substr(0, 20);
  };
  for (const PictureFileName& n : kPictureFileNames) {
    std::string upper = n.extension;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const std::string& extension : {std::string(n.extension), upper}) {
      const std::string out = dir / ("art." + extension);
      const auto r = RunConvert({"-w", "4", "-o", out, dir / "p.png"});
      ASSERT_EQ(r.exitCode, 0) << r.err;
      EXPECT_EQ(magic(ReadWholeFile(out)), PictureFormatName(n.format)) << out;
    }
  }
}

}  // namespace
}  // namespace tessitype

namespace tessitype {
namespace {

struct AnsiCell {
  Rgb color, box;
  std::string text;
};

// A truecolor ansi row's cells: each character with the colours in force.
std::vector<AnsiCell> AnsiCells(const std::string& row) {
  std::vector<AnsiCell> cells;
  Rgb color{}, box{};
  for (size_t at = 0; at < row.size();) {
    if (row[at] == '\x1b') {
      const size_t end = row.find('m', at);
      int kind = 0, r = 0, g = 0, b = 0;
      if (std::sscanf(row.c_str() + at, "\x1b[%d;2;%d;%d;%dm", &kind, &r, &g, &b) == 4) {
        (kind == 38 ? color : box) = Rgb{uint8_t(r), uint8_t(g), uint8_t(b)};
      } else if (std::sscanf(row.c_str() + at, "\x1b[%dm", &kind) == 1 && kind >= 30) {
        // The sixteen colours: 30-37 and 90-97 for the text, ten more for the box.
        const bool text = (kind >= 30 && kind <= 37) || (kind >= 90 && kind <= 97);
        const int base = text ? kind : kind - 10;
        (text ? color : box) = Palette::Of(Palette::k16).color(base >= 90 ? base - 82 : base - 30);
      }
      at = end + 1;
      continue;
    }
    const auto lead = static_cast<unsigned char>(row[at]);
    const size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    cells.push_back({color, box, row.substr(at, n)});
    at += n;
  }
  return cells;
}

bool Near(Rgb a, Rgb b) {
  return std::abs(a.r - b.r) < 16 && std::abs(a.g - b.g) < 16 && std::abs(a.b - b.b) < 16;
}

// Two cells: red beside blue, then white over black. The mosaic finds the left half in either
// repertoire; the upper half only among the blocks, the sextants taking their upper third.
TEST(ConvertCliMosaic, CharactersColoursAndPicture) {
  TempDir dir;
  RgbImage picture(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      picture.at(x, y) = x < 8    ? Rgb{255, 0, 0}
                         : x < 16 ? Rgb{0, 0, 255}
                         : y < 16 ? kWhite
                                  : kBlack;
  SavePicture(picture, dir / "p.png");
  struct Case {
    std::string symbols, second;
  } cases[] = {{"", "\U0001FB02"}, {"blocks", "\u2580"}, {"all", "\u2580"}};
  for (const Case& c : cases) {
    std::vector<std::string> args = {"-w", "2", "--style", "mosaic", dir / "p.png"};
    if (!c.symbols.empty()) args.insert(args.begin(), {"--symbols", c.symbols});
    std::vector<std::string> text = args;
    text.insert(text.begin(), {"-f", "txt"});
    auto r = RunConvert(text);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(TextRows(r.out), (std::vector<std::string>{"\u258C" + c.second})) << c.symbols;
    std::vector<std::string> ansi = args;
    ansi.insert(ansi.begin(), {"-f", "ansi", "--colors", "truecolor"});
    r = RunConvert(ansi);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.out.substr(r.out.size() - 5), "\x1b[0m\n");
    const auto cells = AnsiCells(r.out.substr(0, r.out.size() - 5));
    ASSERT_EQ(cells.size(), 2u) << r.out;
    EXPECT_EQ(cells[0].text + cells[1].text, "\u258C" + c.second);
    EXPECT_TRUE(Near(cells[0].color, Rgb{255, 0, 0}) && Near(cells[0].box, Rgb{0, 0, 255}));
    EXPECT_TRUE(Near(cells[1].color, kWhite)) << c.symbols;
    // The picture: each cell 8 × 16 pixels at 10 points, its symbol's rectangles exactly in
    // the colours the ansi art gives.
    std::vector<std::string> png = args;
    png.insert(png.begin(), {"-o", dir / "m.png", "--font-size", "10"});
    r = RunConvert(png);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const RgbImage art = LoadPicture(dir / "m.png");
    ASSERT_EQ(art.width(), 16);
    ASSERT_EQ(art.height(), 16);
    const int upperRows = c.second == "\u2580" ? 8 : 5;  // 16 × 8 / 24, rounded down
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const AnsiCell& cell = cells[x < 8 ? 0 : 1];
        const bool covered = x < 8 ? x < 4 : y < upperRows;
        EXPECT_EQ(art.at(x, y), covered ? cell.color : cell.box) << x << "," << y << c.symbols;
      }
  }
  // HTML: a span a character, in UTF-8, blocks unless asked.
  auto page = RunConvert({"-f", "html", "-w", "2", "--style", "mosaic", dir / "p.png"});
  ASSERT_EQ(page.exitCode, 0) << page.err;
  EXPECT_NE(page.out.find("<META charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(page.out.find("\">\u258C</span><span style=\"color:#"), std::string::npos) << page.out;
  EXPECT_NE(page.out.find("\">\u2580</span>\r\n"), std::string::npos) << page.out;
  // RTF: blocks unless asked, a character past U+FFFF as its UTF-16 pair.
  auto r = RunConvert({"-f", "rtf", "-w", "2", "--style", "mosaic", dir / "p.png"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find(" \\u9612?\\cf"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" \\u9600?}"), std::string::npos) << r.out;
  r = RunConvert(
      {"-f", "rtf", "-w", "2", "--style", "mosaic", "--symbols", "sextants", dir / "p.png"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find(" \\u-10178?\\u-8446?}"), std::string::npos) << r.out;
  // --symbols belongs to the mosaic.
  EXPECT_EQ(RunConvert({"--symbols", "all", dir / "p.png"}).exitCode, 2);
  EXPECT_EQ(RunConvert({"--style", "mosaic", "--symbols", "braille", dir / "p.png"}).exitCode, 2);
  // Art whose samples would pass their limit is refused before any is made; art not given a
  // width is narrowed to fit: 182 cells of a 300 × 3000 picture (8 × 182 by 12 × 1820).
  SavePicture(RgbImage(300, 3000, Rgb{10, 200, 30}), dir / "tall.png");
  r = RunConvert({"-f", "txt", "--style", "mosaic", dir / "tall.png"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto rows = TextRows(r.out);
  ASSERT_EQ(rows.size(), 910u);
  EXPECT_EQ(rows[0], std::string(182, ' '));
  // Art whose samples would pass their limit is refused before any is made.
  r = RunConvert({"-w", "1000", "--style", "mosaic", dir / "p.png"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("8000 x 12000 samples, more than the limit of 32000000"), std::string::npos)
      << r.err;
}

// In 16 colours with the error spread, art of warm, cool and mixed pictures keeps at least half
// their chroma, in every style that pairs two colours a character.
TEST(ConvertCliStyles, SixteenColoursKeepTheHue) {
  TempDir dir;
  const auto ramp = [](int from, int to, int x, int w) {
    return static_cast<uint8_t>(from + (to - from) * x / (w - 1));
  };
  RgbImage skin(64, 48), sky(64, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      skin.at(x, y) = Rgb{ramp(150, 235, x, 64), ramp(100, 185, x, 64), ramp(75, 150, x, 64)};
      sky.at(x, y) = Rgb{ramp(70, 190, y, 48), ramp(120, 215, y, 48), ramp(200, 245, y, 48)};
    }
  SavePicture(skin, dir / "skin.png");
  SavePicture(sky, dir / "sky.png");
  SavePicture(Fixture(64, 48), dir / "photo.png");
  const auto chroma = [](Rgb c) { return Chroma(ToOklab(c)); };
  for (const std::string name : {"skin", "sky", "photo"}) {
    const RgbImage picture = LoadPicture(dir / (name + ".png"));
    double wanted = 0;
    for (const Rgb& p : picture.pixels()) wanted += chroma(p);
    wanted /= static_cast<double>(picture.pixels().size());
    for (const std::string style : {"blocks", "mosaic", "shapes"}) {
      const auto r = RunConvert({"-f", "ansi", "--colors", "16", "--dither", "--style", style, "-w",
                                 "32", dir / (name + ".png")});
      ASSERT_EQ(r.exitCode, 0) << r.err;
      double kept = 0;
      size_t count = 0;
      for (const AnsiCell& cell : AnsiCells(r.out)) {
        if (cell.text == "\n") continue;
        kept += chroma(cell.color) + chroma(cell.box);
        count += 2;
      }
      ASSERT_GT(count, 0u);
      EXPECT_GE(kept / static_cast<double>(count), wanted / 2) << name << " " << style;
    }
  }
}

// Several pictures on one or two threads give the same files.
// A page is read in its font: the art font (Courier New, which is Liberation Mono here and has
// no sextants) keeps the mosaic to the blocks, and the font list says so; the same picture
// asked with sextants uses them.
TEST(ConvertCliMosaic, APageUsesTheBlocksWhereItsFontHasNoSextants) {
  TempDir dir;
  RgbImage picture(160, 160);
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 160; ++x)
      picture.at(x, y) = x + 2 * y < 200 ? Rgb{20, 40, 160} : Rgb{250, 230, 60};
  SavePicture(picture, dir / "p.png");
  // The characters of the art block, as code points.
  const auto characters = [](const std::string& page) {
    const size_t open = page.find('>', page.find("<pre")) + 1;
    const std::string block = page.substr(open, page.find("</pre>") - open);
    std::vector<char32_t> out;
    bool inTag = false;
    for (size_t i = 0; i < block.size();) {
      const auto lead = static_cast<unsigned char>(block[i]);
      const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      char32_t c = length == 1 ? lead : lead & (0x7F >> length);
      for (int k = 1; k < length; ++k) c = c << 6 | (block[i + k] & 0x3F);
      i += static_cast<size_t>(length);
      if (c == '<' || c == '>')
        inTag = c == '<';
      else if (!inTag && c >= 0x80)
        out.push_back(c);
    }
    return out;
  };
  auto page = RunConvert({"-f", "html", "-w", "20", "--style", "mosaic", dir / "p.png"});
  ASSERT_EQ(page.exitCode, 0) << page.err;
  EXPECT_NE(page.out.find("font-family:'Courier New',monospace /* blocks: the font Courier New "
                          "has no sextants */;"),
            std::string::npos)
      << page.out;
  const std::vector<char32_t> blocks = characters(page.out);
  ASSERT_FALSE(blocks.empty());
  for (char32_t c : blocks) EXPECT_TRUE(c >= 0x2580 && c <= 0x259F) << std::hex << c;
  page = RunConvert(
      {"-f", "html", "-w", "20", "--style", "mosaic", "--symbols", "sextants", dir / "p.png"});
  ASSERT_EQ(page.exitCode, 0) << page.err;
  EXPECT_NE(page.out.find("monospace /* sextants: asked for */;"), std::string::npos);
  const std::vector<char32_t> asked = characters(page.out);
  EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [](char32_t c) { return c >= 0x1FB00; }));
}

TEST(ConvertCliMosaic, SameBytesOnOneAndTwoThreads) {
  TempDir dir;
  SavePicture(Fixture(40, 30), dir / "a.png");
  SavePicture(Fixture(33, 51), dir / "b.png");
  for (const std::string style : {"mosaic", "shapes"})
    for (const std::string format : {"ansi", "png"}) {
      SCOPED_TRACE(style);
      const std::string run = style + format;
      for (const std::string jobs : {"1", "2"}) {
        std::filesystem::create_directories(dir / (run + jobs));
        const auto r = RunConvert({"-d", dir / (run + jobs), "-f", format, "--style", style, "-w",
                                   "24", "-j", jobs, dir / "a.png", dir / "b.png"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
      }
      for (const std::string name : {"a", "b"}) {
        const std::string file = name + (format == "ansi" ? ".ansi" : ".png");
        EXPECT_EQ(ReadWholeFile(dir / (run + "1/" + file)),
                  ReadWholeFile(dir / (run + "2/" + file)))
            << file;
      }
    }
}

// The shapes style: two characters a cell, each with its own two colours in every document,
// and refused where the symbol mode has no choice to make.
TEST(ConvertCliShapes, EachCharacterHasItsOwnColours) {
  TempDir dir;
  // One cell of 16 pixels: its left character dark over light, its right one light over dark.
  RgbImage picture(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      picture.at(x, y) = (x < 8) == (y < 8) ? Rgb{20, 30, 40} : Rgb{230, 220, 210};
  SavePicture(picture, dir / "p.png");
  const std::vector<std::string> base = {"--style", "shapes", "--custom", "^_ ", "-w", "1"};
  auto args = base;
  args.insert(args.end(), {"-f", "ansi", "--colors", "truecolor", dir / "p.png"});
  auto r = RunConvert(args);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto cells = AnsiCells(r.out.substr(0, r.out.size() - 5));
  ASSERT_EQ(cells.size(), 2u) << r.out;
  // The caret inks the top: dark on light on the left, light on dark on the right.
  EXPECT_LT(cells[0].color.r + 40, cells[0].box.r) << r.out;
  EXPECT_GT(cells[1].color.r, cells[1].box.r + 40) << r.out;

  args = base;
  args.insert(args.end(), {"-f", "txt", dir / "p.png"});
  r = RunConvert(args);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(TextRows(r.out).size(), 1u);
  EXPECT_EQ(TextRows(r.out)[0].size(), 2u);

  args = base;
  args.insert(args.end(), {"-f", "html", dir / "p.png"});
  r = RunConvert(args);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  size_t spans = 0;
  for (size_t at = 0; (at = r.out.find("<span style=\"color:#", at)) != std::string::npos; ++at)
    ++spans;
  EXPECT_EQ(spans, 2u);

  args = base;
  args.insert(args.end(), {"-f", "rtf", dir / "p.png"});
  r = RunConvert(args);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  size_t shadings = 0;
  for (size_t at = 0; (at = r.out.find("\\chcbpat", at)) != std::string::npos; ++at) ++shadings;
  EXPECT_EQ(shadings, 2u) << r.out;

  for (const std::vector<std::string>& mode :
       {std::vector<std::string>{"--symbol", "@"}, {"--sentence", "Hi"}}) {
    args = {"--style", "shapes"};
    args.insert(args.end(), mode.begin(), mode.end());
    args.push_back(dir / "p.png");
    r = RunConvert(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("no choice to make"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace tessitype
