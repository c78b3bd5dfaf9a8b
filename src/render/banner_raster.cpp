#include "render/banner_raster.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstring>

#include "base/code_page.h"
#include "render/qt_font.h"

namespace tessitype {
namespace {

QFont BannerFont(const FontSpec& fontSpec) {
  QFont font = ToQFont(fontSpec);
  // Letters must be made of pure font-coloured pixels: smoothed edges would not count as fill.
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

}  // namespace

RgbImage RasterizeBannerText(const std::string& text, const FontSpec& fontSpec, bool* clipped) {
  if (clipped) *clipped = false;
  const QString qtext = QString::fromStdString(CodePage::System().toUtf8(text));
  const QFont font = BannerFont(fontSpec);
  const QFontMetrics metrics(font);
  long long width = metrics.horizontalAdvance(qtext);
  long long height = metrics.height();
  if (width <= 0 || height <= 0) return RgbImage();

  const long long fullWidth = width, fullHeight = height;
  height = std::min<long long>(height, kMaxBannerSide);
  width = std::min({width, static_cast<long long>(kMaxBannerSide), kMaxBannerPixels / height});
  if (clipped) *clipped = width < fullWidth || height < fullHeight;

  QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB888);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(font);
    const Rgb c = FromTColor(fontSpec.color);
    painter.setPen(QColor(c.r, c.g, c.b));
    painter.drawText(0, metrics.ascent(), qtext);
  }

  RgbImage raster(image.width(), image.height());
  const size_t rowBytes = static_cast<size_t>(image.width()) * sizeof(Rgb);
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(raster.row(y), image.constScanLine(y), rowBytes);
  return raster;
}

}  // namespace tessitype
