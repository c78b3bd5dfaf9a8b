#pragma once
// Setting the desktop wallpaper without holding up the window: the desktop portal first, then
// the desktop's own settings tool; each way's answer is heard before the next is tried.

#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <vector>

#include "app/desktop.h"

namespace tessitype {

// One program with its arguments (started directly, never through a shell).
struct WallpaperCommand {
  QString program;
  QStringList arguments;
  // A failing optional command (GNOME's dark-style picture, which older versions lack) does
  // not make the whole attempt fail.
  bool optional = false;
};

// The commands that store `path` as the wallpaper of the desktop named by `currentDesktop`
// (XDG_CURRENT_DESKTOP, a colon-separated list). Empty for a desktop without a known tool, and
// for XFCE, whose properties are listed first (XfceListCommand).
std::vector<WallpaperCommand> WallpaperCommands(const QString& currentDesktop, const QString& path);
bool IsXfce(const QString& currentDesktop);
WallpaperCommand XfceListCommand();
// The commands that set every "last-image" property (one per monitor and workspace) of the
// listing `xfconfList` (xfconf-query's output) to `path`.
std::vector<WallpaperCommand> XfceSetCommands(const QByteArray& xfconfList, const QString& path);

class WallpaperRequest : public QObject {
  Q_OBJECT

 public:
  // `parentWindow` as the portal names windows ("x11:1a00004", or "" for none); `timeoutMs`
  // bounds the wait for the portal's answer and for each command.
  WallpaperRequest(QDBusConnection bus, QString parentWindow, QString path, QString currentDesktop,
                   int timeoutMs, std::function<void(WallpaperResult)> done);

  // Begins; `done` is called once, later, on this thread, and the request deletes itself.
  void Start();

 private slots:
  void PortalResponded(uint response, const QVariantMap& results);

 private:
  void AskPortal();
  void ListenAt(const QString& requestPath);
  void StopListening();
  void PortalFailed();
  void RunCommands();
  void RunNext();
  void CommandEnded(bool succeeded, const QByteArray& output);
  void Finish(WallpaperResult result);

  QDBusConnection bus_;
  QString parentWindow_, path_, currentDesktop_;
  int timeoutMs_;
  std::function<void(WallpaperResult)> done_;
  QString requestPath_;
  bool waitingForPortal_ = false;
  QTimer timer_;
  std::vector<WallpaperCommand> commands_;
  size_t next_ = 0;
  bool listing_ = false;  // the XFCE listing runs
  bool failed_ = false;
  bool finished_ = false;
  QProcess* process_ = nullptr;
};

}  // namespace tessitype
