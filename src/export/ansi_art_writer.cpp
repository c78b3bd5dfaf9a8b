#include "export/ansi_art_writer.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/code_page.h"
#include "base/error.h"
#include "convert/palette.h"
#include "convert/shape_match.h"

namespace tessitype {
namespace {

// What the bytes below 0x20 and DEL draw on a PC's screen, where iconv knows them as control
// codes; 0 for the bytes an art viewer acts on instead (tab, line feed, carriage return, the end
// of file, escape) and for NUL.
constexpr char32_t kControlPictures[32] = {
    0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0,      0,
    0x2642, 0x2640, 0,      0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0,      0,      0x221F, 0x2194, 0x25B2, 0x25BC};
constexpr char32_t kDeletePicture = 0x2302;

const CodePage& Cp437() {
  static const CodePage page(437);
  return page;
}

// Code page 437's characters, from iconv as every code page here, with the pictures of its
// control range that a viewer draws.
const std::unordered_map<char32_t, uint8_t>& Cp437Bytes() {
  static const std::unordered_map<char32_t, uint8_t> bytes = [] {
    std::unordered_map<char32_t, uint8_t> map;
    for (int b = 1; b < 0x100; ++b) {
      const char32_t c = Cp437Character(static_cast<uint8_t>(b));
      if (c != U' ' && c != 0xFFFD) map.emplace(c, static_cast<uint8_t>(b));
    }
    map.emplace(U' ', 0x20);
    return map;
  }();
  return bytes;
}

// The blocks and shades of code page 437 a mosaic symbol may become, each with the share of
// ink it puts at a sample of the mosaic's grid. Ties go to the earlier: a shape before a shade.
struct BlockCandidate {
  uint8_t byte;
  float (*ink)(int x, int y);
};
constexpr int kW = kMosaicSampleWidth, kH = kMosaicSampleHeight;
const BlockCandidate kBlockCandidates[] = {
    {0x20, [](int, int) { return 0.f; }},
    {0xDB, [](int, int) { return 1.f; }},
    {0xDF, [](int, int y) { return y < kH / 2 ? 1.f : 0.f; }},
    {0xDC, [](int, int y) { return y >= kH / 2 ? 1.f : 0.f; }},
    {0xDD, [](int x, int) { return x < kW / 2 ? 1.f : 0.f; }},
    {0xDE, [](int x, int) { return x >= kW / 2 ? 1.f : 0.f; }},
    {0xB0, [](int, int) { return 0.25f; }},
    {0xB1, [](int, int) { return 0.5f; }},
    {0xB2, [](int, int) { return 0.75f; }},
};

// For each symbol of the mosaic's table, the candidate nearest its shape. With the cell's two
// colours fixed, the squared colour error of drawing one coverage for another is the squared
// difference of coverage times a constant: the measure the matcher chose the symbol by.
const std::vector<uint8_t>& NearestBlocks() {
  static const std::vector<uint8_t> nearest = [] {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < MosaicSymbolTable().size(); ++i) {
      float best = 0;
      uint8_t bestByte = 0x20;
      bool first = true;
      for (const BlockCandidate& c : kBlockCandidates) {
        float error = 0;
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x) {
            const float d = (MosaicCovers(static_cast<int>(i), x, y) ? 1.f : 0.f) - c.ink(x, y);
            error += d * d;
          }
        if (first || error < best - 1e-4f) {
          best = error;
          bestByte = c.byte;
          first = false;
        }
      }
      out.push_back(bestByte);
    }
    return out;
  }();
  return nearest;
}

// The code point at `at` of UTF-8 `text`, moving `at` past it; U+FFFD for a broken sequence.
char32_t NextCodePoint(std::string_view text, size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (lead >= 0x80 && extra == 0) return 0xFFFD;
  char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return 0xFFFD;
    c = c << 6 | (static_cast<unsigned char>(text[at++]) & 0x3F);
  }
  return c;
}

[[noreturn]] void RefuseCharacter(char32_t c) {
  std::string shown;
  AppendUtf8(shown, c);
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  throw Error("Cannot write ANSI art: the character \"" + shown + "\" (" + code +
              ") is not in code page 437, which ANSI art files are written in, and none of its "
              "characters has a similar shape; choose other symbols");
}

// A byte of the program's code page in the art as a code page 437 byte.
uint8_t ArtByte(unsigned char b) {
  // Control codes would drive the viewer instead of showing.
  if (b < 0x20 || b == 0x7F) return ' ';
  const char32_t c = CodePage::System().toUnicode(b);
  if (const auto mapped = Cp437For(c)) return *mapped;
  RefuseCharacter(c);
}

void AppendLittleEndian(std::string& out, unsigned long value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A character field of the record: code page 437, cut to `size` bytes, padded with spaces.
std::string Field(const std::string& utf8, size_t size) {
  std::string out;
  for (size_t at = 0; at < utf8.size() && out.size() < size;) {
    const char32_t c = NextCodePoint(utf8, at);
    const auto mapped = c < 0x20 ? std::nullopt : Cp437For(c);
    out += static_cast<char>(mapped ? *mapped : '?');
  }
  out.resize(size, ' ');
  return out;
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[16];
  std::strftime(date, sizeof date, "%Y%m%d", &local);
  return date;
}

// The colour attributes in force and the escapes that change them. Bold makes a foreground
// bright and blink a background (iCE colours); neither can be turned off alone in every
// viewer, so dropping one resets all.
class Attributes {
 public:
  void set(std::string& out, int foreground, int background) {
    const bool bold = foreground >= 8, blink = background >= 8;
    std::string codes;
    const auto add = [&](const std::string& code) { codes += (codes.empty() ? "" : ";") + code; };
    if ((bold_ && !bold) || (blink_ && !blink)) {
      add("0");
      bold_ = blink_ = false;
      foreground_ = 7;
      background_ = 0;
    }
    if (bold && !bold_) add("1");
    if (blink && !blink_) add("5");
    if ((foreground & 7) != foreground_) add(std::to_string(30 + (foreground & 7)));
    if ((background & 7) != background_) add(std::to_string(40 + (background & 7)));
    bold_ = bold;
    blink_ = blink;
    brightBackground_ = brightBackground_ || blink;
    foreground_ = foreground & 7;
    background_ = background & 7;
    if (!codes.empty()) out += "\x1b[" + codes + "m";
  }
  int foreground() const { return foreground_ + (bold_ ? 8 : 0); }
  int background() const { return background_ + (blink_ ? 8 : 0); }
  bool brightBackground() const { return brightBackground_; }

 private:
  bool bold_ = false, blink_ = false, brightBackground_ = false;
  int foreground_ = 7, background_ = 0;  // what ESC[0m leaves
};

// SAUCE's ANSiFlags: bit 0 the iCE colours, bits 1-2 the letter spacing (01: the 8 pixel
// font), bits 3-4 the aspect ratio (10: square pixels, as the art's cells are square in an
// 8 × 16 font, two characters a cell, or one of two halves).
constexpr uint8_t kIceColors = 0x01;
constexpr uint8_t kEightPixelFont = 0x02;
constexpr uint8_t kSquarePixels = 0x10;

}  // namespace

char32_t Cp437Character(uint8_t byte) {
  if (byte == 0x7F) return kDeletePicture;
  if (byte < 0x20) return kControlPictures[byte] ? kControlPictures[byte] : U' ';
  return Cp437().toUnicode(byte);
}

int AnsiArtDefaultWidth(ArtStyle style) {
  return style == ArtStyle::kBlocks || style == ArtStyle::kMosaic ? kAnsiArtScreenColumns
                                                                  : kAnsiArtScreenColumns / 2;
}

std::optional<uint8_t> Cp437For(char32_t c) {
  const auto& bytes = Cp437Bytes();
  const auto own = bytes.find(c);
  if (own != bytes.end()) return own->second;
  const std::vector<MosaicSymbol>& table = MosaicSymbolTable();
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].codePoint == c) return NearestBlocks()[i];
  return std::nullopt;
}

namespace {

// The file's bytes for `columns` × `rows` code page 437 characters with their VGA entries:
// `text` the glyph's, `box` the background's, one of each a character.
std::string EncodeAnsiArt(const std::vector<uint8_t>& characters, const std::vector<uint8_t>& text,
                          const std::vector<uint8_t>& box, int columns, int rows,
                          const AnsiArtOptions& options) {
  std::string out = "\x1b[0m";
  out.reserve(characters.size() * 4);
  Attributes attributes;
  for (int y = 0; y < rows; ++y) {
    const size_t first = static_cast<size_t>(y) * columns;
    // A line's blank end on black is a line end, as the editors write it; the last line is
    // written whole, so that a viewer counts it.
    int end = columns;
    if (y + 1 < rows)
      while (end > 0 && characters[first + end - 1] == ' ' && box[first + end - 1] == 0) --end;
    for (int x = 0; x < end; ++x) {
      const uint8_t c = characters[first + x];
      // What a character does not show keeps the colour in force: fewer escapes.
      const int foreground = c == ' ' ? attributes.foreground() : text[first + x];
      const int background = c == 0xDB ? attributes.background() : box[first + x];
      attributes.set(out, foreground, background);
      out += static_cast<char>(c);
    }
    // A full line needs no line end: a viewer, like the screen, goes on at the next line's
    // start by itself, and a line end there would leave an empty line.
    if (end < columns) out += "\r\n";
  }
  out += "\x1b[0m";
  const size_t contentSize = out.size();
  out += '\x1a';

  std::string record = "SAUCE00";
  record += Field(options.title, 35);
  record += std::string(40, ' ');  // author and group
  record += Field(options.date.empty() ? Today() : options.date, 8);
  AppendLittleEndian(record, static_cast<unsigned long>(contentSize), 4);
  record += '\x01';  // character data
  record += '\x01';  // ANSi
  AppendLittleEndian(record, static_cast<unsigned long>(columns), 2);
  AppendLittleEndian(record, static_cast<unsigned long>(std::min(rows, 0xFFFF)), 2);
  AppendLittleEndian(record, 0, 4);  // TInfo3 and TInfo4
  record += '\0';                    // no comment lines
  record += static_cast<char>((attributes.brightBackground() ? kIceColors : 0) | kEightPixelFont |
                              kSquarePixels);
  std::string font = "IBM VGA";
  font.resize(22, '\0');
  record += font;
  return out + record;
}

}  // namespace

std::string BuildAnsiArt(const ConvertResult& art, const RgbImage& working,
                         const AnsiArtOptions& options) {
  const Palette& vga = Palette::Of(Palette::kVga);
  const ArtCellEntries colors =
      ReduceArtColors(art, working, FromTColor(options.background), vga, options.dither);
  const bool utf8 = art.style == ArtStyle::kBlocks || art.style == ArtStyle::kMosaic;
  // The text and fill styles give a cell's two characters one colour.
  const int perColor = art.style == ArtStyle::kText || art.style == ArtStyle::kFill ? 2 : 1;
  const int columns = colors.width * perColor;
  const int rows = static_cast<int>(art.artLines.size());
  const size_t count = static_cast<size_t>(columns) * rows;
  std::vector<uint8_t> characters(count, ' '), text(count), box(count);
  for (int y = 0; y < rows; ++y) {
    const std::string& line = art.artLines[static_cast<size_t>(y)];
    uint8_t* row = &characters[static_cast<size_t>(y) * columns];
    if (utf8) {
      size_t at = 0;
      for (int x = 0; x < columns && at < line.size(); ++x) {
        const char32_t c = NextCodePoint(line, at);
        const auto mapped = Cp437For(c);
        if (!mapped) RefuseCharacter(c);
        row[x] = *mapped;
      }
    } else {
      for (int x = 0; x < columns && static_cast<size_t>(x) < line.size(); ++x)
        row[x] = ArtByte(static_cast<unsigned char>(line[static_cast<size_t>(x)]));
    }
    for (int x = 0; x < columns; ++x) {
      const size_t from = static_cast<size_t>(y) * colors.width + x / perColor;
      text[static_cast<size_t>(y) * columns + x] = colors.text[from];
      box[static_cast<size_t>(y) * columns + x] = colors.box[from];
    }
  }
  return EncodeAnsiArt(characters, text, box, columns, rows, options);
}

std::string BuildAnsiArtCells(const CellGrid& grid, const AnsiArtOptions& options) {
  const Palette& vga = Palette::Of(Palette::kVga);
  const size_t count = grid.cells.size();
  std::vector<uint8_t> characters(count), text(count), box(count);
  // Art has few colours, and the nearest entry in OKLab costs more than a look-up.
  std::unordered_map<uint32_t, uint8_t> entries;
  const auto entry = [&](Rgb c) {
    const auto [at, fresh] = entries.emplace(ToTColor(c), 0);
    if (fresh) at->second = static_cast<uint8_t>(vga.nearest(c));
    return at->second;
  };
  for (size_t i = 0; i < count; ++i) {
    const AnsiCell& cell = grid.cells[i];
    const char32_t c = cell.character;
    if (c < 0x20 || c == 0x7F) {
      characters[i] = ' ';
    } else if (const auto mapped = Cp437For(c)) {
      characters[i] = *mapped;
    } else {
      RefuseCharacter(c);
    }
    text[i] = entry(cell.foreground);
    box[i] = entry(cell.background);
  }
  return EncodeAnsiArt(characters, text, box, grid.width, grid.height, options);
}

}  // namespace tessitype
