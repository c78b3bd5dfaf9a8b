// ANSI art files: the bytes, the SAUCE record after them, and code page 437's characters.

#include "export/ansi_art_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "base/code_page.h"
#include "base/error.h"

namespace tessitype {
namespace {

// The record for art `columns` × `rows` whose content is `size` bytes.
std::string Sauce(const std::string& title, size_t size, int columns, int rows, uint8_t flags) {
  std::string r =
      "SAUCE00" + title + std::string(35 - title.size(), ' ') + std::string(40, ' ') + "20261213";
  for (int i = 0; i < 4; ++i) r += static_cast<char>((size >> (8 * i)) & 0xFF);
  r += "\x01\x01";
  r += {static_cast<char>(columns), 0, static_cast<char>(rows), 0, 0, 0, 0, 0, 0};
  r += static_cast<char>(flags);
  return r + "IBM VGA" + std::string(15, '\0');
}

// Text style art of a 2 × 2 picture in four VGA colours (red, bright green; black, blue): two
// characters a cell, four columns, two rows.
TEST(AnsiArtWriter, TwoByTwoPictureBytesAndRecord) {
  RgbImage working(2, 2);
  working.at(0, 0) = Rgb{170, 0, 0};
  working.at(1, 0) = Rgb{85, 255, 85};
  working.at(0, 1) = Rgb{0, 0, 0};
  working.at(1, 1) = Rgb{0, 0, 170};
  const struct {
    TColor page;
    const char* firstLine;
    std::string content;
    uint8_t flags;
  } cases[] = {
      // On white, a bright background: blink sets it (iCE colours), and dropping bold resets.
      {0xFFFFFF, "AABB", "\x1b[0m\x1b[5;31;47mAA\x1b[1;32mBB\x1b[0;5;30;47mCC\x1b[34mDD\x1b[0m",
       0x13},
      // On black, no iCE colours; a line ending blank on black ends with CR LF, a full one
      // with nothing.
      {0x000000, "AA  ", "\x1b[0m\x1b[31mAA\r\n\x1b[30mCC\x1b[34mDD\x1b[0m", 0x12},
  };
  for (const auto& c : cases) {
    ConvertResult art;
    art.style = ArtStyle::kText;
    art.artLines = {c.firstLine, "CCDD"};
    AnsiArtOptions options;
    options.background = c.page;
    options.title = "tiny";
    options.date = "20261213";
    const std::string file = BuildAnsiArt(art, working, options);
    EXPECT_EQ(file, c.content + '\x1a' + Sauce("tiny", c.content.size(), 4, 2, c.flags))
        << c.firstLine;
  }
}

TEST(AnsiArtWriter, BlocksAndShadesInCodePage437) {
  const struct {
    char32_t c;
    int byte;  // -1: none
  } cases[] = {
      {U' ', 0x20},
      {U'\u2588', 0xDB},
      {U'\u2580', 0xDF},
      {U'\u2584', 0xDC},
      {U'\u258C', 0xDD},
      {U'\u2590', 0xDE},
      {U'\u2591', 0xB0},
      {U'\u2592', 0xB1},
      {U'\u2593', 0xB2},
      {U'\u00E9', 0x82},
      {U'\u2500', 0xC4},
      {U'\u2665', 0x03},  // the pictures of the control range, as viewers draw them
      {U'\u00A7', 0x15},
      // Blocks code page 437 lacks: the nearest shape, a shade counted as its ink.
      {U'\u2596', 0xB0},      // one quadrant: a quarter of ink, spread
      {U'\u259B', 0xB2},      // three quadrants
      {U'\u259A', 0xB1},      // two quadrants across: half of the ink
      {U'\u2583', 0xDC},      // lower three eighths: the lower half
      {U'\u2581', 0x20},      // lower eighth: the space (before the light shade, as near)
      {U'\U0001FB0E', 0xDF},  // the upper two thirds of a sextant: the upper half
      {U'\U0001FB00', 0xB0},  // one sixth
      {U'\u20AC', -1},        // the euro sign: no character of code page 437
      {U'\u0416', -1},        // a Cyrillic letter
  };
  for (const auto& c : cases) {
    const auto got = Cp437For(c.c);
    EXPECT_EQ(got ? static_cast<int>(*got) : -1, c.byte) << std::hex << static_cast<int>(c.c);
  }
}

// A character the code page has but code page 437 lacks is refused, and the message names it.
TEST(AnsiArtWriter, RefusesACharacterCodePage437Lacks) {
  const CodePage& codePage = CodePage::System();
  int byte = 0x80;
  while (byte < 0x100 && (codePage.toUnicode(static_cast<unsigned char>(byte)) == 0xFFFD ||
                          Cp437For(codePage.toUnicode(static_cast<unsigned char>(byte)))))
    ++byte;
  ASSERT_LT(byte, 0x100);
  std::string shown;
  AppendUtf8(shown, codePage.toUnicode(static_cast<unsigned char>(byte)));
  ConvertResult art;
  art.style = ArtStyle::kText;
  art.artLines = {std::string("A") + static_cast<char>(byte)};
  try {
    BuildAnsiArt(art, RgbImage(1, 1), {});
    FAIL() << "no error";
  } catch (const Error& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("\"" + shown + "\""), std::string::npos) << message;
    EXPECT_NE(message.find("code page 437"), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace tessitype
