#include "app/desktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUrl>

namespace tessitype {

void QtDesktop::OpenDocument(const QString& pathOrAddress, std::function<void()> failed) {
  const QUrl url = QDir::isAbsolutePath(pathOrAddress) ? QUrl::fromLocalFile(pathOrAddress)
                                                       : QUrl(pathOrAddress);
  if (!failed) {
    QDesktopServices::openUrl(url);
    return;
  }
  // xdg-open ends with a failing status when the desktop has no program for the document;
  // the window goes on meanwhile, and hears of it when it ends.
  auto* opener = new QProcess();
  const auto fail = [opener, failed] {
    opener->deleteLater();
    failed();
  };
  QObject::connect(opener, &QProcess::errorOccurred, opener,
                   [opener, fail](QProcess::ProcessError e) {
                     if (e == QProcess::FailedToStart) fail();
                   });
  QObject::connect(opener, &QProcess::finished, opener,
                   [opener, fail](int code, QProcess::ExitStatus status) {
                     if (status != QProcess::NormalExit || code != 0)
                       fail();
                     else
                       opener->deleteLater();
                   });
  opener->start("xdg-open", {url.toString()});
}

namespace {

void Start(const QString& program, const QStringList& arguments) {
  QProcess::startDetached(program, arguments);
}

// XFCE keeps one "last-image" property per monitor and workspace; set every one of them.
void SetXfceWallpaper(const QString& path) {
  QProcess list;
  list.start("xfconf-query", {"-c", "xfce4-desktop", "-l"});
  if (!list.waitForFinished(3000)) return;
  const QStringList properties = QString::fromUtf8(list.readAllStandardOutput()).split('\n');
  for (const QString& property : properties) {
    if (property.trimmed().endsWith("/last-image"))
      Start("xfconf-query", {"-c", "xfce4-desktop", "-p", property.trimmed(), "-s", path});
  }
}

}  // namespace

void QtDesktop::SetWallpaper(const QString& path) {
  const QString desktop =
      QProcessEnvironment::systemEnvironment().value("XDG_CURRENT_DESKTOP").toUpper();
  const QString uri = QUrl::fromLocalFile(path).toString();
  if (desktop.contains("KDE")) {
    Start("plasma-apply-wallpaperimage", {path});
  } else if (desktop.contains("XFCE")) {
    SetXfceWallpaper(path);
  } else if (desktop.contains("MATE")) {
    Start("gsettings", {"set", "org.mate.background", "picture-filename", path});
  } else if (desktop.contains("CINNAMON")) {
    Start("gsettings", {"set", "org.cinnamon.desktop.background", "picture-uri", uri});
  } else {
    Start("gsettings", {"set", "org.gnome.desktop.background", "picture-uri", uri});
    Start("gsettings", {"set", "org.gnome.desktop.background", "picture-uri-dark", uri});
  }
}

QRect PrintedPictureRect(QSize picture, const QRect& page) {
  if (picture.isEmpty() || page.isEmpty()) return QRect();
  picture.scale(page.size(), Qt::KeepAspectRatio);
  // An odd pixel left over goes to the far side.
  return QRect(QPoint(page.left() + (page.width() - picture.width()) / 2,
                      page.top() + (page.height() - picture.height()) / 2),
               picture);
}

void PaintPrintedPicture(QPainter& painter, const QImage& picture) {
  const QRect target = PrintedPictureRect(picture.size(), painter.viewport());
  if (target.isEmpty()) return;
  // Cells are drawn as they are, each pixel a sharp block, however far it is scaled.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, target.width() < picture.width());
  painter.drawImage(target, picture);
}

void QtDesktop::PrintPreview(QWidget* parent, const QImage& picture, const QString& title) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(title);
  QPrintPreviewDialog dialog(&printer, parent);
  dialog.setWindowTitle(title);
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&picture](QPrinter* target) {
                     QPainter painter(target);
                     PaintPrintedPicture(painter, picture);
                   });
  dialog.exec();
}

}  // namespace tessitype
