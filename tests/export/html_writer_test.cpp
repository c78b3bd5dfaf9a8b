#include "export/html_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/safe_file.h"
#include "support/temp_dir.h"

namespace tessitype {
namespace {

TEST(ColorToHex, TwoUppercaseDigitsPerComponentRedFirst) {
  const std::vector<std::pair<int, std::string>> pairs = {
      {0, "00"}, {9, "09"}, {10, "0A"}, {15, "0F"}, {16, "10"}, {128, "80"}, {255, "FF"}};
  for (const auto& [value, digits] : pairs) {
    EXPECT_EQ(ColorToHex(value, 0, 0), "#" + digits + "0000");
    EXPECT_EQ(ColorToHex(0, value, 0), "#00" + digits + "00");
    EXPECT_EQ(ColorToHex(0, 0, value), "#0000" + digits);
  }
  EXPECT_EQ(ColorToHex(255, 128, 0), "#FF8000");
  EXPECT_EQ(ColorToHex(-5, 300, 171), "#00FFAB");
}

TEST(BuildHtml, WholeDocumentOfOnePixel) {
  RgbImage image(1, 1, Rgb{255, 0, 0});
  HtmlPageTexts texts;
  texts.title = "pic";
  texts.bgColor = 0x0000FF;  // pure red: red sits in the low byte
  texts.fontSize = 8;
  texts.caption = "Tessitype 1.71";
  texts.address = "https://example.org/";
  const std::string expected =
      "<HTML>\r\n"
      "<HEAD>\r\n"
      "<META charset=\"windows-1252\">\r\n"
      "<TITLE>ASCII Art - pic</TITLE>\r\n"
      "<META name=\"keywords\" content=\"ascii,pic,ascii pic,graphics,ascii graphics,ascii "
      "text\">\r\n"
      "<META name=\"description\" content=\"ASCII Art - HTML file created from the "
      "picture\">\r\n"
      "<META name=\"generator\" content=\"Tessitype 1.71\">\r\n"
      "</HEAD>\r\n"
      "<BODY>\n\r\n"
      "<p align=center><b>ASCII Art - pic</b>\r\n"
      "<p align=center>\n<table align=center style=\"font-size:8pt;background-color:#FF0000\" "
      "cellpadding=0 cellspacing=0 border=0>\r\n"
      "<tr><td align=center>\r\n"
      "<pre style=\"font-family:'Courier New',monospace;font-size:8pt;line-height:12.8px\">\r\n"
      "<font style=\"font-size:8pt\"><font color=#FF0000>MM</font>\r\n"
      "</font></pre></td></tr></table>\n\r\n"
      "<p align=center>Created with <a href=\"https://example.org/\"><font size=2><b>Tessitype "
      "1.71</b></font></a>\n\r\n"
      "</BODY>\r\n"
      "</HTML>\r\n";
  EXPECT_EQ(BuildHtml(image, {"MM"}, texts), expected);
}

// The row lines of a page, after the art's font element opens and before it closes.
std::vector<std::string> RowLines(const std::string& page) {
  size_t begin = page.find("pt\">", page.find("<font style=")) + 4;
  size_t end = page.find("</font></pre>");
  std::vector<std::string> rows;
  for (size_t at = begin; at < end;) {
    size_t eol = page.find("\r\n", at);
    rows.push_back(page.substr(at, eol - at));
    at = eol + 2;
  }
  return rows;
}

TEST(BuildHtml, OneElementPerPixelInRowOrder) {
  RgbImage image(3, 2);
  image.at(0, 0) = {1, 2, 3};
  image.at(1, 0) = {1, 2, 3};  // same colour as its neighbour: still its own element
  image.at(2, 0) = {0xAB, 0xCD, 0xEF};
  image.at(0, 1) = {0, 0, 0};
  const auto rows = RowLines(BuildHtml(image, {"A B C ", "\xC0\xFFx"}, {}));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0],
            "<font color=#010203>A </font><font color=#010203>B </font>"
            "<font color=#ABCDEF>C </font>");
  EXPECT_EQ(rows[0].size(), 29u * 3);
  // A short line: a full cell, a one-byte cell, an empty cell; upper-half bytes untouched.
  EXPECT_EQ(rows[1],
            "<font color=#000000>\xC0\xFF</font><font color=#FFFFFF>x</font>"
            "<font color=#FFFFFF></font>");
}

TEST(BuildHtml, MarkupCharactersBecomeEntities) {
  RgbImage image(3, 1, kBlack);
  HtmlPageTexts texts;
  texts.title = "a<b>&\"c";
  texts.address = "http://x/?a=1&b=\"2\"";
  const std::string page = BuildHtml(image, {"<&>\"ok"}, texts);
  EXPECT_EQ(RowLines(page)[0],
            "<font color=#000000>&lt;&amp;</font><font color=#000000>&gt;&quot;</font>"
            "<font color=#000000>ok</font>");
  EXPECT_NE(page.find("<TITLE>ASCII Art - a&lt;b&gt;&amp;&quot;c</TITLE>"), std::string::npos);
  EXPECT_NE(page.find("content=\"ascii,a&lt;b&gt;&amp;&quot;c,ascii a&lt;b&gt;&amp;&quot;c,"),
            std::string::npos);
  EXPECT_NE(page.find("<b>ASCII Art - a&lt;b&gt;&amp;&quot;c</b>\r\n"), std::string::npos);
  EXPECT_NE(page.find("<a href=\"http://x/?a=1&amp;b=&quot;2&quot;\">"), std::string::npos);
}

TEST(BuildHtml, OnlyWebAddressesBecomeLinks) {
  struct Case {
    const char* address;
    std::string href;
  } cases[] = {
      {"HTTPS://example.org/a", "HTTPS://example.org/a"},
      {"http://x", "http://x"},
      {"javascript:alert(1)", kProgramWebAddress},
      {"file:///etc/passwd", kProgramWebAddress},
      {"https://", kProgramWebAddress},
      {"", kProgramWebAddress},
  };
  for (const auto& c : cases) {
    HtmlPageTexts texts;
    texts.address = c.address;
    EXPECT_NE(BuildHtml(RgbImage(), {}, texts).find("<a href=\"" + c.href + "\">"),
              std::string::npos)
        << c.address;
  }
}

TEST(BuildHtml, EmptyPictureAndEmptyTitle) {
  const std::string page = BuildHtml(RgbImage(), {}, {});
  EXPECT_TRUE(RowLines(page).empty());
  EXPECT_NE(page.find("<TITLE>ASCII Art - </TITLE>\r\n"), std::string::npos);
  EXPECT_NE(page.find("content=\"ascii,,ascii ,graphics"), std::string::npos);
  EXPECT_NE(page.find("\"font-size:8pt;background-color:#FFFFFF\""), std::string::npos);
  const std::string tail = "</BODY>\r\n</HTML>\r\n";
  EXPECT_EQ(page.substr(page.size() - tail.size()), tail);
  // Seventeen fixed entries; four of them hold a line feed of their own.
  size_t crlf = 0, lf = 0;
  for (size_t i = 0; i < page.size(); ++i) {
    if (page[i] == '\n') (i > 0 && page[i - 1] == '\r') ? ++crlf : ++lf;
  }
  EXPECT_EQ(crlf, 17u);
  EXPECT_EQ(lf, 4u);
}

TEST(BuildHtml, TheArtBlockNamesTheArtFontAndSetsSquareCells) {
  const struct {
    std::string family;
    int size;
    int codePage;
    std::string style;  // of the preformatted block
    std::string charset;
  } cases[] = {
      {"Courier New", 8, 1252,
       "font-family:'Courier New',monospace;font-size:8pt;line-height:12.8px", "windows-1252"},
      {"DejaVu Sans Mono", 10, 1251,
       "font-family:'DejaVu Sans Mono',monospace;font-size:10pt;line-height:16px", "windows-1251"},
      {"Liberation Mono", 9, 874,
       "font-family:'Liberation Mono',monospace;font-size:9pt;line-height:14.4px", "windows-874"},
      // Quotes and markup cannot end the name or the attribute; other letters stay whole
      // whatever the page's charset.
      {"a'b\"<c>", 7, 1252,
       "font-family:'a\\27 b\\22 \\3c c\\3e ',monospace;font-size:7pt;"
       "line-height:11.2px",
       "windows-1252"},
      {"\xD0\x9C\xD0\xBE\xD0\xBD\xD0\xBE", 8, 1251,  // "Моно" in UTF-8
       "font-family:'\\41c \\43e \\43d \\43e ',monospace;font-size:8pt;line-height:12.8px",
       "windows-1251"},
      {"\xCC\xEE\xED\xEE", 8, 1251,  // the same name as code page bytes
       "font-family:'\\41c \\43e \\43d \\43e ',monospace;font-size:8pt;line-height:12.8px",
       "windows-1251"},
      {"", 12, 1252, "font-family:monospace;font-size:12pt;line-height:19.2px", "windows-1252"},
  };
  for (const auto& c : cases) {
    HtmlPageTexts texts;
    texts.fontFamily = c.family;
    texts.fontSize = c.size;
    texts.codePage = c.codePage;
    const std::string page = BuildHtml(RgbImage(1, 1), {"ab"}, texts);
    EXPECT_EQ(page.rfind("<HTML>\r\n<HEAD>\r\n<META charset=\"" + c.charset + "\">\r\n", 0), 0u)
        << page;
    EXPECT_NE(page.find("<tr><td align=center>\r\n<pre style=\"" + c.style + "\">\r\n"),
              std::string::npos)
        << page;
  }
}

// A mosaic page keeps the sextants only where its font has all of them, or where they were
// asked for, and its font list says which and why.
TEST(ChoosePageMosaicSymbols, SextantsOnlyWhereTheFontHasThem) {
  const std::optional<MosaicSymbols> none;
  const struct {
    std::string family;
    bool fontHasSextants;
    std::optional<MosaicSymbols> asked;
    MosaicSymbols symbols;
    std::string note;
  } cases[] = {
      {"Courier New", false, none, MosaicSymbols::kBlocks,
       "blocks: the font Courier New has no sextants"},
      {"Cascadia Mono", true, none, MosaicSymbols::kSextants,
       "sextants: the font Cascadia Mono has them"},
      {"", false, none, MosaicSymbols::kBlocks, "blocks: the font monospace has no sextants"},
      {"Courier New", false, MosaicSymbols::kSextants, MosaicSymbols::kSextants,
       "sextants: asked for"},
      {"Cascadia Mono", true, MosaicSymbols::kBlocks, MosaicSymbols::kBlocks, "blocks: asked for"},
      {"Courier New", false, MosaicSymbols::kAll, MosaicSymbols::kAll, "all: asked for"},
  };
  for (const auto& c : cases) {
    const PageMosaicSymbols chosen = ChoosePageMosaicSymbols(c.family, c.fontHasSextants, c.asked);
    EXPECT_EQ(chosen.symbols, c.symbols) << c.note;
    EXPECT_EQ(chosen.note, c.note);
  }
}

// The note follows the font list as a CSS comment that nothing in it can end, nor the
// attribute; letters past ASCII stay on a UTF-8 page and become one "?" each on another.
TEST(BuildHtml, TheFontListCarriesItsNoteInAComment) {
  const struct {
    std::string note;
    bool utf8Page;
    std::string comment;
  } cases[] = {
      {"blocks: the font Courier New has no sextants", true,
       " /* blocks: the font Courier New has no sextants */"},
      {"x */ y\"<&>\\ z", true, " /* x / y z */"},
      {"\xD0\x9C\xD0\xBE: 1", true, " /* \xD0\x9C\xD0\xBE: 1 */"},
      {"\xD0\x9C\xD0\xBE: 1", false, " /* ??: 1 */"},
      {"", true, ""},
  };
  const RgbImage colors(1, 1);
  for (const auto& c : cases) {
    HtmlPageTexts texts;
    texts.fontNote = c.note;
    HtmlCellBoxes boxes;
    boxes.colors = &colors;
    boxes.mosaic = c.utf8Page;
    const std::string page = BuildHtml(RgbImage(1, 1), {c.utf8Page ? "x" : "ab"}, texts, &boxes);
    EXPECT_NE(page.find("font-family:'Courier New',monospace" + c.comment + ";font-size:8pt;"),
              std::string::npos)
        << c.note << "\n"
        << page;
  }
}

// What a browser shows of the preformatted block: its text without the tags, less the one line
// feed that may follow the start tag.
std::string PreformattedText(const std::string& page) {
  const size_t open = page.find('>', page.find("<pre")) + 1;
  std::string inner = page.substr(open, page.find("</pre>") - open);
  if (inner.rfind("\r\n", 0) == 0) inner.erase(0, 2);
  std::string text;
  bool inTag = false;
  for (char c : inner) {
    if (c == '<' || c == '>')
      inTag = c == '<';
    else if (!inTag)
      text += c;
  }
  return text;
}

TEST(BuildHtml, TheArtStartsOnTheBlocksFirstLine) {
  RgbImage image(2, 2, kBlack);
  const std::string page = BuildHtml(image, {"ABCD", "EFGH"}, {});
  EXPECT_EQ(PreformattedText(page), "ABCD\r\nEFGH\r\n");
  EXPECT_EQ(PreformattedText(BuildHtml(RgbImage(), {}, {})), "");
}

TEST(BuildHtml, MissingArtLineIsAnErrorAndWritesNothing) {
  RgbImage image(2, 3);
  EXPECT_THROW(BuildHtml(image, {"aabb", "ccdd"}, {}), Error);

  test::TempDir dir;
  const std::string path = (dir.path() / "art.htm").string();
  WriteFileSafely(path, "earlier");
  EXPECT_THROW(SaveHtml(path, image, {"aabb"}, {}), Error);
  EXPECT_EQ(ReadWholeFile(path), "earlier");
  SaveHtml(path, image, {"aabb", "ccdd", "eeff"}, {});
  EXPECT_EQ(ReadWholeFile(path), BuildHtml(image, {"aabb", "ccdd", "eeff"}, {}));
}

}  // namespace
}  // namespace tessitype
