#include "export/svg_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/code_page.h"
#include "convert/converter.h"
#include "export/program_texts.h"

namespace tessitype {
namespace {

// Liberation Mono at 11 pixels, the art font's look at 8 points.
SvgPage Page() {
  SvgPage page;
  page.cell = ArtFontCells{11, 7, 10, 13};
  page.title = "pic";
  return page;
}

// Black, red / white, grey.
RgbImage TwoByTwo() {
  RgbImage image(2, 2);
  image.at(0, 0) = Rgb{0, 0, 0};
  image.at(1, 0) = Rgb{255, 0, 0};
  image.at(0, 1) = kWhite;
  image.at(1, 1) = Rgb{128, 128, 128};
  return image;
}

std::string Head(int width, int height) {
  const std::string w = std::to_string(width), h = std::to_string(height);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
         w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h +
         "\" xml:space=\"preserve\" shape-rendering=\"crispEdges\" "
         "font-family=\"&apos;Courier New&apos;, monospace\" font-size=\"11\">\n"
         "<title>pic</title>\n"
         "<desc>Created with " +
         std::string(kProgramCaption) + " " + kProgramWebAddress +
         "</desc>\n"
         "<rect width=\"" +
         w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n";
}

TEST(BuildSvg, TextStyleIsATextARowWithRunsOfOneColour) {
  const ConvertResult art = ConvertImage(TwoByTwo(), ConvertOptions{});
  ASSERT_EQ(art.artLines, (std::vector<std::string>{"##OO", "  ww"}));
  // Cells step 12.8 pixels at 8 points; each character one advance (7) after the last; white
  // is blank and draws nothing; the baseline an ascent below the cell's top.
  EXPECT_EQ(BuildSvg(art, Page()),
            Head(26, 25) +
                "<text y=\"10\"><tspan x=\"0 7\" fill=\"#000000\">##</tspan>"
                "<tspan x=\"12 19\" fill=\"#ff0000\">OO</tspan></text>\n"
                "<text y=\"22\"><tspan x=\"12 19\" fill=\"#808080\">ww</tspan></text>\n"
                "</svg>\n");
}

TEST(BuildSvg, BlockStyleIsRectsMergedAlongTheRow) {
  ConvertOptions options;
  options.style = ArtStyle::kBlocks;
  RgbImage image = TwoByTwo();
  image.at(1, 1) = kWhite;
  const ConvertResult art = ConvertImage(image, options);
  ASSERT_EQ(art.cells.size(), 2u);
  // Cells 6 × 12 pixels: the lower halves (white, the background's colour, already there),
  // then the upper halves, each its own colour.
  EXPECT_EQ(BuildSvg(art, Page()), Head(12, 12) +
                                       "<rect x=\"0\" y=\"0\" width=\"6\" height=\"6\" "
                                       "fill=\"#000000\"/>\n"
                                       "<rect x=\"6\" y=\"0\" width=\"6\" height=\"6\" "
                                       "fill=\"#ff0000\"/>\n"
                                       "</svg>\n");
  // One colour over both halves of both cells: one box.
  const ConvertResult flat = ConvertImage(RgbImage(2, 2, Rgb{0, 0, 255}), options);
  EXPECT_EQ(BuildSvg(flat, Page()), Head(12, 12) +
                                        "<rect x=\"0\" y=\"0\" width=\"12\" height=\"12\" "
                                        "fill=\"#0000ff\"/>\n"
                                        "</svg>\n");
}

TEST(BuildSvg, FillStyleDrawsBoxesThenGlyphsOverThem) {
  ConvertOptions options;
  options.style = ArtStyle::kFill;
  const ConvertResult art = ConvertImage(RgbImage(2, 1, Rgb{200, 40, 40}), options);
  ASSERT_EQ(art.cells.size(), 2u);
  const std::string svg = BuildSvg(art, Page());
  std::string box = "#";
  for (uint8_t v : {art.cells[0].boxColor.r, art.cells[0].boxColor.g, art.cells[0].boxColor.b}) {
    const char* digits = "0123456789abcdef";
    box += digits[v >> 4], box += digits[v & 15];
  }
  // The two boxes are one: the second's reaches the advance of its two characters.
  EXPECT_NE(svg.find("<rect x=\"0\" y=\"0\" width=\"26\" height=\"13\" fill=\"" + box +
                     "\"/>\n"
                     "<text y=\"10\"><tspan x=\"0 7 12 19\""),
            std::string::npos)
      << svg;
}

TEST(BuildSvg, EscapesTextAndLeavesOutControlsAndBlanks) {
  struct Case {
    const char text[2];
    std::string shown;
  };
  const std::vector<Case> cases = {
      {{'<', '&'}, "&lt;&amp;"}, {{'"', '\''}, "&quot;&apos;"},
      {{'>', 0x01}, "&gt;"},     {{0x7F, ' '}, ""},
      {{'\t', 'a'}, "a"},
  };
  for (const Case& c : cases) {
    ConvertResult art;
    ArtCell cell;
    cell.text[0] = c.text[0], cell.text[1] = c.text[1];
    cell.length = 2;
    art.cells.push_back(cell);
    const std::string svg = BuildSvg(art, Page());
    if (c.shown.empty()) {
      EXPECT_EQ(svg.find("<text"), std::string::npos) << svg;
    } else {
      EXPECT_NE(svg.find("\">" + c.shown + "</tspan>"), std::string::npos) << svg;
    }
  }
  // A byte past ASCII becomes its character in UTF-8; the title and the family are escaped.
  ConvertResult art;
  ArtCell cell;
  cell.text[0] = static_cast<char>(0xC0);
  cell.length = 1;
  art.cells.push_back(cell);
  SvgPage page = Page();
  page.title = "a<b&c";
  page.font.family = "Odd\"Font'";
  const std::string svg = BuildSvg(art, page);
  EXPECT_NE(svg.find(">" + CodePage::System().toUtf8("\xC0") + "</tspan>"), std::string::npos);
  EXPECT_NE(svg.find("<title>a&lt;b&amp;c</title>"), std::string::npos);
  EXPECT_NE(svg.find("font-family=\"&apos;Odd&quot;Font&apos;, monospace\""), std::string::npos)
      << svg;
}

TEST(BuildSvg, SizeIsAtLeastTheGivenExtentAndHoldsEveryCell) {
  const ConvertResult art = ConvertImage(TwoByTwo(), ConvertOptions{});
  SvgPage page = Page();
  page.width = 40, page.height = 30;
  EXPECT_NE(BuildSvg(art, page).find("width=\"40\" height=\"30\" viewBox=\"0 0 40 30\""),
            std::string::npos);
  page.width = 3, page.height = 3;
  EXPECT_NE(BuildSvg(art, page).find("width=\"26\" height=\"25\""), std::string::npos);
}

}  // namespace
}  // namespace tessitype
