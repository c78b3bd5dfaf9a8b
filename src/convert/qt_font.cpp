/*
 * Turns a FontSpec into a QFont with the same family and styles, full hinting, and a pixel size
 * taken from its point size at 96 pixels an inch.
 */
#include "convert/qt_font.h"

#include <QString>

#include <algorithm>

namespace tessitype {

int FontPixelHeight(int pointSize) {
  // Rounds to the nearest pixel in 64 bits: 10 pt gives 996 / 72 = 13, and the clamp lifts zero or
  // negative sizes to 1.
  const long long px = (static_cast<long long>(pointSize) * 96 + 36) / 72;
  return static_cast<int>(std::clamp<long long>(px, 1, 16384));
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
