#pragma once
// What the program asks of the desktop: opening a file or address with its associated
// program, the wallpaper, printing. The program passes QtDesktop, tests a recording one.

#include <QImage>
#include <QRect>
#include <QString>

#include <functional>

class QPainter;
class QWidget;

namespace tessitype {

class Desktop {
 public:
  virtual ~Desktop() = default;
  // Opens a local file (an absolute path) or a web address with the desktop's associated
  // program; returns at once. `failed`, when given, is called on this thread, perhaps later,
  // when no program could show it.
  virtual void OpenDocument(const QString& pathOrAddress, std::function<void()> failed = {}) = 0;
  // Makes the picture file at `path` the user's desktop wallpaper, stored for later log-ons.
  // A refusal by the desktop is not reported.
  virtual void SetWallpaper(const QString& path) = 0;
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
  // Through xdg-open, whose exit status says whether a program took the document.
  void OpenDocument(const QString& pathOrAddress, std::function<void()> failed = {}) override;
  // GNOME, Cinnamon, MATE and Unity through gsettings, KDE Plasma through
  // plasma-apply-wallpaperimage, XFCE through xfconf-query; each started with an argument list,
  // never through a shell.
  void SetWallpaper(const QString& path) override;
  void PrintPreview(QWidget* parent, const QImage& picture, const QString& title) override;
};

}  // namespace tessitype
