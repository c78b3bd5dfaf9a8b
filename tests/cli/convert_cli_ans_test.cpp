// tessitype-convert's ANSI art files, and ansilove (the art scene's renderer) drawing them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/safe_file.h"
#include "cli_runner.h"
#include "convert/converter.h"
#include "convert/image_ops.h"
#include "convert/palette.h"
#include "export/ansi_art_reader.h"
#include "export/ansi_art_writer.h"
#include "pictures/picture_encode.h"
#include "pictures/picture_file.h"
#include "support/process_runner.h"
#include "support/temp_dir.h"

namespace tessitype {
namespace {

using test::RunConvert;
using test::RunConvertWithInput;
using test::TempDir;

// A picture with smooth runs and sharp edges in many hues.
RgbImage Picture(int w, int h) {
  RgbImage img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool disc = (x - w / 2) * (x - w / 2) + (y - h / 2) * (y - h / 2) < h * h / 9;
      img.at(x, y) = disc ? Rgb{240, 230, 40}
                          : Rgb{static_cast<uint8_t>(x * 255 / w), static_cast<uint8_t>(80 + y * 3),
                                static_cast<uint8_t>(255 - x * 255 / w)};
    }
  return img;
}

struct Record {
  bool found = false;
  std::string title;
  uint32_t size = 0;
  int dataType = 0, fileType = 0, columns = 0, rows = 0, flags = 0;
  std::string font;
};

// The SAUCE record at the end of `file`.
Record ReadRecord(const std::string& file) {
  Record r;
  if (file.size() < 129 || file.compare(file.size() - 128, 7, "SAUCE00") != 0) return r;
  const auto* s = reinterpret_cast<const unsigned char*>(file.data() + file.size() - 128);
  const auto word = [&](int at) { return s[at] | s[at + 1] << 8; };
  r.found = true;
  r.title = std::string(reinterpret_cast<const char*>(s) + 7, 35);
  r.size = static_cast<uint32_t>(word(90) | word(92) << 16);
  r.dataType = s[94];
  r.fileType = s[95];
  r.columns = word(96);
  r.rows = word(98);
  r.flags = s[105];
  r.font = std::string(reinterpret_cast<const char*>(s) + 106, 22);
  return r;
}

// Whether any colour escape of `ansi` sets blink (5): a bright background, in iCE colours.
bool SetsBlink(const std::string& ansi) {
  for (size_t at = ansi.find("\x1b["); at != std::string::npos; at = ansi.find("\x1b[", at + 1)) {
    const std::string codes = ";" + ansi.substr(at + 2, ansi.find('m', at) - at - 2) + ";";
    if (codes.find(";5;") != std::string::npos) return true;
  }
  return false;
}

// -f ans and the .ans extension choose the file; it is 80 columns wide unless -w asks (40
// cells of the glyph styles' two characters), titled by the output's name.
TEST(ConvertCliAns, FormatWidthAndRecord) {
  TempDir dir;
  SavePicture(Picture(40, 30), dir / "p.png");
  const struct {
    std::vector<std::string> args;
    const char* output;
    int columns;
  } cases[] = {
      {{}, "a.ans", 80},
      {{"-f", "ans", "--style", "blocks"}, "b.txt", 80},
      {{"--style", "mosaic", "-w", "12"}, "c.ans", 12},
      {{"--style", "fill", "-w", "12", "--dither"}, "d.ans", 24},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", dir / c.output, dir / "p.png"});
    const auto run = RunConvert(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string file = ReadWholeFile(dir / c.output);
    const Record r = ReadRecord(file);
    ASSERT_TRUE(r.found) << c.output;
    EXPECT_EQ(r.title, std::string(1, c.output[0]) + std::string(34, ' '));
    EXPECT_EQ(file[r.size], '\x1a') << c.output;
    EXPECT_EQ(r.size + 1 + 128, file.size()) << c.output;
    EXPECT_EQ(r.dataType, 1);
    EXPECT_EQ(r.fileType, 1);
    EXPECT_EQ(r.columns, c.columns) << c.output;
    EXPECT_EQ(r.font, std::string("IBM VGA") + std::string(15, '\0'));
    // The 8 pixel font and square pixels; iCE colours where a background is bright.
    EXPECT_EQ(r.flags & 0x1E, 0x12) << c.output;
    EXPECT_EQ(SetsBlink(file.substr(0, r.size)), (r.flags & 1) != 0) << c.output;
  }
  // The terminal's escapes stay -f ansi, in UTF-8, and -d names them .ansi.
  std::filesystem::create_directories(dir / "d");
  ASSERT_EQ(RunConvert({"-d", dir / "d", "-f", "ansi", "-w", "4", dir / "p.png"}).exitCode, 0);
  EXPECT_EQ(ReadWholeFile(dir / "d/p.ansi").find("SAUCE"), std::string::npos);
}

// ansilove's path, "" when it is not installed.
std::string Ansilove() {
  for (const char* dir : {"/usr/bin/", "/usr/local/bin/"})
    if (access((std::string(dir) + "ansilove").c_str(), X_OK) == 0)
      return std::string(dir) + "ansilove";
  return "";
}

// ansilove draws each cell in the VGA colours nearest our own picture's: the blocks style's
// halves as our PNG paints them, the text style's glyphs in their pixel's colour on the page.
TEST(ConvertCliAns, AnsiloveDrawsTheColoursOfOurPicture) {
  const std::string ansilove = Ansilove();
  if (ansilove.empty())
    GTEST_SKIP() << "ansilove is not installed (scripts/install-deps installs it): the ANSI art "
                    "files are not checked against it";
  TempDir dir;
  const RgbImage picture = Picture(32, 24);
  SavePicture(picture, dir / "p.png");
  const Palette& vga = Palette::Of(Palette::kVga);
  const auto nearest = [&](Rgb c) { return vga.color(vga.nearest(c)); };
  // ansilove's cells: 8 × 16 pixels in its 80 × 25 font with the SAUCE record's 8 pixel
  // letter spacing.
  constexpr int kCellWidth = 8, kCellHeight = 16;
  for (const std::string style : {"blocks", "text"}) {
    SCOPED_TRACE(style);
    const std::string ans = dir / (style + ".ans"), ours = dir / (style + ".png");
    ASSERT_EQ(RunConvert({"--style", style, "-w", "16", "-o", ans, dir / "p.png"}).exitCode, 0);
    ASSERT_EQ(RunConvert({"--style", style, "-w", "16", "-o", ours, dir / "p.png"}).exitCode, 0);
    const Record record = ReadRecord(ReadWholeFile(ans));
    const auto drawn = test::RunProgram(ansilove, {"-S", "-o", dir / (style + "-al.png"), ans});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    const RgbImage al = LoadPicture(dir / (style + "-al.png"));
    const RgbImage own = LoadPicture(ours);
    const RgbImage working = Resample(picture, 16, ResampledHeight(32, 24, 16));
    // The width ansilove takes from the record, and a line of pixels a row of cells.
    EXPECT_EQ(al.width(), record.columns * kCellWidth);
    EXPECT_EQ(al.height(), record.rows * kCellHeight);
    int cells = 0, agreeing = 0;
    for (int y = 0; y < record.rows; ++y)
      for (int x = 0; x < 16; ++x) {
        // Our cell's box, as the picture output draws it (convert/converter.h: CellPosition;
        // a block is one character of a text cell's two, half its step).
        const auto column = [&](int c) {
          return style == "blocks" ? 4 * 8 * c / 5 : CellPosition(8, c);
        };
        const int left = column(x), top = CellPosition(8, y);
        const int width = column(x + 1) - left, height = CellPosition(8, y + 1) - top;
        bool same = true;
        if (style == "blocks") {
          // One character a cell: its upper and lower halves.
          for (int half = 0; half < 2; ++half)
            same =
                same && al.at(x * kCellWidth + 4, y * kCellHeight + 4 + 8 * half) ==
                            nearest(own.at(left + width / 2, top + height / 4 + half * height / 2));
        } else {
          // Two characters a cell: the glyph in its pixel's colour (the working picture's, as
          // our picture draws it) on the page, nothing else.
          const Rgb ink = nearest(working.at(x, y)), page = vga.color(15);
          for (int py = 0; py < kCellHeight; ++py)
            for (int px = 0; px < 2 * kCellWidth; ++px) {
              const Rgb c = al.at(2 * x * kCellWidth + px, y * kCellHeight + py);
              same = same && (c == page || c == ink);
            }
        }
        ++cells;
        agreeing += same;
      }
    EXPECT_EQ(agreeing, cells) << agreeing << " of " << cells << " cells agree";
  }
}

std::string Hex(Rgb c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
  return text;
}

// ANSI art in is art already: its cells come out as they are, whatever -w says, in any format;
// an ans written by the program comes back the same bytes.
TEST(ConvertCliAns, AnsiArtInputKeepsItsCells) {
  TempDir dir;
  SavePicture(Picture(40, 30), dir / "p.png");
  ASSERT_EQ(RunConvert({"-o", dir / "a.ans", dir / "p.png"}).exitCode, 0);
  // 24-bit terminal ANSI, and art written by hand without a record.
  WriteFileSafely(dir / "t.ansi", "\x1b[38;2;1;2;3m\x1b[48;2;200;100;50m\xe2\x96\x80 \x1b[0m\n");
  WriteFileSafely(dir / "h.ans", "\x1b[1;33;44mHi\r\n\x1b[0;5;31;47m\xdb\xb0");

  for (const char* input : {"a.ans", "t.ansi", "h.ans"}) {
    SCOPED_TRACE(input);
    const CellGrid grid = ReadAnsiArtFile(dir / input);
    ASSERT_GT(grid.height, 0);
    for (const char* format : {"png", "html", "ans"}) {
      SCOPED_TRACE(format);
      const std::string out = dir / (std::string(input) + "." + format);
      const auto run = RunConvert({"-w", "50", "-o", out, dir / input});
      ASSERT_EQ(run.exitCode, 0) << run.err;
      EXPECT_NE(run.err.find("-w 50 is ignored"), std::string::npos) << run.err;
      const std::string bytes = ReadWholeFile(out);
      if (std::string(format) == "ans") {
        // The same cells; the program's own file, the same bytes.
        const CellGrid again = ReadAnsiArt(bytes, out);
        ASSERT_EQ(again.width, grid.width);
        ASSERT_EQ(again.height, grid.height);
        if (input == std::string("a.ans")) {
          EXPECT_EQ(bytes, ReadWholeFile(dir / "a.ans"));
        }
        for (size_t i = 0; i < grid.cells.size(); ++i) {
          // The nearest VGA colours; a space shows no foreground, a full block no background.
          const AnsiCell &a = grid.cells[i], &b = again.cells[i];
          const Palette& vga = Palette::Of(Palette::kVga);
          const auto nearest = [&](Rgb c) { return vga.color(vga.nearest(c)); };
          EXPECT_EQ(a.character, b.character) << i;
          EXPECT_TRUE(a.character == U' ' || nearest(a.foreground) == b.foreground) << i;
          EXPECT_TRUE(a.character == U'\u2588' || nearest(a.background) == b.background) << i;
        }
      } else if (std::string(format) == "html") {
        for (const AnsiCell& cell : grid.cells)
          ASSERT_NE(bytes.find(Hex(cell.background)), std::string::npos) << Hex(cell.background);
      } else {
        // A box a cell, as wide as a character of the art font and a line high: a space shows
        // its background whole, the upper half block its foreground at the top.
        const RgbImage picture = LoadPicture(out);
        ASSERT_EQ(picture.width() % grid.width, 0);
        ASSERT_EQ(picture.height() % grid.height, 0);
        const int w = picture.width() / grid.width, h = picture.height() / grid.height;
        for (int y = 0; y < grid.height; ++y)
          for (int x = 0; x < grid.width; ++x) {
            const AnsiCell& cell = grid.at(x, y);
            const Rgb middle = picture.at(x * w + w / 2, y * h + h / 2);
            const Rgb upper = picture.at(x * w + w / 2, y * h + h / 4);
            if (cell.character == U' ') {
              ASSERT_EQ(middle, cell.background) << x << "," << y;
            }
            if (cell.character == U'\u2580') {
              EXPECT_EQ(upper, cell.foreground) << x << "," << y;
            }
          }
      }
    }
    // From standard input, the same art as from the file.
    const auto fromFile = RunConvert({"-f", "txt", dir / input});
    const auto piped = RunConvertWithInput({"-f", "txt", "-"}, dir / input);
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(piped.out, fromFile.out);
  }
  // The program's own file through a pipe, written again: the same bytes.
  const auto piped = RunConvertWithInput({"-o", dir / "piped.ans", "-"}, dir / "a.ans");
  ASSERT_EQ(piped.exitCode, 0) << piped.err;
  EXPECT_EQ(ReadWholeFile(dir / "piped.ans"), ReadWholeFile(dir / "a.ans"));
  // A picture through a pipe is still a picture.
  const auto picture = RunConvertWithInput({"-f", "txt", "-w", "12", "-"}, dir / "p.png");
  ASSERT_EQ(picture.exitCode, 0) << picture.err;
  EXPECT_EQ(picture.out, RunConvert({"-f", "txt", "-w", "12", dir / "p.png"}).out);
}

// Art of the scene as ansilove ships it: each cell read as ansilove draws it (only the cell's
// two colours in its 8 × 16 box, a space its background alone), and the cells written again
// as an ANSI art file read back the same.
TEST(ConvertCliAns, ArtOfTheSceneReadsAsAnsiloveDrawsIt) {
  const std::string ansilove = Ansilove();
  const std::filesystem::path examples = "/usr/share/doc/ansilove/examples";
  if (ansilove.empty() || !std::filesystem::is_directory(examples))
    GTEST_SKIP() << "ansilove and its examples are not installed";
  TempDir dir;
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(examples)) {
    const std::string path = entry.path().string();
    if (entry.path().extension() != ".ans") continue;
    SCOPED_TRACE(path);
    ++files;
    const std::string bytes = ReadWholeFile(path);
    const CellGrid grid = ReadAnsiArt(bytes, path);
    const Record record = ReadRecord(bytes);
    std::vector<std::string> args = {"-S", "-o", dir / "al.png"};
    if (record.found && (record.flags & 1)) args.insert(args.begin(), "-i");
    args.push_back(path);
    const auto drawn = test::RunProgram(ansilove, args);
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    const RgbImage al = LoadPicture(dir / "al.png");
    // 8 pixels a character, or 9 where the record asks for the 9 pixel font.
    ASSERT_EQ(al.width() % grid.width, 0);
    const int w = al.width() / grid.width;
    ASSERT_TRUE(w == 8 || w == 9) << w;
    ASSERT_GE(al.height(), grid.height * 16);
    int cells = 0, agreeing = 0;
    for (int y = 0; y < grid.height; ++y)
      for (int x = 0; x < grid.width; ++x) {
        const AnsiCell& cell = grid.at(x, y);
        bool same = true;
        for (int py = 0; py < 16; ++py)
          for (int px = 0; px < w; ++px) {
            const Rgb c = al.at(x * w + px, y * 16 + py);
            same =
                same && (c == cell.background || (cell.character != U' ' && c == cell.foreground));
          }
        ++cells;
        agreeing += same;
      }
    EXPECT_EQ(agreeing, cells) << agreeing << " of " << cells << " cells agree";

    const CellGrid again = ReadAnsiArt(BuildAnsiArtCells(grid, AnsiArtOptions{}), "again.ans");
    ASSERT_EQ(again.width, grid.width);
    ASSERT_EQ(again.height, grid.height);
    for (size_t i = 0; i < grid.cells.size(); ++i) {
      const AnsiCell &a = grid.cells[i], &b = again.cells[i];
      ASSERT_EQ(a.character, b.character) << i;
      ASSERT_TRUE(a.character == U' ' || a.foreground == b.foreground) << i;
      ASSERT_TRUE(a.character == U'\u2588' || a.background == b.background) << i;
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace tessitype
