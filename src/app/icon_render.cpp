// tessitype-icon-render SVG OUTPUT_FOLDER SIZE...: draws the program's SVG icon at each size
// into OUTPUT_FOLDER/<size>x<size>/apps/tessitype.png, as the icon theme folders want them.
// Run by the build; Qt draws the SVG, so the icon looks as the program shows it.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <cstdio>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: tessitype-icon-render SVG OUTPUT_FOLDER SIZE...\n");
    return 2;
  }
  for (int i = 3; i < argc; ++i) {
    const int size = QString(argv[i]).toInt();
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    reader.setScaledSize(QSize(size, size));
    const QImage icon = reader.read();
    const QString folder = QString("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
    if (icon.isNull() || !QDir().mkpath(folder) || !icon.save(folder + "/tessitype.png")) {
      std::fprintf(stderr, "tessitype-icon-render: cannot draw %s at %d pixels: %s\n", argv[1],
                   size, reader.errorString().toLocal8Bit().constData());
      return 1;
    }
  }
  return 0;
}
