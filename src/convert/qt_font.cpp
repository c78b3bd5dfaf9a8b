#include "convert/qt_font.h"

#include <QString>

#include <algorithm>

namespace tessitype {

int FontPixelHeight(int pointSize) {
  const long long px = (static_cast<long long>(pointSize) * 96 + 36) / 72;
  return static_cast<int>(std::clamp<long long>(px, 1, 16384));
}

QFont ToQFont(const FontSpec& spec) {
  QFont font(QString::fromStdString(spec.family));
  font.setPixelSize(FontPixelHeight(spec.pointSize));
  font.setBold(spec.bold);
  font.setItalic(spec.italic);
  font.setUnderline(spec.underline);
  font.setStrikeOut(spec.strikeOut);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

}  // namespace tessitype
