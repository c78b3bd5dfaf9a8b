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

// The head's style sheet of a page, without its tags.
std::string StyleSheet(const std::string& page) {
  const size_t open = page.find("<STYLE>");
  if (open == std::string::npos) return "";
  return page.substr(open + 7, page.find("</STYLE>") - open - 7);
}

// Pixels of a picture, row by row, from colour letters: r, g, b, k (black), w (white), y.
RgbImage Pixels(const std::vector<std::string>& rows) {
  RgbImage image(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) {
      const char c = rows[y][x];
      image.at(static_cast<int>(x), static_cast<int>(y)) = c == 'r'   ? Rgb{255, 0, 0}
                                                           : c == 'g' ? Rgb{0, 255, 0}
                                                           : c == 'b' ? Rgb{0, 0, 255}
                                                           : c == 'k' ? kBlack
                                                           : c == 'y' ? Rgb{255, 255, 0}
                                                                      : kWhite;
    }
  return image;
}

// Runs of the same colours are one element; blank cells stand outside, or inside a run they
// change nothing in; colours of more than one element are classes, the most used first, in
// lines of about 100 bytes.
TEST(CompactHtml, RunsClassesAndBlankCells) {
  struct Case {
    const char* name;
    std::vector<std::string> text, box;  // colour letters; no box: the text style
    std::vector<std::string> lines;
    bool blocks;
    std::string sheet;
    std::vector<std::string> rows;
  };
  const std::string half = "\u2580";
  const std::string boxRule = ";display:inline-block;height:12.8px;vertical-align:top";
  const Case cases[] = {
      {"text: a blank cell joins the run around it, escapes in the art",
       {"rrwrg", "gbbww"},
       {},
       {"abcd  efgh", "i<&\"kl    "},
       false,
       "pre i{font-style:normal}.a{color:#00FF00}",
       {"<i style=color:#FF0000>abcd  ef</i><i class=a>gh</i>",
        "<i class=a>i&lt;</i><i style=color:#0000FF>&amp;&quot;kl</i>    "}},
      // Spaces on a box of their own are drawn and take any text colour; spaces on the page's
      // colour are not; a short line has no more cells.
      {"fill: boxes, two classes an element, a class and a colour",
       {"krkrk", "rkrkk", "rkkkk"},
       {"yyyww", "yywww", "ywwww"},
       {"MM  MM  NN", "  MM  MM", "MM"},
       false,
       "pre i{font-style:normal" + boxRule +
           "}.a{color:#000000}.b{background:#FFFF00}\r\n.c{background:#FFFFFF}",
       {"<i class=\"a b\">MM  MM</i>  <i class=\"a c\">NN</i>",
        "<i class=\"a b\">  MM</i>  <i class=\"a c\">MM</i>",
        "<i class=b style=color:#FF0000>MM</i>"}},
      {"blocks: the upper half from the text colour",
       {"rrb"},
       {"bbr"},
       {half + half + half},
       true,
       "pre i{font-style:normal" + boxRule +
           ";background-image:linear-gradient(currentColor 50%,transparent 0)}",
       {"<i style=color:#FF0000;background-color:#0000FF>" + half + half + "</i>" +
        "<i style=color:#0000FF;background-color:#FF0000>" + half + "</i>"}},
  };
  for (const Case& c : cases) {
    HtmlPageTexts texts;
    texts.compact = true;
    const RgbImage text = Pixels(c.text);
    std::optional<RgbImage> box;
    HtmlCellBoxes boxes;
    if (!c.box.empty()) {
      box = Pixels(c.box);
      boxes.colors = &*box;
      boxes.blocks = c.blocks;
    }
    const std::string page = BuildHtml(text, c.lines, texts, box ? &boxes : nullptr);
    EXPECT_EQ(StyleSheet(page), c.sheet) << c.name;
    EXPECT_EQ(RowLines(page), c.rows) << c.name;
  }
}

// Whatever the style, the compact page is the full page but for the art's elements and the
// style sheet: the same title, fonts, footer and escaping, and the same visible text.
TEST(CompactHtml, SameTextsAndVisibleTextAsTheFullPage) {
  struct Style {
    const char* name;
    bool boxes, blocks, mosaic, characters;
    std::vector<std::string> cells;  // one is drawn at random into each cell
  };
  const Style styles[] = {
      {"text", false, false, false, false, {"<&", "\"a", "  ", "MM", "  "}},
      {"fill", true, false, false, false, {"<&", "\"a", "  ", "MM"}},
      {"blocks", true, true, false, false, {"\u2580"}},
      {"mosaic", true, false, true, false, {"\u2580", "\u2584", " ", "\u2588", "\U0001FB00"}},
      {"shapes", true, false, false, true, {"<", "&", "\"", " ", "M"}},
  };
  const Rgb palette[] = {kWhite, kBlack, Rgb{200, 30, 30}, Rgb{30, 30, 200}};
  for (const Style& style : styles) {
    RgbImage text(12, 6), box(12, 6);
    std::vector<std::string> lines(6);
    unsigned seed = 7;
    const auto next = [&](unsigned n) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 16) % n;
    };
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 12; ++x) {
        // Runs: a cell keeps its left neighbour's colours and text two times in three.
        const bool same = x > 0 && next(3) != 0;
        text.at(x, y) = same ? text.at(x - 1, y) : palette[next(4)];
        box.at(x, y) = same ? box.at(x - 1, y) : palette[next(4)];
        lines[static_cast<size_t>(y)] +=
            style.cells[next(static_cast<unsigned>(style.cells.size()))];
      }
    HtmlCellBoxes boxes{&box, style.blocks, style.mosaic, style.characters};
    HtmlPageTexts texts;
    texts.title = "<&\"x";
    texts.fontNote = "a note";
    const std::string full = BuildHtml(text, lines, texts, style.boxes ? &boxes : nullptr);
    texts.compact = true;
    const std::string compact = BuildHtml(text, lines, texts, style.boxes ? &boxes : nullptr);
    EXPECT_EQ(PreformattedText(compact), PreformattedText(full)) << style.name;
    const auto outsideTheArt = [](std::string page) {
      const size_t sheet = page.find("<STYLE>");
      if (sheet != std::string::npos) page.erase(sheet, page.find("</STYLE>\r\n") + 10 - sheet);
      const size_t art = page.find("<font style=");
      return page.erase(art, page.find("</font></pre>") - art);
    };
    EXPECT_EQ(outsideTheArt(compact), outsideTheArt(full)) << style.name;
    EXPECT_NE(compact.find("<TITLE>ASCII Art - &lt;&amp;&quot;x</TITLE>"), std::string::npos);
    EXPECT_LT(compact.size(), full.size()) << style.name;
  }
}

}  // namespace
}  // namespace tessitype
