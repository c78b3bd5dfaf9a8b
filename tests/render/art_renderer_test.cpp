#include "render/art_renderer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "render/glyph_masks.h"
#include "support/art_reference.h"

namespace tessitype {
namespace {

// Largest difference of any channel of any pixel, and how many pixels differ by more than 2.
struct Difference {
  int largest = 0;
  int pixelsOver2 = 0;
};

Difference Compare(const RgbImage& art, const QImage& painted) {
  Difference d;
  for (int y = 0; y < art.height(); ++y)
    for (int x = 0; x < art.width(); ++x) {
      const Rgb a = art.at(x, y);
      const QRgb b = painted.pixel(x, y);
      int m =
          std::max({std::abs(a.r - qRed(b)), std::abs(a.g - qGreen(b)), std::abs(a.b - qBlue(b))});
      d.largest = std::max(d.largest, m);
      if (m > 2) ++d.pixelsOver2;
    }
  return d;
}

TEST(ArtRenderer, LooksLikeDrawingEachCellWithAPainter) {
  // A few rows and columns in several colours, on a coloured background; the boxes overlap
  // at the small step of size 8, and the bold italic font overhangs its boxes.
  RgbImage img(6, 4);
  const Rgb colours[] = {{0, 0, 0},     {255, 0, 0},    {0, 160, 0},
                         {20, 40, 250}, {200, 200, 30}, {255, 255, 255}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) img.at(x, y) = colours[(x + y) % 6];
  ConvertOptions options;
  options.custom = true;
  options.customText = "#W@gjMy";
  options.bgColor = 0x30A0F0;
  ConvertResult r = ConvertImage(img, options);
  for (const FontSpec& font :
       {FontSpec{}, FontSpec{"Courier New", 12, true, true, false, false, 0}}) {
    options.fontSize = font.pointSize;
    r = ConvertImage(img, options);
    RenderedArt art = RenderArt(r.cells, font, options.bgColor, 50, 40);
    EXPECT_FALSE(art.clipped);
    QImage painted = DrawArtWithPainter(r.cells, font, options.bgColor, art.picture.width(),
                                        art.picture.height());
    Difference d = Compare(art.picture, painted);
    EXPECT_LE(d.largest, 8) << font.pointSize;
    EXPECT_LE(d.pixelsOver2, art.picture.width() * art.picture.height() / 200) << font.pointSize;
  }
}

TEST(ArtRenderer, AtADevicePixelRatioGlyphsAreTheFontAtThatMultipleOfItsSize) {
  // 12 points are 16 pixels; 24 points are 32, the same font at twice the size.
  const FontSpec font{"Courier New", 12, true, false, false, false, 0};
  FontSpec twice = font;
  twice.pointSize = 24;
  GlyphMasks own(font), dense(font, 2), large(twice);
  for (const char* text : {"W@", "gj", "#"}) {
    const int length = static_cast<int>(std::strlen(text));
    const GlyphMask& d = dense.get(text, length);
    const GlyphMask& l = large.get(text, length);
    EXPECT_EQ(d.width, l.width) << text;
    EXPECT_EQ(d.height, l.height) << text;
    EXPECT_EQ(d.alpha3, l.alpha3) << text;
    // In the font's own boxes, doubled, so that the cells keep their places.
    EXPECT_EQ(d.boxWidth, 2 * own.get(text, length).boxWidth) << text;
    EXPECT_EQ(d.boxHeight, 2 * own.get(text, length).boxHeight) << text;
  }
}

TEST(ArtRenderer, AtADevicePixelRatioTheArtIsDrawnAfreshWithThatManyPixels) {
  RgbImage img(6, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) img.at(x, y) = Rgb{uint8_t(x * 40), uint8_t(y * 60), 90};
  ConvertOptions options;
  options.custom = true;
  options.customText = "#W@gjMy";
  options.bgColor = 0xF0F0F0;
  for (ArtStyle style : {ArtStyle::kText, ArtStyle::kFill, ArtStyle::kMosaic}) {
    SCOPED_TRACE(static_cast<int>(style));
    options.style = style;
    const ArtLayout own(ConvertImage(img, options).cells, FontSpec{}, options.bgColor, 30, 20);
    const ArtLayout dense(own, 2);
    const int W = own.Extent().width, H = own.Extent().height;
    EXPECT_EQ(dense.Extent().width, 2 * W);
    EXPECT_EQ(dense.Extent().height, 2 * H);
    EXPECT_EQ(dense.CellExtent().width, 2 * own.CellExtent().width);
    EXPECT_EQ(dense.CellExtent().height, 2 * own.CellExtent().height);
    const RgbImage small = own.PaintRegion(0, 0, W, H);
    const RgbImage picture = dense.PaintRegion(0, 0, 2 * W, 2 * H);
    // The same art in the same places: each 2 × 2 pixels come nearer the own picture's pixel
    // than its neighbours'.
    const auto error = [&](int dx, int dy) {
      double sum = 0;
      for (int y = 1; y < H - 1; ++y)
        for (int x = 1; x < W - 1; ++x) {
          const Rgb o = small.at(x + dx, y + dy);
          double mean[3] = {0, 0, 0};
          for (int k = 0; k < 4; ++k) {
            const Rgb p = picture.at(2 * x + k % 2, 2 * y + k / 2);
            mean[0] += p.r / 4.0, mean[1] += p.g / 4.0, mean[2] += p.b / 4.0;
          }
          sum += std::abs(mean[0] - o.r) + std::abs(mean[1] - o.g) + std::abs(mean[2] - o.b);
        }
      return sum / (3.0 * (W - 2) * (H - 2));
    };
    EXPECT_LT(error(0, 0), 16.0);
    EXPECT_LT(error(0, 0) * 1.5, std::min(error(1, 0), error(0, 1)));
    int differing = 0;
    for (int y = 0; y < 2 * H; ++y)
      for (int x = 0; x < 2 * W; ++x) differing += !(picture.at(x, y) == small.at(x / 2, y / 2));
    // Not the own picture's pixels doubled, but for blocks of one colour.
    if (style != ArtStyle::kMosaic) {
      EXPECT_GT(differing, 4 * W * H / 20);
    }
  }
}

TEST(ArtRenderer, CellsInAnyOrderStillLookLikeThePainter) {
  // Bottom to top, over more rows than the renderer keeps at hand: the same picture as
  // drawing them in that order.
  RgbImage img(5, 60);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 5; ++x)
      img.at(x, y) = Rgb{uint8_t(x * 50), uint8_t(y * 4), uint8_t(255 - y * 4)};
  ConvertOptions options;
  options.bgColor = 0x102030;
  std::vector<ArtCell> cells = ConvertImage(img, options).cells;
  std::reverse(cells.begin(), cells.end());
  RenderedArt art = RenderArt(cells, FontSpec{}, options.bgColor, 0, 0);
  QImage painted = DrawArtWithPainter(cells, FontSpec{}, options.bgColor, art.picture.width(),
                                      art.picture.height());
  Difference d = Compare(art.picture, painted);
  EXPECT_LE(d.largest, 8);
  EXPECT_LE(d.pixelsOver2, art.picture.width() * art.picture.height() / 200);
}

TEST(ArtRenderer, BandsPaintedAtOnceGiveTheSamePicture) {
  RgbImage img(40, 50);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 40; ++x)
      img.at(x, y) = Rgb{uint8_t(x * 6), uint8_t(y * 5), uint8_t((x * y) % 256)};
  ConvertOptions options;
  options.custom = true;
  options.customText = "#W@gjMy,_|";
  options.bgColor = 0x2080C0;
  const FontSpec italic{"Courier New", 12, true, true, false, false, 0};
  for (const FontSpec& font : {FontSpec{}, italic}) {
    options.fontSize = font.pointSize;
    std::vector<ArtCell> cells = ConvertImage(img, options).cells;
    for (bool reversed : {false, true}) {
      if (reversed) std::reverse(cells.begin(), cells.end());
      const RgbImage one = RenderArt(cells, font, options.bgColor, 0, 0, 1).picture;
      for (int threads : {2, 3, 7}) {
        EXPECT_EQ(RenderArt(cells, font, options.bgColor, 0, 0, threads).picture, one)
            << font.pointSize << " reversed " << reversed << " threads " << threads;
      }
    }
  }
}

// The pixels of `whole` in the rectangle, background outside it.
RgbImage Crop(const RgbImage& whole, int x, int y, int w, int h, Rgb background) {
  RgbImage out(w, h, background);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c)
      if (x + c >= 0 && x + c < whole.width() && y + r >= 0 && y + r < whole.height())
        out.at(c, r) = whole.at(x + c, y + r);
  return out;
}

TEST(ArtRenderer, AnyRegionIsTheSameRegionOfTheWholePicture) {
  RgbImage img(40, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      img.at(x, y) = Rgb{uint8_t(x * 6), uint8_t(y * 8), uint8_t((x * y) % 256)};
  ConvertOptions options;
  options.custom = true;
  options.customText = "#W@gjMy,_|";
  options.bgColor = 0x2080C0;
  const Rgb bg = FromTColor(options.bgColor);
  const FontSpec italic{"Courier New", 12, true, true, false, false, 0};
  // Filled boxes and blocks as well: each style's cells among the glyphs.
  for (const FontSpec& font : {FontSpec{}, italic, FontSpec{"Courier New", 40}}) {
    options.fontSize = font.pointSize;
    std::vector<ArtCell> cells = ConvertImage(img, options).cells;
    for (ArtStyle style : {ArtStyle::kFill, ArtStyle::kBlocks}) {
      ConvertOptions styled = options;
      styled.style = style;
      std::vector<ArtCell> more = ConvertImage(img, styled).cells;
      for (size_t i = 0; i < more.size(); i += 3) cells.push_back(more[i]);
    }
    for (bool reversed : {false, true}) {
      if (reversed) std::reverse(cells.begin(), cells.end());
      const ArtLayout layout(cells, font, options.bgColor, 0, 0);
      const RgbImage whole = layout.PaintWhole().picture;
      ASSERT_EQ(whole.width(), layout.Extent().width);
      const int W = whole.width(), H = whole.height();
      // Cell edges, glyph overhangs, the picture's edges and beyond them.
      const int regions[][4] = {{0, 0, W, H},
                                {0, 0, 37, 23},
                                {5, 3, 61, 47},
                                {W / 3, H / 2, 90, 70},
                                {W - 50, H - 40, 80, 60},
                                {-10, -7, 40, 30},
                                {W + 5, 0, 10, 10},
                                {17, 11, 1, 1}};
      for (const auto& r : regions) {
        EXPECT_EQ(layout.PaintRegion(r[0], r[1], r[2], r[3]),
                  Crop(whole, r[0], r[1], r[2], r[3], bg))
            << font.pointSize << " reversed " << reversed << " at " << r[0] << "," << r[1];
      }
    }
  }
}

TEST(ArtRenderer, RowsGivenInBandsAreTheWholePicture) {
  // Taller than one band, so that rows come from several.
  RgbImage img(20, 110);
  for (int y = 0; y < 110; ++y)
    for (int x = 0; x < 20; ++x) img.at(x, y) = Rgb{uint8_t(x * 12), uint8_t(y * 2), 90};
  ConvertOptions options;
  options.fontSize = 12;
  const FontSpec font{"Courier New", 12};
  const ArtLayout layout(ConvertImage(img, options).cells, font, options.bgColor, 0, 0);
  const RgbImage whole = layout.PaintWhole().picture;
  ASSERT_GT(whole.height(), 1024);
  ArtPictureRows rows(layout);
  ASSERT_EQ(rows.width(), whole.width());
  ASSERT_EQ(rows.height(), whole.height());
  int differing = 0;
  for (int y = 0; y < rows.height(); ++y)
    differing += std::memcmp(rows.row(y), whole.row(y), whole.width() * sizeof(Rgb)) != 0;
  EXPECT_EQ(differing, 0);
}

// The art's own extent is what a 1 × 1 view paints, however large the view it was laid out for;
// its rows are that top-left part of the whole picture.
TEST(ArtRenderer, TheCellExtentIsTheArtWithoutTheViewsMargins) {
  RgbImage img(12, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x) img.at(x, y) = Rgb{uint8_t(x * 20), 40, uint8_t(y * 30)};
  ConvertOptions options;
  const FontSpec font{"Courier New", 10};
  const std::vector<ArtCell> cells = ConvertImage(img, options).cells;
  const RgbImage own = RenderArt(cells, font, options.bgColor, 1, 1).picture;
  for (const int view : {1, 900}) {
    const ArtLayout layout(cells, font, options.bgColor, view, view);
    EXPECT_EQ(layout.CellExtent().width, own.width());
    EXPECT_EQ(layout.CellExtent().height, own.height());
    ArtPictureRows rows(layout, layout.CellExtent());
    RgbImage saved(rows.width(), rows.height());
    for (int y = 0; y < rows.height(); ++y)
      std::memcpy(static_cast<void*>(saved.row(y)), rows.row(y), own.width() * sizeof(Rgb));
    EXPECT_EQ(saved, own) << view;
  }
}

TEST(ArtRenderer, PlainLoopsPaintTheSamePictureAsTheVectorPath) {
  RgbImage img(30, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x)
      img.at(x, y) = Rgb{uint8_t(x * 8), uint8_t(255 - y * 12), uint8_t(x * y)};
  ConvertOptions options;
  options.custom = true;
  options.customText = "#W@gjMy,_|";
  options.bgColor = 0x10A0F0;
  const FontSpec big{"Courier New", 20, true, true, false, false, 0};
  for (const FontSpec& font : {FontSpec{}, big}) {
    options.fontSize = font.pointSize;
    const std::vector<ArtCell> cells = ConvertImage(img, options).cells;
    const RgbImage fastest = RenderArt(cells, font, options.bgColor, 0, 0, 1).picture;
    UseArtComposition(ArtComposition::kPlain);
    const RgbImage plain = RenderArt(cells, font, options.bgColor, 0, 0, 1).picture;
    UseArtComposition(ArtComposition::kFastest);
    EXPECT_EQ(plain, fastest) << font.pointSize;
  }
}

TEST(ArtRenderer, PictureHoldsEveryCellAndAtLeastTheView) {
  ConvertOptions options;
  RgbImage wide(300, 2, kBlack);
  ConvertResult r = ConvertImage(wide, options);
  GlyphMasks masks(FontSpec{});
  const GlyphMask& m = masks.get("##", 2);
  // ArtPictureSize tells the size each picture below gets, without painting it.
  auto sizeAgrees = [](const ArtPictureExtent& size, const RenderedArt& art) {
    return size.width == art.picture.width() && size.height == art.picture.height() &&
           size.clipped == art.clipped;
  };
  RenderedArt art = RenderArt(r.cells, FontSpec{}, options.bgColor, 800, 600);
  EXPECT_TRUE(sizeAgrees(ArtPictureSize(r.cells, FontSpec{}, 800, 600), art));
  EXPECT_EQ(art.picture.width(),
            std::max(CellPosition(8, 299) + m.boxWidth, CellPosition(8, 299) + m.maskX + m.width));
  EXPECT_EQ(art.picture.height(), 600);
  EXPECT_FALSE(art.clipped);
  // The last column is drawn: its glyph pixels are dark.
  bool dark = false;
  for (int y = 0; y < 14; ++y)
    for (int x = CellPosition(8, 299); x < art.picture.width(); ++x)
      dark |= art.picture.at(x, y).r < 100;
  EXPECT_TRUE(dark);

  // No cells: only the background, at the view size.
  RenderedArt blank = RenderArt({}, FontSpec{}, 0x0000FF, 20, 10);
  EXPECT_EQ(blank.picture, RgbImage(20, 10, Rgb{255, 0, 0}));
  EXPECT_TRUE(sizeAgrees(ArtPictureSize({}, FontSpec{}, 20, 10), blank));
  EXPECT_EQ(RenderArt({}, FontSpec{}, 0, 0, 0).picture.width(), 0);

  // Beyond the side limit the picture is clipped, and says so.
  RgbImage huge(1400, 1, kBlack);
  const std::vector<ArtCell> strip = ConvertImage(huge, options).cells;
  RenderedArt clipped = RenderArt(strip, FontSpec{}, 0xFFFFFF, 10, 10);
  EXPECT_TRUE(clipped.clipped);
  EXPECT_EQ(clipped.picture.width(), kMaxArtSide);
  EXPECT_TRUE(sizeAgrees(ArtPictureSize(strip, FontSpec{}, 10, 10), clipped));
  // Glyphs that overhang their boxes count, as they do for the picture.
  const FontSpec slanted{"Courier New", 12, true, true, false, false, 0};
  EXPECT_TRUE(
      sizeAgrees(ArtPictureSize(r.cells, slanted, 0, 0), RenderArt(r.cells, slanted, 0, 0, 0)));
}

TEST(ArtRenderer, BlanksLeaveTheBackgroundAndCoverWhatIsUnderTheirBox) {
  ArtCell ink;
  ink.text[0] = ink.text[1] = 'M';
  ink.length = 2;
  ink.color = kBlack;
  ArtCell blank = ink;
  blank.text[0] = blank.text[1] = ' ';
  RenderedArt art = RenderArt({ink, blank}, FontSpec{}, 0xFFFFFF, 30, 20);
  EXPECT_EQ(art.picture, RgbImage(art.picture.width(), art.picture.height(), kWhite));
}

// A filled cell: its box in its box colour, the glyphs blended over it by their coverage; a
// block cell: two rectangles, no glyphs. Around them, the background.
TEST(ArtRenderer, FilledAndBlockCellsPaintTheirBoxes) {
  ArtCell filled;
  filled.text[0] = filled.text[1] = 'M';
  filled.length = 2;
  filled.kind = kFilledCell;
  filled.color = Rgb{0, 0, 80};
  filled.boxColor = Rgb{250, 10, 20};
  filled.x = 2;
  filled.y = 1;
  ArtCell block;
  block.kind = kBlockCell;
  block.color = Rgb{0, 0, 255};
  block.boxColor = Rgb{0, 200, 0};
  block.x = 40, block.y = 30, block.width = 6, block.height = 13;
  const FontSpec font;
  const GlyphMask& m = GlyphMasks::ForFont(font)->get(filled.text, 2);
  for (ArtComposition composition : {ArtComposition::kFastest, ArtComposition::kPlain}) {
    UseArtComposition(composition);
    const RgbImage art = RenderArt({filled, block}, font, 0xFFFFFF, 0, 0).picture;
    ASSERT_EQ(art.width(), 46);
    ASSERT_EQ(art.height(), 43);
    int inked = 0;
    for (int y = 0; y < art.height(); ++y)
      for (int x = 0; x < art.width(); ++x) {
        Rgb want = kWhite;
        const int gx = x - filled.x - m.maskX, gy = y - filled.y - m.maskY;
        if (x >= 40 && x < 46 && y >= 30) {
          want = y < 36 ? block.color : block.boxColor;
        } else if (x >= filled.x && x < filled.x + m.boxWidth && y >= filled.y &&
                   y < filled.y + m.boxHeight) {
          const int a = gx >= 0 && gx < m.width && gy >= 0 && gy < m.height
                            ? m.alpha3[3 * (static_cast<size_t>(gy) * m.width + gx)]
                            : 0;
          inked += a > 128;
          const auto mix = [a](int box, int ink) {
            return static_cast<uint8_t>((box * (255 - a) + ink * a + 127) / 255);
          };
          want = Rgb{mix(250, 0), mix(10, 0), mix(20, 80)};
        }
        const Rgb got = art.at(x, y);
        ASSERT_LE(std::max({std::abs(got.r - want.r), std::abs(got.g - want.g),
                            std::abs(got.b - want.b)}),
                  1)
            << x << "," << y;
      }
    EXPECT_GT(inked, 10);
  }
  UseArtComposition(ArtComposition::kFastest);
}

// Whole fill and block arts, many rows tall and under a larger view: each cell's box holds just
// what painting that cell alone gives, whatever the rows painted before, the boxes leave no
// gaps, and the margins keep the background.
TEST(ArtRenderer, BoxedArtIsItsCellsPaintedOneByOne) {
  RgbImage img(9, 14);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      img.at(x, y) = Rgb{uint8_t(x * 28), uint8_t(255 - y * 17), uint8_t((x * y * 7) % 256)};
  ConvertOptions options;
  options.bgColor = 0x2080C0;
  const Rgb bg = FromTColor(options.bgColor);
  const FontSpec font;
  for (ArtStyle style : {ArtStyle::kFill, ArtStyle::kBlocks}) {
    options.style = style;
    const std::vector<ArtCell> cells = ConvertImage(img, options).cells;
    for (ArtComposition composition : {ArtComposition::kFastest, ArtComposition::kPlain}) {
      UseArtComposition(composition);
      for (int threads : {1, 2}) {
        const RgbImage art = RenderArt(cells, font, options.bgColor, 400, 300, threads).picture;
        RgbImage want(art.width(), art.height(), bg);
        for (const ArtCell& c : cells) {
          // A cell alone reaches just as far as its box.
          const RgbImage alone = RenderArt({c}, font, options.bgColor, 0, 0, 1).picture;
          for (int y = c.y; y < alone.height(); ++y)
            for (int x = c.x; x < alone.width(); ++x) want.at(x, y) = alone.at(x, y);
        }
        EXPECT_EQ(art, want) << static_cast<int>(style) << " threads " << threads;
        // The boxes meet: no background between them, whatever the step's rounding.
        const RgbImage bare = RenderArt(cells, font, options.bgColor, 0, 0, threads).picture;
        EXPECT_EQ(std::count(bare.pixels().begin(), bare.pixels().end(), bg), 0)
            << static_cast<int>(style) << " threads " << threads;
      }
    }
  }
  UseArtComposition(ArtComposition::kFastest);
}

}  // namespace
}  // namespace tessitype
