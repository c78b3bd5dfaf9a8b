#include "export/rtf_writer.h"

#include <cstdint>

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

}  // namespace

std::string BuildRtf(const std::vector<std::string>& lines, const FontSpec& font, int codePage) {
  const int charset = CodePage(codePage).fontCharset();
  std::string out;
  size_t total = 256;
  for (const auto& line : lines) total += line.size() + 8;
  out.reserve(total);

  out += "{\\rtf1\\ansi\\ansicpg" + std::to_string(codePage) + "\\deff0\\uc1";
  out += "{\\fonttbl{\\f0\\fnil\\fcharset" + std::to_string(charset) + ' ';
  AppendFontName(out, font.family);
  out += ";}}\r\n";
  out += "\\pard\\plain\\f0\\fs" + std::to_string(font.pointSize * 2);
  if (font.bold) out += "\\b";
  if (font.italic) out += "\\i";
  if (font.underline) out += "\\ul";
  if (font.strikeOut) out += "\\strike";
  out += ' ';
  // \par separates the lines: a \par after the last one would add an empty paragraph.
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += "\\par\r\n";
    AppendText(out, lines[i]);
  }
  out += "}\r\n";
  return out;
}

}  // namespace tessitype
