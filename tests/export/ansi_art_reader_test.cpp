// ANSI art read back as cells: files this program writes, files written by hand the way the
// format's documents describe them, terminal ANSI, and damaged files.

#include "export/ansi_art_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "convert/palette.h"
#include "export/ansi_art_writer.h"

namespace tessitype {
namespace {

Rgb Vga(int i) {
  return Palette::Of(Palette::kVga).color(i);
}

// A SAUCE record of ANSi character data `columns` wide, with `comments` comment lines.
std::string Sauce(int columns, uint8_t flags, int comments = 0) {
  std::string r = "SAUCE00" + std::string("hand made") + std::string(26, ' ') +
                  std::string(40, ' ') + "20261213";
  r += std::string(4, '\0');
  r += "\x01\x01";
  r += {static_cast<char>(columns & 0xFF), static_cast<char>(columns >> 8), 1, 0, 0, 0, 0, 0,
        static_cast<char>(comments)};
  r += static_cast<char>(flags);
  return r + "IBM VGA" + std::string(15, '\0');
}

// Every character, every foreground on every background (iCE backgrounds included): written,
// read back, the same cells; written again, the same bytes.
TEST(AnsiArtReader, RoundTripOfEveryColour) {
  CellGrid grid;
  grid.width = 16;
  grid.height = 17;
  grid.title = "every colour";
  grid.date = "20261213";
  const char32_t characters[] = {U'A',      U'\u2588', U'\u2580', U'\u2591',
                                 U'\u00E9', U'\u2500', U'~',      U' '};
  for (int y = 0; y < grid.height; ++y)
    for (int x = 0; x < grid.width; ++x) {
      AnsiCell cell;
      cell.character = characters[(x + y) % 8];
      cell.foreground = Vga(x);
      cell.background = Vga(y % 16);
      grid.cells.push_back(cell);
    }
  AnsiArtOptions options;
  options.title = grid.title;
  options.date = grid.date;
  const std::string file = BuildAnsiArtCells(grid, options);
  EXPECT_EQ(static_cast<unsigned char>(file[file.size() - 128 + 105]) & 1, 1);  // iCE colours

  const CellGrid read = ReadAnsiArt(file, "every.ans");
  ASSERT_EQ(read.width, grid.width);
  ASSERT_EQ(read.height, grid.height);
  EXPECT_EQ(read.title, grid.title);
  EXPECT_EQ(read.date, grid.date);
  for (int y = 0; y < grid.height; ++y)
    for (int x = 0; x < grid.width; ++x) {
      const AnsiCell& want = grid.at(x, y);
      const AnsiCell& got = read.at(x, y);
      // What a space or a full block does not show is the colour in force as the file goes.
      EXPECT_EQ(got.character, want.character) << x << "," << y;
      if (want.character != U' ') {
        EXPECT_EQ(got.foreground, want.foreground) << x << "," << y;
      }
      if (want.character != U'\u2588') {
        EXPECT_EQ(got.background, want.background) << x << "," << y;
      }
    }
  EXPECT_EQ(BuildAnsiArtCells(read, options), file);
}

// Files written by hand: each a table row of bytes, the width and height read, and cells.
TEST(AnsiArtReader, HandWrittenFiles) {
  struct Expect {
    int x, y;
    char32_t c;
    int fg, bg;  // VGA entries
  };
  const struct {
    const char* what;
    std::string bytes;
    int width, height;
    std::vector<Expect> cells;
  } cases[] = {
      {"no SAUCE: 80 wide, CR LF lines, code page 437",
       "\x1b[0;1;31mA\x1b[44mB\r\n\xdb\xb0\x1b[0m!",
       80,
       2,
       {{0, 0, U'A', 9, 0},
        {1, 0, U'B', 9, 4},
        {0, 1, U'\u2588', 9, 4},
        {1, 1, U'\u2591', 9, 4},
        {2, 1, U'!', 7, 0}}},
      {"SAUCE width 40: the 41st character wraps",
       std::string(40, 'x') + "yz\x1a" + Sauce(40, 0),
       40,
       2,
       {{39, 0, U'x', 7, 0}, {0, 1, U'y', 7, 0}, {1, 1, U'z', 7, 0}}},
      {"a full line goes on at once: a line end after it leaves an empty line",
       std::string(40, 'x') + "\r\ny\x1a" + Sauce(40, 0),
       40,
       3,
       {{0, 1, U' ', 7, 0}, {0, 2, U'y', 7, 0}}},
      {"cursor movements, save and restore, position",
       "\x1b[2;5HA\x1b[sB\x1b[3CC\x1b[uD\x1b[AE\x1b[2BF\x1b[10DG\x1b[HH",
       80,
       3,
       {{4, 1, U'A', 7, 0},
        {5, 1, U'D', 7, 0},
        {9, 1, U'C', 7, 0},
        {6, 0, U'E', 7, 0},
        {7, 2, U'F', 7, 0},
        {0, 2, U'G', 7, 0},
        {0, 0, U'H', 7, 0}}},
      {"blink without iCE colours is ignored; with them, a bright background",
       "\x1b[5;44mA\x1b[25mB\x1b[7mC",
       80,
       1,
       {{0, 0, U'A', 7, 4}, {1, 0, U'B', 7, 4}, {2, 0, U'C', 4, 7}}},
      {"iCE colours",
       "\x1b[5;44mA\x1b[0mB\x1a" + Sauce(80, 1),
       80,
       1,
       {{0, 0, U'A', 7, 12}, {1, 0, U'B', 7, 0}}},
      {"a comment block before the record, erasing a line's end",
       "abc\x1b[2D\x1b[K\x1a" + std::string("COMNT") + std::string(64, 'c') + Sauce(20, 0, 1),
       20,
       1,
       {{0, 0, U'a', 7, 0}, {1, 0, U' ', 7, 0}, {2, 0, U' ', 7, 0}}},
      {"control bytes draw the pictures a PC shows for them",
       "\x03\x16\x7f\x01",
       80,
       1,
       {{0, 0, U'\u2665', 7, 0},
        {1, 0, U'\u25AC', 7, 0},
        {2, 0, U'\u2302', 7, 0},
        {3, 0, U'\u263A', 7, 0}}},
      {"the end of file byte ends the art",
       "ab\x1a\x1b[31mcd",
       80,
       1,
       {{0, 0, U'a', 7, 0}, {2, 0, U' ', 7, 0}}},
  };
  for (const auto& c : cases) {
    const CellGrid grid = ReadAnsiArt(c.bytes, "hand.ans");
    EXPECT_EQ(grid.width, c.width) << c.what;
    ASSERT_EQ(grid.height, c.height) << c.what;
    for (const Expect& e : c.cells) {
      const AnsiCell& got = grid.at(e.x, e.y);
      EXPECT_EQ(got.character, e.c) << c.what << " at " << e.x << "," << e.y;
      EXPECT_EQ(got.foreground, Vga(e.fg)) << c.what << " at " << e.x << "," << e.y;
      EXPECT_EQ(got.background, Vga(e.bg)) << c.what << " at " << e.x << "," << e.y;
    }
  }
}

// Terminal ANSI as this program writes it: 24-bit, 256 and 16 colours, UTF-8, LF lines.
TEST(AnsiArtReader, TerminalAnsi) {
  const Palette& xterm16 = Palette::Of(Palette::k16);
  const std::string bytes =
      "\x1b[38;2;1;2;3m\x1b[48;2;250;251;252m\xe2\x96\x80\x1b[38;5;196m\x1b[48;5;3mA\x1b[0m\n"
      "\x1b[91;104m\xc3\xa9\x1b[0m\n";
  EXPECT_EQ(DetectAnsiKind(bytes, "art.ans"), AnsiKind::kTerminal);
  const CellGrid grid = ReadAnsiArt(bytes, "art.ansi");
  ASSERT_EQ(grid.width, 2);
  ASSERT_EQ(grid.height, 2);
  EXPECT_EQ(grid.at(0, 0), (AnsiCell{U'\u2580', Rgb{1, 2, 3}, Rgb{250, 251, 252}}));
  EXPECT_EQ(grid.at(1, 0),
            (AnsiCell{U'A', Palette::Of(Palette::k256).color(196 - 16), xterm16.color(3)}));
  EXPECT_EQ(grid.at(0, 1), (AnsiCell{U'\u00E9', xterm16.color(9), xterm16.color(12)}));
  EXPECT_EQ(grid.at(1, 1), AnsiCell{});

  const struct {
    std::string bytes, name;
    AnsiKind kind;
  } kinds[] = {
      {"\x1b[31mA\r\n", "a.ans", AnsiKind::kArtFile},
      {"\x1b[31mA\n", "a.ansi", AnsiKind::kArtFile},  // plain ASCII reads the same either way
      {"\xdb\xdb", "a.ansi", AnsiKind::kArtFile},     // not UTF-8
      {"\xdb\xb0", "a.ans", AnsiKind::kArtFile},      // UTF-8 by chance
      {"\xdb\xb0", "a.ansi", AnsiKind::kTerminal},
      {"\x1b[92m\xdb\xb0", "a.ans", AnsiKind::kTerminal},
      {"\x1b[1;38;5;9mx", "a", AnsiKind::kTerminal},
      {"\x1b[38;5;9mx\x1a" + Sauce(80, 0), "a.ansi", AnsiKind::kArtFile},
  };
  for (const auto& k : kinds)
    EXPECT_EQ(DetectAnsiKind(k.bytes, k.name), k.kind) << k.bytes << " " << k.name;
}

// Damaged or hostile files: refused with a message naming the file, or read without harm.
TEST(AnsiArtReader, DamagedFiles) {
  const std::string sauce = Sauce(80, 1);
  const struct {
    const char* what;
    std::string bytes;
    const char* refusal;  // nullptr: read
  } cases[] = {
      {"a cut record", "ab\x1a" + sauce.substr(0, 60), nullptr},
      {"an escape cut short", "ab\x1b[1;3", nullptr},
      {"an escape without its bracket", "ab\x1b", nullptr},
      {"a colour form cut short", "\x1b[38;2;1mA\x1b[48;5mB", nullptr},
      {"absurd cursor moves", "\x1b[99999999999A\x1b[99999999D\x1b[999999999C.\x1b[0;0H.", nullptr},
      {"a width past the bound", "x\x1a" + Sauce(60000, 0), "lines of 60000 characters"},
      {"a cursor far down", "\x1b[20000;1Hx", "more than 16384 rows"},
      {"too many cells", "\x1b[16000;80Hx\x1a" + Sauce(4000, 0), "character cells"},
      {"a terminal line too long", "\x1b[38;2;1;1;1m" + std::string(5000, 'x'),
       "a line longer than"},
  };
  for (const auto& c : cases) {
    try {
      const CellGrid grid = ReadAnsiArt(c.bytes, "broken.ans");
      EXPECT_EQ(c.refusal, nullptr) << c.what;
      EXPECT_EQ(grid.cells.size(), static_cast<size_t>(grid.width) * grid.height) << c.what;
    } catch (const Error& e) {
      ASSERT_NE(c.refusal, nullptr) << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find("broken.ans"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace tessitype
