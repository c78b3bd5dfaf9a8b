#include "export/html_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/safe_file.h"
#include "base/error.h"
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
      "<pre><font style=\"font-size:8pt\">\r\n"
      "<font color=#FF0000>MM</font>\r\n"
      "</font></pre></td></tr></table>\n\r\n"
      "<p align=center>Created with <a href=\"https://example.org/\"><font size=2><b>Tessitype "
      "1.71</b></font></a>\n\r\n"
      "</BODY>\r\n"
      "</HTML>\r\n";
  EXPECT_EQ(BuildHtml(image, {"MM"}, texts), expected);
}

// The row lines of a page, between the font line and the closing line.
std::vector<std::string> RowLines(const std::string& page) {
  size_t begin = page.find("pt\">\r\n") + 6;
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
    EXPECT_NE(BuildHtml(RgbImage(), {}, texts).find("<a href=\"" + c.href + "\">"), std::string::npos)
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
  // Sixteen fixed entries; four of them hold a line feed of their own.
  size_t crlf = 0, lf = 0;
  for (size_t i = 0; i < page.size(); ++i) {
    if (page[i] == '\n') (i > 0 && page[i - 1] == '\r') ? ++crlf : ++lf;
  }
  EXPECT_EQ(crlf, 16u);
  EXPECT_EQ(lf, 4u);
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
