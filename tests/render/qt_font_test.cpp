#include "render/qt_font.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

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

}  // namespace
}  // namespace tessitype
