#pragma once
// What the program asks of the desktop: opening a file or address with its associated
// program, the wallpaper, printing. The program passes QtDesktop, tests a recording one.

#include <QDBusConnection>
#include <QImage>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class QPainter;
class QWidget;

namespace tessitype {

// How an attempt to set the wallpaper ended.
enum class WallpaperResult {
  kSet,
  kCancelled,  // the user said no in the desktop's own dialog
  kFailed,     // no way the desktop offers took it
};

class Desktop {
 public:
  virtual ~Desktop() = default;
  // Opens a local file (an absolute path) or a web address with the desktop's associated
  // program; returns at once. `failed`, when given, is called on this thread, perhaps later,
  // when no program could show it.
  virtual void OpenDocument(const QString& pathOrAddress, std::function<void()> failed = {}) = 0;
  // Makes the picture file at `path` the user's desktop wallpaper, stored for later log-ons.
  // Returns at once; `done` is called on this thread, later, with how it ended. `parent` is
  // the window a dialog of the desktop's would belong to (may be null).
  virtual void SetWallpaper(QWidget* parent, const QString& path,
                            std::function<void(WallpaperResult)> done) = 0;
  // A modal print preview of `picture` with the job name and caption `title`.
  virtual void PrintPreview(QWidget* parent, const QImage& picture, const QString& title) = 0;
};

// Where a printed picture of `picture` pixels goes on a page whose printable area is `page`
// (device pixels): as large as the area allows, its aspect kept (a small art scaled up, a large
// one down), centred. Empty for an empty picture or page.
QRect PrintedPictureRect(QSize picture, const QRect& page);
// Draws `picture` on the painter's page at PrintedPictureRect of its viewport.
void PaintPrintedPicture(QPainter& painter, const QImage& picture);

class QtDesktop : public Desktop {
 public:
  // How long the portal's answer, and each desktop tool, may take.
  static constexpr int kWallpaperTimeoutMs = 60000;

  // The desktop portal is asked on the session bus, reached only when a wallpaper is set.
  QtDesktop() = default;
  // The desktop portal is asked on `bus`; `timeoutMs` bounds each wait for an answer.
  explicit QtDesktop(QDBusConnection bus, int timeoutMs = kWallpaperTimeoutMs);

  // Through xdg-open, whose exit status says whether a program took the document.
  void OpenDocument(const QString& pathOrAddress, std::function<void()> failed = {}) override;
  // Through the desktop portal (org.freedesktop.portal.Wallpaper) when the session has one;
  // when it has none, or it could not, through the desktop's own tool, by XDG_CURRENT_DESKTOP:
  // gsettings for GNOME, Unity, Budgie, Pantheon, Cinnamon and MATE,
  // plasma-apply-wallpaperimage for KDE Plasma, xfconf-query for XFCE, pcmanfm-qt for LXQt,
  // pcmanfm for LXDE; each started with an argument list, never through a shell, and its exit
  // status checked (wallpaper.h).
  void SetWallpaper(QWidget* parent, const QString& path,
                    std::function<void(WallpaperResult)> done) override;
  void PrintPreview(QWidget* parent, const QImage& picture, const QString& title) override;

 private:
  std::optional<QDBusConnection> bus_;
  int timeoutMs_ = kWallpaperTimeoutMs;
};

}  // namespace tessitype
