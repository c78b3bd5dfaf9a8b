#include "app/desktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUrl>
#include <QWidget>

#include "app/wallpaper.h"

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

QtDesktop::QtDesktop(QDBusConnection bus, int timeoutMs)
    : bus_(std::move(bus)), timeoutMs_(timeoutMs) {}

void QtDesktop::SetWallpaper(QWidget* parent, const QString& path,
                             std::function<void(WallpaperResult)> done) {
  // The portal puts its dialog over our window when it knows which one it is; that is said
  // only for X11 (Wayland would need the window exported first).
  QString parentWindow;
  if (parent && QGuiApplication::platformName() == QLatin1String("xcb"))
    parentWindow = QStringLiteral("x11:%1").arg(parent->window()->winId(), 0, 16);
  auto* request =
      new WallpaperRequest(bus_ ? *bus_ : QDBusConnection::sessionBus(), parentWindow, path,
                           QProcessEnvironment::systemEnvironment().value("XDG_CURRENT_DESKTOP"),
                           timeoutMs_, std::move(done));
  request->Start();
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
