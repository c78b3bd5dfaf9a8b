#include "app/wallpaper.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QRandomGenerator>
#include <QUrl>

namespace tessitype {

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
// The Request's Response codes.
constexpr uint kPortalSuccess = 0;
constexpr uint kPortalCancelled = 1;

bool Names(const QString& currentDesktop, const char* name) {
  for (const QString& part : currentDesktop.split(':', Qt::SkipEmptyParts))
    if (part.contains(QLatin1String(name), Qt::CaseInsensitive)) return true;
  return false;
}

}  // namespace

bool IsXfce(const QString& currentDesktop) {
  return Names(currentDesktop, "XFCE");
}

std::vector<WallpaperCommand> WallpaperCommands(const QString& currentDesktop,
                                                const QString& path) {
  const QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
  if (Names(currentDesktop, "KDE")) return {{"plasma-apply-wallpaperimage", {path}}};
  if (Names(currentDesktop, "MATE"))
    return {{"gsettings", {"set", "org.mate.background", "picture-filename", path}}};
  if (Names(currentDesktop, "CINNAMON"))
    return {{"gsettings", {"set", "org.cinnamon.desktop.background", "picture-uri", uri}}};
  if (Names(currentDesktop, "LXQT")) return {{"pcmanfm-qt", {"--set-wallpaper=" + path}}};
  if (Names(currentDesktop, "LXDE")) return {{"pcmanfm", {"--set-wallpaper=" + path}}};
  // Budgie and Pantheon draw GNOME's background. Elsewhere (sway, a bare window manager) a GNOME
  // setting would be stored and shown by nobody, so nothing is claimed there.
  if (Names(currentDesktop, "GNOME") || Names(currentDesktop, "UNITY") ||
      Names(currentDesktop, "BUDGIE") || Names(currentDesktop, "PANTHEON"))
    return {{"gsettings", {"set", "org.gnome.desktop.background", "picture-uri", uri}},
            {"gsettings", {"set", "org.gnome.desktop.background", "picture-uri-dark", uri}, true}};
  return {};
}

WallpaperCommand XfceListCommand() {
  return {"xfconf-query", {"-c", "xfce4-desktop", "-l"}};
}

std::vector<WallpaperCommand> XfceSetCommands(const QByteArray& xfconfList, const QString& path) {
  std::vector<WallpaperCommand> commands;
  for (const QString& line : QString::fromUtf8(xfconfList).split('\n')) {
    const QString property = line.trimmed();
    if (property.endsWith(QLatin1String("/last-image")))
      commands.push_back({"xfconf-query", {"-c", "xfce4-desktop", "-p", property, "-s", path}});
  }
  return commands;
}

WallpaperRequest::WallpaperRequest(QDBusConnection bus, QString parentWindow, QString path,
                                   QString currentDesktop, int timeoutMs,
                                   std::function<void(WallpaperResult)> done)
    : bus_(std::move(bus)),
      parentWindow_(std::move(parentWindow)),
      path_(std::move(path)),
      currentDesktop_(std::move(currentDesktop)),
      timeoutMs_(timeoutMs),
      done_(std::move(done)) {
  timer_.setSingleShot(true);
}

void WallpaperRequest::Start() {
  AskPortal();
}

void WallpaperRequest::AskPortal() {
  // The file goes by descriptor, so that a sandboxed desktop need not see our folders.
  if (!bus_.isConnected() ||
      !(bus_.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing))
    return RunCommands();
  const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return RunCommands();
  const QDBusUnixFileDescriptor file(fd);  // holds a copy
  ::close(fd);

  // The answer comes as a signal on a request object whose path the token fixes; listening
  // before asking means an early answer is not missed.
  const QString token = QStringLiteral("tessitype%1").arg(QRandomGenerator::global()->generate());
  QString sender = bus_.baseService().mid(1);
  sender.replace('.', '_');
  ListenAt(kPortalPath + "/request/" + sender + "/" + token);

  QDBusMessage call = QDBusMessage::createMethodCall(
      kPortalService, kPortalPath, "org.freedesktop.portal.Wallpaper", "SetWallpaperFile");
  const QVariantMap options{
      {"show-preview", false}, {"set-on", QStringLiteral("background")}, {"handle_token", token}};
  call << parentWindow_ << QVariant::fromValue(file) << options;
  waitingForPortal_ = true;
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, timeoutMs_), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
    call->deleteLater();
    if (!waitingForPortal_) return;
    const QDBusPendingReply<QDBusObjectPath> reply = *call;
    // No portal on the bus, or one without the wallpaper interface.
    if (reply.isError()) return PortalFailed();
    // A portal older than handle tokens names a request path of its own.
    const QString path = reply.value().path();
    if (path != requestPath_) ListenAt(path);
  });
  // The portal may show a dialog of its own; the wait is bounded all the same.
  connect(&timer_, &QTimer::timeout, this, [this] {
    if (!waitingForPortal_) return;
    bus_.call(
        QDBusMessage::createMethodCall(kPortalService, requestPath_, kRequestInterface, "Close"),
        QDBus::NoBlock);
    PortalFailed();
  });
  timer_.start(timeoutMs_);
}

void WallpaperRequest::ListenAt(const QString& requestPath) {
  StopListening();
  requestPath_ = requestPath;
  bus_.connect(kPortalService, requestPath_, kRequestInterface, "Response", this,
               SLOT(PortalResponded(uint, QVariantMap)));
}

void WallpaperRequest::StopListening() {
  if (requestPath_.isEmpty()) return;
  bus_.disconnect(kPortalService, requestPath_, kRequestInterface, "Response", this,
                  SLOT(PortalResponded(uint, QVariantMap)));
  requestPath_.clear();
}

void WallpaperRequest::PortalResponded(uint response, const QVariantMap&) {
  if (!waitingForPortal_) return;
  waitingForPortal_ = false;
  timer_.stop();
  timer_.disconnect();
  StopListening();
  // A cancel in the portal's own dialog is the user's answer and is respected; any other
  // refusal means the portal could not, and the desktop's own tool may.
  if (response == kPortalSuccess) return Finish(WallpaperResult::kSet);
  if (response == kPortalCancelled) return Finish(WallpaperResult::kCancelled);
  RunCommands();
}

void WallpaperRequest::PortalFailed() {
  waitingForPortal_ = false;
  timer_.stop();
  timer_.disconnect();
  StopListening();
  RunCommands();
}

void WallpaperRequest::RunCommands() {
  if (IsXfce(currentDesktop_)) {
    listing_ = true;
    commands_ = {XfceListCommand()};
  } else {
    commands_ = WallpaperCommands(currentDesktop_, path_);
  }
  if (commands_.empty()) return Finish(WallpaperResult::kFailed);
  next_ = 0;
  RunNext();
}

void WallpaperRequest::RunNext() {
  if (next_ == commands_.size())
    return Finish(failed_ ? WallpaperResult::kFailed : WallpaperResult::kSet);
  const WallpaperCommand& command = commands_[next_];
  process_ = new QProcess(this);
  process_->setProcessChannelMode(QProcess::SeparateChannels);
  QProcess* process = process_;
  connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError e) {
    if (process != process_) return;
    // A tool that is missing, or one that hangs (killed at the timeout).
    if (e == QProcess::FailedToStart || e == QProcess::Crashed) CommandEnded(false, {});
  });
  connect(
      process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus status) {
        if (process != process_) return;
        CommandEnded(status == QProcess::NormalExit && code == 0, process->readAllStandardOutput());
      });
  timer_.disconnect();
  connect(&timer_, &QTimer::timeout, this, [this, process] {
    if (process == process_) process->kill();
  });
  timer_.start(timeoutMs_);
  process->start(command.program, command.arguments);
}

void WallpaperRequest::CommandEnded(bool succeeded, const QByteArray& output) {
  timer_.stop();
  process_->deleteLater();
  process_ = nullptr;
  const WallpaperCommand& command = commands_[next_];
  if (!succeeded && !command.optional) failed_ = true;
  ++next_;
  if (listing_) {
    listing_ = false;
    commands_ = succeeded ? XfceSetCommands(output, path_) : std::vector<WallpaperCommand>{};
    next_ = 0;
    // A listing without one picture property sets nothing.
    if (commands_.empty()) return Finish(WallpaperResult::kFailed);
  }
  RunNext();
}

void WallpaperRequest::Finish(WallpaperResult result) {
  if (finished_) return;
  finished_ = true;
  deleteLater();
  if (done_) done_(result);
}

}  // namespace tessitype
