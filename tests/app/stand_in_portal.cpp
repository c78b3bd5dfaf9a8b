// A desktop portal that only sets wallpapers, for the window tests, run on a private session bus:
//   stand_in_portal RECORD RESPONSE
// owns org.freedesktop.portal.Desktop, writes the bytes of each file it is given to RECORD and
// its options to RECORD.options, and answers each request with RESPONSE (0 set, 1 cancelled,
// 2 failed). With RESPONSE "none" it takes no name: a session without a portal. Once ready it
// prints the bus's address on a line, and ends when its standard input closes.

#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <QVariantMap>
#include <cstdio>

class Wallpaper : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Wallpaper")

 public:
  Wallpaper(QString record, uint response) : record_(std::move(record)), response_(response) {}

 public slots:
  QDBusObjectPath SetWallpaperFile(const QString& parentWindow, const QDBusUnixFileDescriptor& file,
                                   const QVariantMap& options) {
    QFile picture;
    const int fd = ::dup(file.fileDescriptor());
    if (fd >= 0 && picture.open(fd, QIODevice::ReadOnly, QFile::AutoCloseHandle)) {
      QFile out(record_);
      if (out.open(QIODevice::WriteOnly)) out.write(picture.readAll());
    }
    QFile text(record_ + ".options");
    if (text.open(QIODevice::WriteOnly)) {
      text.write("parent_window=" + parentWindow.toUtf8() + "\n");
      for (auto it = options.begin(); it != options.end(); ++it)
        if (it.key() != QLatin1String("handle_token"))
          text.write(it.key().toUtf8() + "=" + it.value().toString().toUtf8() + "\n");
    }
    // The request object the caller listens on, named as portals name it.
    QString sender = message().service().mid(1);
    sender.replace('.', '_');
    const QString path = "/org/freedesktop/portal/desktop/request/" + sender + "/" +
                         options.value("handle_token").toString();
    // The answer follows the reply, as a portal's does.
    const uint response = response_;
    QTimer::singleShot(0, this, [path, response] {
      QDBusMessage signal =
          QDBusMessage::createSignal(path, "org.freedesktop.portal.Request", "Response");
      signal << response << QVariantMap();
      QDBusConnection::sessionBus().send(signal);
    });
    return QDBusObjectPath(path);
  }

 private:
  QString record_;
  uint response_;
};

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: stand_in_portal RECORD RESPONSE\n");
    return 2;
  }
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    std::fprintf(stderr, "stand_in_portal: no session bus\n");
    return 1;
  }
  Wallpaper wallpaper(QString::fromLocal8Bit(argv[1]), QByteArray(argv[2]).toUInt());
  if (QByteArray(argv[2]) != "none") {
    bus.registerObject("/org/freedesktop/portal/desktop", &wallpaper,
                       QDBusConnection::ExportAllSlots);
    if (!bus.registerService("org.freedesktop.portal.Desktop")) {
      std::fprintf(stderr, "stand_in_portal: the portal's name is taken\n");
      return 1;
    }
  }
  std::printf("%s\n", qgetenv("DBUS_SESSION_BUS_ADDRESS").constData());
  std::fflush(stdout);
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
    char buffer[64];
    if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) app.quit();
  });
  return app.exec();
}

#include "stand_in_portal.moc"
