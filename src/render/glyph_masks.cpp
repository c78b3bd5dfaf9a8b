#include "render/glyph_masks.h"

#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>

#include "base/code_page.h"

namespace tessitype {

namespace {

int Scaled(int pixels, double ratio) {
  return static_cast<int>(std::lround(pixels * ratio));
}

}  // namespace

GlyphMasks::GlyphMasks(const FontSpec& font, double ratio)
    : spec_(font),
      ratio_(ratio),
      font_(ToQFont(font)),
      device_(1, 1, QImage::Format_ARGB32_Premultiplied),
      pairs_(65536) {
  metrics_ = std::make_unique<QFontMetrics>(font_, &device_);
  baseline_ = Scaled(metrics_->ascent(), ratio_);
  if (ratio_ != 1) font_.setPixelSize(std::max(1, Scaled(font_.pixelSize(), ratio_)));
}

std::shared_ptr<GlyphMasks> GlyphMasks::ForFont(const FontSpec& font, double ratio) {
  // A view on a high-density screen keeps the masks at its ratio beside those at the font's
  // own size, which saves and the next art use: both stay.
  constexpr size_t kKept = 3;
  thread_local std::vector<std::shared_ptr<GlyphMasks>> cached;
  for (auto it = cached.begin(); it != cached.end(); ++it) {
    const FontSpec& c = (*it)->spec_;
    if ((*it)->ratio_ == ratio && c.family == font.family && c.pointSize == font.pointSize &&
        c.bold == font.bold && c.italic == font.italic && c.underline == font.underline &&
        c.strikeOut == font.strikeOut) {
      std::rotate(cached.begin(), it, it + 1);
      return cached.front();
    }
  }
  if (cached.size() == kKept) cached.pop_back();
  cached.insert(cached.begin(), std::make_shared<GlyphMasks>(font, ratio));
  return cached.front();
}

GlyphMask& GlyphMasks::get(const char* text, int length) {
  if (length == 2) {
    auto& slot =
        pairs_[static_cast<unsigned char>(text[0]) | (static_cast<unsigned char>(text[1]) << 8)];
    if (!slot) slot = std::make_unique<GlyphMask>(make(text, 2));
    return *slot;
  }
  int key = length <= 0 ? -1 : static_cast<unsigned char>(text[0]);
  auto& slot = shorter_[key];
  if (!slot) slot = std::make_unique<GlyphMask>(make(text, std::max(length, 0)));
  return *slot;
}

GlyphMask& GlyphMasks::character(char32_t c) {
  auto& slot = characters_[c];
  if (!slot) {
    const char32_t one[1] = {c};
    slot = std::make_unique<GlyphMask>(make(QString::fromUcs4(one, 1)));
  }
  return *slot;
}

GlyphMask GlyphMasks::make(const char* text, int length) {
  return make(QString::fromStdString(
      CodePage::System().toUtf8(std::string(text, static_cast<size_t>(length)))));
}

GlyphMask GlyphMasks::make(const QString& s) {
  GlyphMask m;
  m.boxWidth = Scaled(metrics_->horizontalAdvance(s), ratio_);
  m.boxHeight = Scaled(metrics_->height(), ratio_);
  if (s.isEmpty()) return m;

  // Room on every side for glyphs that overhang their box.
  const int margin = m.boxHeight + 2;
  QImage canvas(m.boxWidth + 2 * margin, m.boxHeight + 2 * margin,
                QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  {
    QPainter p(&canvas);
    p.setFont(font_);
    p.setPen(Qt::white);
    p.drawText(margin, margin + baseline_, s);
  }
  int x0 = canvas.width(), y0 = canvas.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < canvas.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
    for (int x = 0; x < canvas.width(); ++x) {
      if (qAlpha(row[x]) == 0) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x);
      y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return m;  // blanks: only the box
  m.maskX = x0 - margin, m.maskY = y0 - margin;
  m.width = x1 - x0 + 1, m.height = y1 - y0 + 1;
  m.alpha3.resize(static_cast<size_t>(m.width) * m.height * 3);
  m.spans.resize(static_cast<size_t>(m.height));
  for (int y = 0; y < m.height; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y0 + y));
    GlyphMask::Span span{m.width, 0};
    for (int x = 0; x < m.width; ++x) {
      const uint8_t a = static_cast<uint8_t>(qAlpha(row[x0 + x]));
      std::fill_n(&m.alpha3[(static_cast<size_t>(y) * m.width + x) * 3], 3, a);
      if (a) span.begin = std::min(span.begin, x), span.end = x + 1;
    }
    if (span.end == 0) span.begin = 0;
    m.spans[static_cast<size_t>(y)] = span;
  }
  return m;
}

}  // namespace tessitype
