#include "render/qt_font.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QRawFont>
#include <QString>

#include <algorithm>
#include <array>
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

ArtFontCells ArtFontCellsOf(const FontSpec& fontSpec) {
  // Measured on the same kind of device as the glyph masks, so the numbers are theirs.
  const QFont font = ToQFont(fontSpec);
  QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
  const QFontMetrics metrics(font, &device);
  ArtFontCells cells;
  cells.pixelSize = font.pixelSize();
  cells.advance = metrics.horizontalAdvance(QLatin1Char('M'));
  cells.ascent = metrics.ascent();
  cells.lineHeight = metrics.height();
  return cells;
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

namespace {

// At a thousand pixels to the em, pixels are thousandths, and whole-pixel rounding is below
// the precision asked for.
QFont ThousandPixelFont(const FontSpec& fontSpec) {
  QFont font(QString::fromStdString(fontSpec.family));
  font.setPixelSize(1000);
  font.setBold(fontSpec.bold);
  font.setItalic(fontSpec.italic);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

}  // namespace

int CharacterAdvanceMilliEm(const FontSpec& fontSpec, char16_t character) {
  const QFontMetricsF metrics(ThousandPixelFont(fontSpec));
  return static_cast<int>(std::lround(metrics.horizontalAdvance(QChar(character))));
}

int WidestAdvanceMilliEm(const FontSpec& fontSpec, const std::vector<std::string>& lines,
                         const CodePage& codePage) {
  std::array<bool, 256> used{};
  for (const auto& line : lines)
    for (unsigned char c : line) used[c] = true;
  const QFontMetricsF metrics(ThousandPixelFont(fontSpec));
  double widest = 0;
  for (int b = 0; b < 256; ++b) {
    // Every code page maps into the basic plane.
    const auto ch = static_cast<char16_t>(codePage.toUnicode(static_cast<unsigned char>(b)));
    if (used[b]) widest = std::max(widest, metrics.horizontalAdvance(QChar(ch)));
  }
  if (widest <= 0) widest = metrics.horizontalAdvance(QChar(u'M'));
  return static_cast<int>(std::lround(widest));
}

bool FontHasSextants(const FontSpec& fontSpec) {
  // The font itself, not the fallbacks a painter would borrow: a page names this family.
  const QRawFont font = QRawFont::fromFont(ToQFont(fontSpec));
  if (!font.isValid()) return false;
  for (uint c = 0x1FB00; c <= 0x1FB3B; ++c)
    if (!font.supportsCharacter(c)) return false;
  return true;
}

}  // namespace tessitype
