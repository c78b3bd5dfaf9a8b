#include "app/desktop_commands.h"

#include <QAction>
#include <QFileInfo>
#include <QFontInfo>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "app/application.h"
#include "app/desktop.h"
#include "app/dialogs.h"
#include "app/editor_page.h"
#include "app/image_page.h"
#include "app/image_view.h"
#include "app/page_context.h"
#include "app/text_page.h"
#include "app/translators.h"
#include "pictures/picture_save.h"
#include "render/qt_font.h"

namespace tessitype {

namespace {

// The font dialog's choice as the program keeps it. A font given in pixels counts as points
// on a 96-dpi screen; the colour is not the dialog's to choose and stays.
FontSpec FromQFont(const QFont& font, uint32_t color) {
  FontSpec art;
  art.family = font.family().toStdString();
  art.pointSize = FontPointSize(font);
  art.bold = font.bold();
  art.italic = font.italic();
  art.underline = font.underline();
  art.strikeOut = font.strikeOut();
  art.color = color;
  return art;
}

}  // namespace

DesktopCommands::DesktopCommands(PageContext& context, ImagePage& image, TextPage& text,
                                 EditorPage& editor, QObject* parent)
    : QObject(parent),
      context_(context),
      image_(image),
      text_(text),
      editor_(editor),
      helpFileEn_(context.folders.dataDir + "Help - EN.html"),
      helpFileRu_(context.folders.dataDir + "Help - RU.html") {}

void DesktopCommands::Exit() {
  context_.window->close();
}

void DesktopCommands::SetFont() {
  // The dialog lists installed families and sizes in points: it is shown the family the art
  // font resolves to ("Courier New" is Liberation Mono here) and the size in points.
  FontSpec& art = context_.artFont;
  QFont initial = context_.ArtFont();
  const QString shownFamily = QFontInfo(initial).family();
  initial.setFamily(shownFamily);
  initial.setPointSize(art.pointSize > 0 ? art.pointSize : 8);
  const std::optional<QFont> chosen = context_.dialogs.ChooseFont(context_.window, initial);
  if (!chosen) return;
  const std::string family = art.family;
  art = FromQFont(*chosen, art.color);
  // The same family keeps its name, so documents go on naming the font as before.
  if (chosen->family() == shownFamily) art.family = family;
  editor_.ArtFontChanged();
  image_.ArtFontChanged();
  text_.Redraw();
}

void DesktopCommands::SetWallpaper() {
  const std::string file = context_.folders.userDir + "wallpaper.bmp";
  {
    const BusyCursor busy;
    SaveArtPicture(image_.ArtOwnPicture(), file, PictureFormat::kBmp);
  }
  // The desktop may take its time (a portal's dialog); one request at a time.
  QPointer<QAction> command = context_.window->findChild<QAction*>("MWallpaper");
  if (command) command->setEnabled(false);
  auto busy = std::make_shared<BusyCursor>(Qt::BusyCursor);
  QPointer<QWidget> window = context_.window;
  Dialogs& dialogs = context_.dialogs;
  const QString path = QString::fromStdString(file);
  context_.desktop.SetWallpaper(
      window, path, [busy, command, window, &dialogs, path](WallpaperResult result) mutable {
        busy.reset();
        if (command) command->setEnabled(true);
        if (result == WallpaperResult::kFailed && window)
          dialogs.ShowError(window, ProgramMessage("Messages->WallpaperNotSet").arg(path));
      });
}

void DesktopCommands::Print() {
  QImage picture;
  {
    const BusyCursor busy;  // not over the preview, which waits for the user
    picture = ToQImage(image_.ArtOwnPicture());
  }
  context_.desktop.PrintPreview(context_.window, picture, "Print Images");
}

void DesktopCommands::OpenContents(const std::string& languageName) {
  // The manual of the language, else the English one; either way the user learns where it is
  // when it cannot be shown.
  std::string file = helpFileEn_;
  if (languageName == "Russian") file = helpFileRu_;
  if (languageName == "French") file = context_.folders.dataDir + "Help - FR.html";
  if (languageName == "Arabic") file = context_.folders.dataDir + "Help - AR.html";
  if (!QFileInfo(QString::fromStdString(file)).isFile()) file = helpFileEn_;
  const QString path = QString::fromStdString(file);
  if (!QFileInfo(path).isFile()) {
    context_.dialogs.ShowError(context_.window,
                               ProgramMessage("Messages->ManualMissing").arg(path));
    return;
  }
  QPointer<QWidget> window = context_.window;
  Dialogs& dialogs = context_.dialogs;
  context_.desktop.OpenDocument(path, [window, &dialogs, path] {
    if (window) dialogs.ShowError(window, ProgramMessage("Messages->ManualNotShown").arg(path));
  });
}

}  // namespace tessitype
