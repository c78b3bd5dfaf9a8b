#include "export/rtf_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "base/code_page.h"

namespace tessitype {
namespace {

const char kHex[] = "0123456789abcdef";

void AppendHexEscape(std::string& out, unsigned char byte) {
  out += "\\'";
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0F];
}

// Text bytes: the three RTF specials get a backslash; control codes, DEL and the upper half
// go out as \'hh so that no reader takes them for markup. A line feed or carriage return
// inside a line would split it in word processors, so those two become spaces.
void AppendText(std::string& out, const std::string& bytes) {
  for (unsigned char c : bytes) {
    if (c == '\r' || c == '\n') {
      out += ' ';
    } else if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      AppendHexEscape(out, c);
    } else {
      out += static_cast<char>(c);
    }
  }
}

// Font family names come from the toolkit as UTF-8; anything else is taken as code page
// bytes. The ";" ends an entry of the font table, so it is escaped as well.
void AppendFontName(std::string& out, const std::string& name) {
  bool unicode = IsValidUtf8(name);
  for (size_t i = 0; i < name.size();) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c == ';') {
      AppendHexEscape(out, c);
      ++i;
    } else if (unicode && c >= 0x80) {
      int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
      char32_t cp = c & (0x7F >> len);
      for (int k = 1; k < len; ++k) cp = (cp << 6) | (name[i + k] & 0x3F);
      i += len;
      // \u takes a signed 16-bit value; characters past the BMP go as surrogate pairs.
      auto unit = [&out](unsigned v) {
        out += "\\u" + std::to_string(static_cast<int16_t>(v)) + "?";
      };
      if (cp >= 0x10000) {
        cp -= 0x10000;
        unit(0xD800 + (cp >> 10));
        unit(0xDC00 + (cp & 0x3FF));
      } else {
        unit(cp);
      }
    } else {
      AppendText(out, std::string(1, static_cast<char>(c)));
      ++i;
    }
  }
}

// Paper sizes in twips.
constexpr int kA4Short = 11906;
constexpr int kA4Long = 16838;
constexpr int kMargin = 720;  // half an inch: room for a printer's grip, little lost to the art

struct Page {
  int width;
  int height;
};

// The characters of the longest line: a block or mosaic cell is one character, whatever its
// UTF-8 length.
size_t LongestLine(const std::vector<std::string>& lines, const RtfCellColors* colors) {
  if (colors && colors->mosaic) return static_cast<size_t>(colors->text->width());
  const bool blocks = colors && colors->blocks;
  size_t longest = 0;
  for (const auto& line : lines) longest = std::max(longest, line.size() / (blocks ? 3 : 1));
  return longest;
}

// Twips a line of `longest` characters takes with its margins, at `halfPoints`. One character
// of slack: readers round to their own units, and a substitute face may be a hair wider
// (DejaVu Sans Mono for Courier New is 0.602 em).
double NeededWidth(size_t longest, int halfPoints, int advanceMilliEm) {
  const double advance = 10.0 * halfPoints * advanceMilliEm / 1000.0;  // twips
  return (static_cast<double>(longest) + 1) * advance + 2 * kMargin;
}

// The font's size, or the largest below it at which the longest line fits the widest page, so
// that no reader breaks a row in two; 1 point at the least.
int FittingHalfPoints(size_t longest, const FontSpec& font, int advanceMilliEm) {
  int halfPoints = font.pointSize * 2;
  if (NeededWidth(longest, halfPoints, advanceMilliEm) <= kRtfMaxPageWidth) return halfPoints;
  const double perHalfPoint = NeededWidth(longest, 1, advanceMilliEm) - 2 * kMargin;
  halfPoints = static_cast<int>(std::floor((kRtfMaxPageWidth - 2 * kMargin) / perHalfPoint));
  while (halfPoints > 2 && NeededWidth(longest, halfPoints, advanceMilliEm) > kRtfMaxPageWidth)
    --halfPoints;  // floating point's last bit
  return std::max(halfPoints, 2);
}

// A4 upright while the lines fit, A4 turned while they fit that, and past it a landscape
// page of A4's proportions (height = width / sqrt 2; A3 is one) as wide as the lines need.
// Height need not hold every line: the art runs on over pages.
// `longest`: the characters of the longest line.
Page PageFor(size_t longest, int halfPoints, int advanceMilliEm) {
  const double needed = NeededWidth(longest, halfPoints, advanceMilliEm);
  if (needed <= kA4Short) return {kA4Short, kA4Long};
  if (needed <= kA4Long) return {kA4Long, kA4Short};
  const int width = static_cast<int>(std::min<double>(std::ceil(needed), kRtfMaxPageWidth));
  return {width, static_cast<int>(std::lround(width / std::sqrt(2.0)))};
}

// One UTF-8 character as \uN? (N a signed 16-bit number), past U+FFFF as its UTF-16 pair.
void AppendRtfUnicode(std::string& out, const std::string& utf8) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(utf8[i]) & 0x3Fu; };
  const auto lead = static_cast<unsigned char>(utf8[0]);
  char32_t cp = lead;
  if (lead >= 0xF0 && utf8.size() == 4)
    cp = ((lead & 0x07u) << 18) | (byte(1) << 12) | (byte(2) << 6) | byte(3);
  else if (lead >= 0xE0 && utf8.size() == 3)
    cp = ((lead & 0x0Fu) << 12) | (byte(1) << 6) | byte(2);
  else if (lead >= 0xC0 && utf8.size() == 2)
    cp = ((lead & 0x1Fu) << 6) | byte(1);
  const auto unit = [&](unsigned u) {
    out += "\\u" + std::to_string(static_cast<int16_t>(static_cast<uint16_t>(u))) + '?';
  };
  if (cp == U' ') {
    out += ' ';
  } else if (cp > 0xFFFF) {
    unit(0xD800 + ((cp - 0x10000) >> 10));
    unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
  } else {
    unit(cp);
  }
}

}  // namespace

int RtfFontHalfPoints(const std::vector<std::string>& lines, const FontSpec& font,
                      int advanceMilliEm, const RtfCellColors* colors) {
  return FittingHalfPoints(LongestLine(lines, colors), font, advanceMilliEm);
}

std::string BuildRtf(const std::vector<std::string>& lines, const FontSpec& font, int codePage,
                     int advanceMilliEm, const RtfCellColors* colors) {
  const int charset = CodePage(codePage).fontCharset();
  std::string out;
  size_t total = 256;
  for (const auto& line : lines) total += line.size() + 8;
  out.reserve(total);

  out += "{\\rtf1\\ansi\\ansicpg" + std::to_string(codePage) + "\\deff0\\uc1";
  out += "{\\fonttbl{\\f0\\fnil\\fcharset" + std::to_string(charset) + ' ';
  AppendFontName(out, font.family);
  out += ";}}\r\n";
  // Entry 0 of the table is the reader's default colour, so ours count from 1.
  std::unordered_map<TColor, int> colorIndex;
  if (colors) {
    std::string table = "{\\colortbl;";
    const auto add = [&](const RgbImage& image) {
      for (const Rgb& c : image.pixels())
        if (colorIndex.emplace(ToTColor(c), static_cast<int>(colorIndex.size()) + 1).second)
          table += "\\red" + std::to_string(c.r) + "\\green" + std::to_string(c.g) + "\\blue" +
                   std::to_string(c.b) + ';';
    };
    add(*colors->text);
    add(*colors->box);
    out += table + "}\r\n";
  }
  const bool blocks = colors && colors->blocks;
  const size_t cellBytes = blocks ? 3 : colors && colors->characters ? 1 : 2;
  const bool mosaic = colors && colors->mosaic;
  const size_t longest = LongestLine(lines, colors);
  const int halfPoints = FittingHalfPoints(longest, font, advanceMilliEm);
  const Page page = PageFor(longest, halfPoints, advanceMilliEm);
  const std::string margin = std::to_string(kMargin);
  out += "\\paperw" + std::to_string(page.width) + "\\paperh" + std::to_string(page.height) +
         "\\margl" + margin + "\\margr" + margin + "\\margt" + margin + "\\margb" + margin;
  if (page.width > page.height) out += "\\landscape";
  out += "\r\n";
  out += "\\pard\\plain\\f0\\fs" + std::to_string(halfPoints);
  if (font.bold) out += "\\b";
  if (font.italic) out += "\\i";
  if (font.underline) out += "\\ul";
  if (font.strikeOut) out += "\\strike";
  out += ' ';
  // \par separates the lines: a \par after the last one would add an empty paragraph.
  // Character colours carry over a \par, so a colour is set again only where it changes, from
  // one row to the next too: a reader's time goes with the codes it meets.
  int text = -1, box = -1;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += "\\par\r\n";
    if (!colors) {
      AppendText(out, lines[i]);
      continue;
    }
    for (size_t at = 0, length = cellBytes, x = 0; at < lines[i].size(); at += length, ++x) {
      const int y = static_cast<int>(i);
      if (mosaic) {
        const auto lead = static_cast<unsigned char>(lines[i][at]);
        length = std::min<size_t>(lead >= 0xF0   ? 4
                                  : lead >= 0xE0 ? 3
                                  : lead >= 0xC0 ? 2
                                                 : 1,
                                  lines[i].size() - at);
      }
      if (static_cast<int>(x) >= colors->text->width() || y >= colors->text->height()) {
        AppendText(out, lines[i].substr(at));
        break;
      }
      const int t = colorIndex[ToTColor(colors->text->at(static_cast<int>(x), y))];
      const int b = colorIndex[ToTColor(colors->box->at(static_cast<int>(x), y))];
      if (t != text) out += "\\cf" + std::to_string(t);
      if (b != box) out += "\\chcbpat" + std::to_string(b) + "\\highlight" + std::to_string(b);
      if (t != text || b != box) out += ' ';
      text = t, box = b;
      if (blocks)
        out += "\\u9600?";  // upper half block; "?" where a reader has no Unicode
      else if (mosaic)
        AppendRtfUnicode(out, lines[i].substr(at, length));
      else
        AppendText(out, lines[i].substr(at, cellBytes));
    }
  }
  out += "}\r\n";
  return out;
}

}  // namespace tessitype
