#include "render/qt_font.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include "render/glyph_masks.h"

namespace tessitype {
namespace {

// Whether a family has all 60 sextants, asked of the font's metrics rather than its raw data.
bool MetricsHaveSextants(const FontSpec& font) {
  const QFontMetrics metrics(ToQFont(font));
  for (uint c = 0x1FB00; c <= 0x1FB3B; ++c)
    if (!metrics.inFontUcs4(c)) return false;
  return true;
}

// The art font's family is looked at itself: Courier New (Liberation Mono here, from
// scripts/install-deps) has no sextants, and every installed family is found as its metrics
// say.
TEST(FontHasSextants, AsTheFontsOwnCharactersSay) {
  FontSpec courier;
  EXPECT_FALSE(FontHasSextants(courier));
  int withSextants = 0;
  for (const QString& family : QFontDatabase::families()) {
    FontSpec font;
    font.family = family.toStdString();
    const bool has = MetricsHaveSextants(font);
    EXPECT_EQ(FontHasSextants(font), has) << font.family;
    withSextants += has;
  }
  if (withSextants == 0)
    GTEST_SKIP() << "no installed font has the sextants (U+1FB00..U+1FB3B): only their absence "
                    "was checked";
}

// The SVG document places glyphs by these numbers: they are the art picture's own boxes.
TEST(ArtFontCellsOf, AreTheRenderersBoxes) {
  for (int points : {5, 8, 12, 20}) {
    FontSpec font;
    font.pointSize = points;
    const ArtFontCells cells = ArtFontCellsOf(font);
    GlyphMasks masks(font);
    const GlyphMask& pair = masks.get("Mw", 2);
    EXPECT_EQ(cells.pixelSize, FontPixelHeight(points));
    EXPECT_EQ(2 * cells.advance, pair.boxWidth) << points;
    EXPECT_EQ(cells.lineHeight, pair.boxHeight) << points;
    EXPECT_GT(cells.ascent, 0);
    EXPECT_LT(cells.ascent, cells.lineHeight);
  }
}

}  // namespace
}  // namespace tessitype
