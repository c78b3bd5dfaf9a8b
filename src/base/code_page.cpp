#include "base/code_page.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <string>

#include "base/error.h"

namespace tessitype {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

std::string IconvName(int cp) {
  if (cp == 874 || cp == 437) return "CP" + std::to_string(cp);
  if (cp >= 1250 && cp <= 1258) return "CP" + std::to_string(cp);
  throw Error("Unknown code page " + std::to_string(cp));
}

// Decodes one byte through iconv into UCS-4; U+FFFD when the byte is undefined.
char32_t DecodeByte(iconv_t cd, unsigned char byte) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char in = static_cast<char>(byte);
  char* inp = &in;
  size_t inleft = 1;
  char32_t out[4] = {};
  char* outp = reinterpret_cast<char*>(out);
  size_t outleft = sizeof out;
  size_t r = iconv(cd, &inp, &inleft, &outp, &outleft);
  // CP1255/CP1258 hold back base letters waiting for a combining mark: flush them.
  if (r != static_cast<size_t>(-1)) iconv(cd, nullptr, nullptr, &outp, &outleft);
  size_t produced = (sizeof out - outleft) / sizeof(char32_t);
  if (r == static_cast<size_t>(-1) || produced != 1) return kReplacement;
  return out[0];
}

}  // namespace

CodePage::CodePage(int windowsCodePage) : number_(windowsCodePage) {
  iconv_t cd = iconv_open("UCS-4LE", IconvName(windowsCodePage).c_str());
  if (cd == reinterpret_cast<iconv_t>(-1))
    throw Error("The code page " + std::to_string(windowsCodePage) + " is not available");
  for (int b = 0; b < 256; ++b) table_[b] = DecodeByte(cd, static_cast<unsigned char>(b));
  iconv_close(cd);
}

std::string CharacterLocale() {
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return v;
  }
  return "";
}

const CodePage& CodePage::System() {
  static const CodePage page([] {
    const std::string locale = CharacterLocale();
    return locale.empty() ? 1252 : ForLocale(locale);
  }());
  return page;
}

int CodePage::ForLocale(std::string_view localeName) {
  std::string lang;
  for (char c : localeName) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  static const std::map<std::string, int> pages = {
      {"ru", 1251}, {"uk", 1251}, {"be", 1251}, {"bg", 1251}, {"sr", 1251}, {"mk", 1251},
      {"ar", 1256}, {"fa", 1256}, {"ur", 1256}, {"el", 1253}, {"tr", 1254}, {"az", 1254},
      {"he", 1255}, {"iw", 1255}, {"cs", 1250}, {"sk", 1250}, {"pl", 1250}, {"hu", 1250},
      {"sl", 1250}, {"hr", 1250}, {"ro", 1250}, {"bs", 1250}, {"sq", 1250}, {"et", 1257},
      {"lv", 1257}, {"lt", 1257}, {"vi", 1258}, {"th", 874},
  };
  auto it = pages.find(lang);
  return it == pages.end() ? 1252 : it->second;
}

int CodePage::fontCharset() const {
  switch (number_) {
    case 874:
      return 222;
    case 1250:
      return 238;
    case 1251:
      return 204;
    case 1253:
      return 161;
    case 1254:
      return 162;
    case 1255:
      return 177;
    case 1256:
      return 178;
    case 1257:
      return 186;
    case 1258:
      return 163;
    default:
      return 0;
  }
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

namespace {

// Decodes one UTF-8 sequence at s[i]; advances i. Returns false for an invalid sequence
// (i then moves past its first byte).
bool NextCodePoint(std::string_view s, size_t& i, char32_t& cp) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int len;
  char32_t min;
  if (c < 0x80) {
    cp = c;
    ++i;
    return true;
  } else if ((c & 0xE0) == 0xC0) {
    len = 2, cp = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3, cp = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4, cp = c & 0x07, min = 0x10000;
  } else {
    ++i;
    return false;
  }
  if (i + len > s.size()) {
    ++i;
    return false;
  }
  for (int k = 1; k < len; ++k) {
    unsigned char cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) {
      ++i;
      return false;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return false;
  }
  i += len;
  return true;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  char32_t cp;
  while (i < bytes.size())
    if (!NextCodePoint(bytes, i, cp)) return false;
  return true;
}

std::string CodePage::toUtf8(std::string_view bytes) const {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) AppendUtf8(out, table_[static_cast<unsigned char>(c)]);
  return out;
}

std::string CodePage::fromUtf8(std::string_view utf8) const {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp;
    if (!NextCodePoint(utf8, i, cp)) {
      out += '?';
      continue;
    }
    if (cp < 0x80 && table_[cp] == cp) {
      out += static_cast<char>(cp);
      continue;
    }
    auto it = std::find(table_.begin(), table_.end(), cp);
    out +=
        (it == table_.end() || cp == kReplacement) ? '?' : static_cast<char>(it - table_.begin());
  }
  return out;
}

char32_t CodePage::firstMissing(std::string_view utf8) const {
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp;
    if (!NextCodePoint(utf8, i, cp)) continue;
    if (cp < 0x80 && table_[cp] == cp) continue;
    if (cp == kReplacement || std::find(table_.begin(), table_.end(), cp) == table_.end())
      return cp;
  }
  return 0;
}

}  // namespace tessitype
