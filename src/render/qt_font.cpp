#include "render/qt_font.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace tessitype {

int FontPixelHeight(int pointSize) {
  const long long px = (static_cast<long long>(pointSize) * 96 + 36) / 72;
  return static_cast<int>(std::clamp<long long>(px, 1, 16384));
}

int FontPointSize(const QFont& font) {
  return font.pointSize() > 0 ? font.pointSize()
                              : static_cast<int>(std::lround(font.pixelSize() * 72.0 / 96.0));
}

QFont ToQFont(const FontSpec& fontSpec) {
  QFont font(QString::fromStdString(fontSpec.family));
  font.setPixelSize(FontPixelHeight(fontSpec.pointSize));
  font.setBold(fontSpec.bold);
  font.setItalic(fontSpec.italic);
  font.setUnderline(fontSpec.underline);
  font.setStrikeOut(fontSpec.strikeOut);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

}  // namespace tessitype
