// tessitype_ansi_similarity PHOTO ART [--picture OUT.png] [--reference OUT.png] [--font FAMILY]
// Draws ANSI art (a file, or "-" for standard input) on 8 × 16 pixel cells as a dark terminal
// shows it, resizes the photo to the same pixels and prints the SSIM of their grey levels and
// the colour RMSE (of the pixels, and of the cells' means). Characters other than the block
// elements and sextants are drawn from the art font's glyphs (fontconfig's match for FAMILY,
// default "Courier New", with Qt's fallback for what it lacks), scaled to the cell.

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "ansi_picture.h"
#include "convert/image_ops.h"
#include "pictures/picture_file.h"
#include "render/qt_font.h"

using namespace tessitype;
using namespace tessitype::similarity;

namespace {

// Rasterises characters large and averages each down to the cell, so that thin strokes keep
// their weight as grey.
class FontGlyphs {
 public:
  explicit FontGlyphs(const std::string& family) : font_(ToQFont(FontSpec{family, 24})) {}

  Coverage operator()(char32_t c) const {
    const QFontMetrics metrics(font_);
    const int bw = metrics.horizontalAdvance(QLatin1Char('M')), bh = metrics.height();
    QImage canvas(bw, bh, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
      QPainter p(&canvas);
      p.setFont(font_);
      p.setPen(Qt::white);
      p.drawText(0, metrics.ascent(), QString::fromUcs4(&c, 1));
    }
    Coverage coverage;
    for (int py = 0; py < kCellHeight; ++py) {
      for (int px = 0; px < kCellWidth; ++px) {
        // The box's pixels under this cell pixel, weighted by how much of each it covers.
        const double x0 = px * double(bw) / kCellWidth, x1 = (px + 1) * double(bw) / kCellWidth;
        const double y0 = py * double(bh) / kCellHeight, y1 = (py + 1) * double(bh) / kCellHeight;
        double sum = 0, area = 0;
        for (int y = int(y0); y < bh && y < y1; ++y) {
          const double h = std::min(y1, y + 1.0) - std::max(y0, double(y));
          const QRgb* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
          for (int x = int(x0); x < bw && x < x1; ++x) {
            const double w = std::min(x1, x + 1.0) - std::max(x0, double(x));
            sum += w * h * qAlpha(row[x]) / 255.0, area += w * h;
          }
        }
        coverage[py * kCellWidth + px] = area > 0 ? float(sum / area) : 0.0f;
      }
    }
    return coverage;
  }

 private:
  QFont font_;
};

QImage ToQImage(const RgbImage& image) {
  QImage out(image.width(), image.height(), QImage::Format_RGB888);
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(out.scanLine(y), image.row(y), static_cast<size_t>(image.width()) * 3);
  return out;
}

int Usage() {
  std::cerr << "Usage: tessitype_ansi_similarity PHOTO ART [--picture OUT.png] "
               "[--reference OUT.png] [--font FAMILY]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string photo, artPath, picturePath, referencePath, family = "Courier New";
  for (size_t i = 0; i < args.size(); ++i) {
    const bool valued = i + 1 < args.size();
    if (args[i] == "--picture" && valued) {
      picturePath = args[++i];
    } else if (args[i] == "--reference" && valued) {
      referencePath = args[++i];
    } else if (args[i] == "--font" && valued) {
      family = args[++i];
    } else if (photo.empty()) {
      photo = args[i];
    } else if (artPath.empty()) {
      artPath = args[i];
    } else {
      return Usage();
    }
  }
  if (artPath.empty()) return Usage();
  try {
    std::string text;
    if (artPath == "-") {
      text.assign(std::istreambuf_iterator<char>(std::cin), {});
    } else {
      std::ifstream in(artPath, std::ios::binary);
      if (!in) throw std::runtime_error("cannot read " + artPath);
      text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const AnsiArt art = ParseAnsi(text);
    if (art.columns == 0) throw std::runtime_error(artPath + " holds no art");
    const RgbImage drawn = DrawAnsiArt(art, FontGlyphs(family));
    const RgbImage reference = Resample(LoadPicture(photo), drawn.width(), drawn.height());
    std::printf("ssim %.4f rmse %.4f rmse_cells %.4f columns %d rows %zu\n", Ssim(drawn, reference),
                ColourRmse(drawn, reference), ColourRmse(drawn, reference, kCellWidth, kCellHeight),
                art.columns, art.rows.size());
    if (!picturePath.empty() && !ToQImage(drawn).save(QString::fromStdString(picturePath)))
      throw std::runtime_error("cannot write " + picturePath);
    if (!referencePath.empty() && !ToQImage(reference).save(QString::fromStdString(referencePath)))
      throw std::runtime_error("cannot write " + referencePath);
  } catch (const std::exception& e) {
    std::cerr << "tessitype_ansi_similarity: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
