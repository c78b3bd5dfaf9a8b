#include "support/art_reference.h"

#include <QFontMetrics>
#include <QPainter>

#include "base/code_page.h"
#include "render/glyph_masks.h"

namespace tessitype {

QImage DrawArtWithPainter(const std::vector<ArtCell>& cells, const FontSpec& font,
                          TColor background, int width, int height) {
  const Rgb bg = FromTColor(background);
  const QColor bgColor(bg.r, bg.g, bg.b);
  QImage img(width, height, QImage::Format_RGB32);
  img.fill(bgColor);
  QPainter p(&img);
  p.setFont(ToQFont(font));
  p.setBackgroundMode(Qt::OpaqueMode);
  p.setBackground(bgColor);
  const int ascent = p.fontMetrics().ascent();
  for (const ArtCell& c : cells) {
    p.setPen(QColor(c.color.r, c.color.g, c.color.b));
    p.drawText(c.x, c.y + ascent,
               QString::fromStdString(CodePage::System().toUtf8(std::string(c.text, c.length))));
  }
  return img;
}

}  // namespace tessitype
