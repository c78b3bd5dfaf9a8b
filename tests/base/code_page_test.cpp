#include "base/code_page.h"

#include <gtest/gtest.h>

#include "base/error.h"

namespace tessitype {
namespace {

TEST(CodePage, LocaleNamesPickTheWindowsCodePage) {
  struct Case {
    const char* locale;
    int page;
  } cases[] = {
      {"ru_RU.UTF-8", 1251}, {"uk_UA", 1251},       {"ar_EG.UTF-8", 1256},
      {"el_GR", 1253},       {"tr_TR", 1254},       {"he_IL", 1255},
      {"pl_PL", 1250},       {"lt_LT", 1257},       {"vi_VN", 1258},
      {"th_TH", 874},        {"fr_FR.UTF-8", 1252}, {"C.UTF-8", 1252},
      {"POSIX", 1252},       {"en_US@euro", 1252},  {"", 1252},
  };
  for (const auto& c : cases) EXPECT_EQ(CodePage::ForLocale(c.locale), c.page) << c.locale;
}

TEST(CodePage, TableMapsBytesBothWays) {
  CodePage cp1251(1251);
  EXPECT_EQ(cp1251.toUnicode('A'), U'A');
  EXPECT_EQ(cp1251.toUnicode(0xC0), U'\u0410');  // А
  EXPECT_EQ(cp1251.toUnicode(0xFF), U'\u044F');  // я
  EXPECT_EQ(cp1251.toUtf8("\xCF\xF0\xE8"), "При");
  EXPECT_EQ(cp1251.fromUtf8("Привет!"), "\xCF\xF0\xE8\xE2\xE5\xF2!");
  // Characters the code page cannot hold, and broken UTF-8, become "?".
  EXPECT_EQ(cp1251.fromUtf8("aé中"), "a??");
  EXPECT_EQ(cp1251.fromUtf8(std::string("x\xFFy")), "x?y");
  EXPECT_EQ(cp1251.fontCharset(), 204);

  CodePage cp1252(1252);
  EXPECT_EQ(cp1252.toUnicode(0x80), U'\u20AC');
  EXPECT_EQ(cp1252.toUnicode(0x81), U'\uFFFD');  // undefined in 1252
  EXPECT_EQ(cp1252.fromUtf8("\xEF\xBF\xBD"), "?");
  EXPECT_EQ(cp1252.fromUtf8("café €"), "caf\xE9 \x80");
  EXPECT_EQ(cp1252.fontCharset(), 0);
}

TEST(CodePage, EveryDefinedByteRoundTrips) {
  for (int n : {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258}) {
    CodePage cp(n);
    for (int b = 0; b < 256; ++b) {
      if (cp.toUnicode(static_cast<unsigned char>(b)) == 0xFFFD) continue;
      std::string byte(1, static_cast<char>(b));
      EXPECT_EQ(cp.fromUtf8(cp.toUtf8(byte)), byte) << "code page " << n << " byte " << b;
    }
  }
}

TEST(CodePage, UnknownNumberIsAnError) {
  EXPECT_THROW(CodePage(850), Error);
}

// The IBM PC's code page, which ANSI art files are written in, is known too.
TEST(CodePage, Ibm437) {
  const CodePage cp(437);
  EXPECT_EQ(cp.toUnicode(0xDB), U'\u2588');
  EXPECT_EQ(cp.toUnicode(0x82), U'\u00E9');
}

TEST(Utf8, Validity) {
  EXPECT_TRUE(IsValidUtf8("plain"));
  EXPECT_TRUE(IsValidUtf8("Français, العربية"));
  EXPECT_FALSE(IsValidUtf8("caf\xE9"));
  EXPECT_FALSE(IsValidUtf8("\xC0\x80"));      // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // surrogate
  EXPECT_FALSE(IsValidUtf8("\xE2\x82"));      // cut short
}

}  // namespace
}  // namespace tessitype
