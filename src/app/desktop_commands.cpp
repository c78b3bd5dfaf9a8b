// The menu commands that are neither conversion nor saving: Exit, Set Font, Set On Desktop,
// Print, Contents and About.

#include <QAction>
#include <QFileInfo>
#include <QFontInfo>
#include <QTableView>
#include <QTextEdit>

#include "app/about_box.h"
#include "app/application.h"
#include "app/canvas_grid.h"
#include "app/canvas_model.h"
#include "app/desktop.h"
#include "app/image_view.h"
#include "app/main_window.h"
#include "export/save_types.h"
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

void TForm1::ConnectDesktopCommands() {
  connect(MExit, &QAction::triggered, this, Guarded(this, &TForm1::MExitClick));
  connect(MSetFont, &QAction::triggered, this, Guarded(this, &TForm1::MSetFontClick));
  connect(MWallpaper, &QAction::triggered, this, Guarded(this, &TForm1::MWallpaperClick));
  connect(MPrint, &QAction::triggered, this, Guarded(this, &TForm1::MPrintClick));
  connect(MContents, &QAction::triggered, this, Guarded(this, &TForm1::MContentsClick));
  connect(MAbout, &QAction::triggered, this, Guarded(this, &TForm1::MAboutClick));
}

void TForm1::MExitClick() {
  close();
}

void TForm1::MSetFontClick() {
  // The dialog lists installed families and sizes in points: it is shown the family the art
  // font resolves to ("Courier New" is Liberation Mono here) and the size in points.
  QFont initial = ArtFont();
  const QString shownFamily = QFontInfo(initial).family();
  initial.setFamily(shownFamily);
  initial.setPointSize(FontDialog1.pointSize > 0 ? FontDialog1.pointSize : 8);
  const std::optional<QFont> chosen = dialogs_.ChooseFont(this, initial);
  if (!chosen) return;
  const std::string family = FontDialog1.family;
  FontDialog1 = FromQFont(*chosen, FontDialog1.color);
  // The same family keeps its name, so documents go on naming the font as before.
  if (chosen->family() == shownFamily) FontDialog1.family = family;
  const QFont font = ArtFont();
  StringGrid1->setFont(font);
  gridModel->SetFont(font);
  RichEdit1->setFont(font);
  fontSize = FontDialog1.pointSize;
  PlaceKeyboard();
  ConvertImage();
  BuildTextBanner();
}

void TForm1::MWallpaperClick() {
  const std::string path = exeDir + "wallpaper.bmp";
  SaveArtPicture(ArtPicture(), path, kSaveTypeBmp);
  desktop_.SetWallpaper(QString::fromStdString(path));
}

void TForm1::MPrintClick() {
  desktop_.PrintPreview(this, ImageASCII->ToQImage(), "Print Images");
}

void TForm1::MContentsClick() {
  // There is a help file for English and Russian only; a missing one opens nothing.
  auto open = [this](const std::string& file) {
    if (QFileInfo(QString::fromStdString(file)).isFile())
      desktop_.OpenDocument(QString::fromStdString(file));
  };
  if (languageName == "English") open(helpFileEn);
  if (languageName == "Russian") open(helpFileRu);
}

void TForm1::MAboutClick() {
  ApplyLanguage(languageName);
  dialogs_.ShowModal(FormAbout);
}

}  // namespace tessitype
