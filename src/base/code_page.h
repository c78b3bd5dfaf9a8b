#pragma once
// The program's 8-bit code page: the one Windows would use for the user's locale. Texts that
// reach files or the art are bytes in this code page; widgets convert at their boundary only.

#include <array>
#include <string>
#include <string_view>

#include "base/export.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

class CodePage {
 public:
  // Builds the 256-entry table for a Windows code page number (874, 1250..1258), or for the
  // IBM PC's 437 that ANSI art files are written in, with iconv.
  // Undefined bytes map to U+FFFD. Throws Error for a number it does not know.
  explicit CodePage(int windowsCodePage);

  // The code page for the user's locale (LC_ALL, LC_CTYPE, LANG in that order), built once.
  static const CodePage& System();

  // Windows code page number for a locale name such as "ru_RU.UTF-8" or "ar"; 1252 for any
  // language that has no code page of its own, for "C" and for "POSIX".
  static int ForLocale(std::string_view localeName);

  int number() const { return number_; }
  // The RTF \fcharset value that goes with this code page (0 for 1252).
  int fontCharset() const;

  char32_t toUnicode(unsigned char byte) const { return table_[byte]; }
  // Bytes in this code page to UTF-8.
  std::string toUtf8(std::string_view bytes) const;
  // UTF-8 to bytes in this code page; characters it cannot hold become "?". Invalid UTF-8
  // sequences become "?" too.
  std::string fromUtf8(std::string_view utf8) const;
  // The first character of well-formed `utf8` that this code page cannot hold, or 0 when it
  // holds them all.
  char32_t firstMissing(std::string_view utf8) const;

 private:
  int number_;
  std::array<char32_t, 256> table_{};
};

// The locale that names the characters in use: LC_ALL, LC_CTYPE or LANG, the first one set;
// "" when none is.
std::string CharacterLocale();

// True when `bytes` is well-formed UTF-8 (ASCII included).
bool IsValidUtf8(std::string_view bytes);

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace tessitype
TESSITYPE_EXPORT_END
