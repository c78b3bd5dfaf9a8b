// tessitype-convert end to end: real pictures in, real files out.

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/code_page.h"
#include "base/safe_file.h"
#include "cli_runner.h"
#include "convert/adjusted_picture.h"
#include "convert/converter.h"
#include "export/html_writer.h"
#include "export/plain_text_writer.h"
#include "export/rtf_writer.h"
#include "pictures/picture_encode.h"
#include "render/picture_file_qt.h"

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

struct WindowSettings {
  int slider = 60;  // where the size slider stands before the picture comes
  int width = 0;    // the slider moved by hand afterwards; 0: not moved
  Adjustment adjustment;
  std::string flips;
  int freeRotation = 0;  // typed into the Free box: positive turns clockwise
  ConvertOptions options;
};

// The window's road: the preview holds the picture; the working image is its copy, resampled
// when the slider's position changes; sliders, flips and rotations act on both.
ConvertResult WindowArt(const RgbImage& loaded, const WindowSettings& s,
                        RgbImage* working = nullptr) {
  AdjustedPicture preview, work;
  preview.setPicture(loaded);
  work.setPicture(loaded);
  int position = std::clamp(loaded.width(), 10, 300);
  if (position != s.slider) work.resampleFrom(preview, position);
  if (s.width > 0 && s.width != position) work.resampleFrom(preview, s.width);
  preview.setAdjustment(s.adjustment);
  work.setAdjustment(s.adjustment);
  for (char f : s.flips) f == 'h' ? work.flipHorizontal() : work.flipVertical();
  if (s.freeRotation != 0) work.rotate(-s.freeRotation);
  if (working) *working = work.picture();
  return ConvertImage(work.picture(), s.options);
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

TEST_F(ConvertCli, ArtRowsMatchTheWindowForEachSetting) {
  struct Case {
    std::vector<std::string> args;
    WindowSettings window;
  };
  std::vector<Case> cases(11);
  cases[0] = {{}, {}};
  cases[1].args = {"-w", "17"};
  cases[1].window.width = 17;
  cases[2].args = {"--set", "ab"};
  cases[2].window.options.presetText = "ab";
  cases[3].args = {"--symbol", "@"};
  cases[3].window.options.preset = false;
  cases[4].args = {"--custom", "xyz"};
  cases[4].window.options.custom = true;
  cases[4].window.options.customText = "xyz";
  cases[5].args = {"--sentence", "ASCII "};
  cases[5].window.options.custom = true;
  cases[5].window.options.customMode = kCustomSentence;
  cases[5].window.options.customText = "ASCII ";
  cases[6].args = {"--brightness", "40", "--contrast", "-30", "--saturation", "50"};
  cases[6].window.adjustment = {40, -30, 50};
  cases[7].args = {"--flip", "h", "--flip", "v"};
  cases[7].window.flips = "hv";
  cases[8].args = {"--rotate", "90"};
  cases[8].window.freeRotation = 90;
  cases[9].args = {"--rotate=-30", "--brightness=-20", "-w", "25"};
  cases[9].window.freeRotation = -30;
  cases[9].window.adjustment.brightness = -20;
  cases[9].window.width = 25;
  cases[10].args = {"--symbol", ""};
  cases[10].window.options.preset = false;
  cases[10].window.options.fixedSymbol = "";
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back(input_);
    auto r = RunConvert(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(TextRows(r.out), WindowArt(picture_, c.window).artLines) << c.args[0];
  }
}

TEST_F(ConvertCli, JpegPicturesGiveTheWindowsRows) {
  const std::string jpeg = dir_ / "photo.jpg";
  SavePicture(Fixture(330, 200), jpeg);
  WindowSettings window;
  window.adjustment.contrast = 20;
  auto r = RunConvert({"--contrast", "20", jpeg});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(TextRows(r.out), WindowArt(LoadPicture(jpeg), window).artLines);
}

TEST_F(ConvertCli, PicturesOnlyTheWindowsReadersTakeAreReadTheSameWay) {
  // Wider than ImageMagick's policy allows; the window reads it through Qt.
  QImage wide(16500, 3, QImage::Format_RGB888);
  for (int y = 0; y < wide.height(); ++y)
    for (int x = 0; x < wide.width(); ++x) wide.setPixel(x, y, qRgb(x % 256, y * 90, 40));
  const std::string file = dir_ / "wide.png";
  ASSERT_TRUE(wide.save(QString::fromStdString(file), "PNG"));
  auto r = RunConvert({file});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(TextRows(r.out), WindowArt(LoadPicture(file), {}).artLines);
}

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
    WindowSettings window;
    window.width = c.args.empty() ? 0 : std::stoi(c.args[1]);
    EXPECT_EQ(rows, WindowArt(picture, window).artLines) << c.w;
  }
}

TEST_F(ConvertCli, TextDocumentFormats) {
  WindowSettings window;
  window.options.bgColor = 0x3020A0;  // TColor of A02030
  RgbImage working;
  const ConvertResult art = WindowArt(picture_, window, &working);

  auto r = RunConvert({"-o", dir_ / "my.art.htm", "--bg", "A02030", input_});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  HtmlPageTexts texts;
  texts.title = "my";
  texts.bgColor = 0x3020A0;
  EXPECT_EQ(ReadWholeFile(dir_ / "my.art.htm"), BuildHtml(working, art.artLines, texts));

  r = RunConvert({"-f", "html", "--title", "Sea <&> view", input_});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("<TITLE>ASCII Art - Sea &lt;&amp;&gt; view</TITLE>"), std::string::npos);

  // On standard output the title comes from the input's name.
  r = RunConvert({"-f", "html", input_});
  EXPECT_NE(r.out.find("<TITLE>ASCII Art - pic</TITLE>"), std::string::npos);

  r = RunConvert({"-o", dir_ / "a.txt", input_});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadWholeFile(dir_ / "a.txt"), BuildPlainText(WindowArt(picture_, {}).artLines));

  FontSpec font;
  font.family = "Liberation Mono";
  font.pointSize = 12;
  WindowSettings big;
  big.options.fontSize = 12;
  r = RunConvert({"-o", dir_ / "a.rtf", "--font", "Liberation Mono", "--font-size", "12", input_});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadWholeFile(dir_ / "a.rtf"),
            BuildRtf(WindowArt(picture_, big).artLines, font, CodePage::System().number()));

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

}  // namespace
}  // namespace tessitype
