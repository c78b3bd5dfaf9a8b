#include "render/shape_masks.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "convert/converter.h"
#include "convert/image_ops.h"
#include "render/art_renderer.h"

namespace tessitype {
namespace {

RgbImage FromQImage(const QImage& source) {
  const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
  RgbImage out(rgb.width(), rgb.height());
  for (int y = 0; y < rgb.height(); ++y)
    for (int x = 0; x < rgb.width(); ++x) {
      const QRgb p = rgb.pixel(x, y);
      out.at(x, y) = Rgb{static_cast<uint8_t>(qRed(p)), static_cast<uint8_t>(qGreen(p)),
                         static_cast<uint8_t>(qBlue(p))};
    }
  return out;
}

// What is matched is what is drawn: a character drawn by the renderer as a cell of the shapes
// style, black on white, inks each sample of its half of the cell as its mask says.
TEST(ShapeGlyphs, AreTheInkOfTheCharacterAsDrawn) {
  for (const int points : {8, 13}) {
    FontSpec font;
    font.pointSize = points;
    const std::string set = "\\/O.M";
    const ShapeGlyphs glyphs = MakeShapeGlyphs(font, set);
    ASSERT_EQ(glyphs.glyphs.size(), set.size());
    for (const ShapeGlyph& glyph : glyphs.glyphs) {
      SCOPED_TRACE(std::string(1, glyph.byte) + " at " + std::to_string(points) + " points");
      ArtCell cell;
      cell.kind = kFilledCell;
      cell.text[0] = glyph.byte;
      cell.length = 1;
      cell.color = Rgb{0, 0, 0};
      cell.boxColor = Rgb{255, 255, 255};
      cell.width = static_cast<uint16_t>(CellPosition(points, 1) / 2);
      cell.height = static_cast<uint16_t>(CellPosition(points, 1));
      const RgbImage drawn = RenderArt({cell}, font, 0xFFFFFF, 0, 0, 1).picture;
      // Each sample's ink: the darkness drawn at 8 × 8 points spread evenly over its part of the
      // half cell (4/5 of the point size across, 8/5 down).
      int inked = 0;
      for (int sy = 0; sy < kShapeSampleHeight; ++sy)
        for (int sx = 0; sx < kShapeSampleWidth; ++sx) {
          int sum = 0;
          for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 8; ++i) {
              const int px = (16 * sx + 2 * i + 1) * 4 * points / (16 * kShapeSampleWidth * 5);
              const int py = (16 * sy + 2 * j + 1) * 8 * points / (16 * kShapeSampleHeight * 5);
              // Past the drawn cell is the next cell's, blank here.
              if (px < drawn.width() && py < drawn.height()) sum += 255 - drawn.at(px, py).r;
            }
          const int ink = glyph.coverage[static_cast<size_t>(sy * kShapeSampleWidth + sx)];
          EXPECT_NEAR(ink, sum / 64.0, 2) << sx << "," << sy;
          inked += ink;
        }
      EXPECT_GT(inked, 0);
    }
  }
}

// A picture of two thick lines falling and rising as steeply as a character is tall, at 40
// cells: along each line the set's slanted character of its side is chosen, never the other's.
TEST(ConvertImage, ShapesFollowASlantedLine) {
  QImage picture(320, 640, QImage::Format_RGB888);
  picture.fill(Qt::white);
  {
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 5));
    p.drawLine(0, 0, 319, 639);
    p.drawLine(319, 0, 0, 639);
  }
  ConvertOptions options;
  options.custom = true;
  options.customText = "#MHOKLwaso*,./\\|-_ ";
  const RgbImage source = FromQImage(picture);
  const int width = 40, height = 80;
  options.style = ArtStyle::kShapes;
  options.shapeGlyphs = ShapeGlyphsFor(FontSpec{}, ChooseSymbolSet(options));
  const ConvertResult shapes = ConvertImage(
      Resample(source, width * kShapeCellSamples, height * kShapeCellSamples), options);
  ASSERT_EQ(shapes.artLines.size(), static_cast<size_t>(height));
  int falling = 0, rising = 0;
  // Rows away from where the lines cross; each line keeps to its side there.
  for (int r = 0; r < height; ++r) {
    if (r > 30 && r < 50) continue;
    const std::string& line = shapes.artLines[static_cast<size_t>(r)];
    const size_t middle = line.size() / 2;
    const std::string left = line.substr(0, middle), right = line.substr(middle);
    const bool upper = r < height / 2;
    const std::string& fallingSide = upper ? left : right;
    const std::string& risingSide = upper ? right : left;
    falling += fallingSide.find('\\') != std::string::npos;
    rising += risingSide.find('/') != std::string::npos;
    EXPECT_EQ(fallingSide.find('/'), std::string::npos) << r << ": " << line;
    EXPECT_EQ(risingSide.find('\\'), std::string::npos) << r << ": " << line;
  }
  EXPECT_GE(falling, 50);
  EXPECT_GE(rising, 50);
}

}  // namespace
}  // namespace tessitype
