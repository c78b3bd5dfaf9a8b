#pragma once
// TForm1, the main window: the menu, the four pages and the status bar; start-up and close.
// The pages own their controls and state and hold their handlers' logic (image_page.h,
// text_page.h, editor_page.h, desktop_commands.h). Every event still arrives at a handler of
// TForm1 under the control's name, which hands it to the page: a control's behaviour is found
// from its name here.
//
// A new control's handler is declared here, connected in the Connect... function of its page
// (main_window.cpp) through Guarded(this, &TForm1::Handler), so that what escapes a handler is
// shown, not unwound through Qt, and forwards to the page. Selections set by the program are
// set under a QSignalBlocker, so index-change signals see user choices only.

#include <QMainWindow>
#include <QStringList>
#include <memory>
#include <string>

#include "app/page_context.h"
#include "app/program_folders.h"

class QAction;
class QMenu;
class QStatusBar;
class QTabWidget;

namespace tessitype {

class Desktop;
class DesktopCommands;
class Dialogs;
class EditorPage;
class ImagePage;
class LanguageTranslators;
class TFormAbout;
class TFormLanguage;
class TextPage;

// Where the window finds its files.
using WindowPaths = ProgramFolders;

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window and runs FormCreate. The dialogs and the desktop must outlive it.
  TForm1(WindowPaths paths, Dialogs& dialogs, Desktop& desktop, QWidget* parent = nullptr);
  ~TForm1() override;

  // ---- The window as a whole ----
  void FormCreate();
  void FormShow();
  void FormClose();  // writes the settings; a failed write is shown and the close goes on
  void FormCanResize();
  void PageControl2Change();
  void MLangEnglishClick();
  void MLangRussianClick();
  void MLangArabicClick();
  void MLangFrenchClick();
  // Makes `name` the language in use (as the language dialog does) and shows its texts.
  void SetLanguage(const std::string& name);
  // Sets every text of the windows for the language `name` and moves the menu check mark;
  // Qt's own dialogs follow, and the pages' controls grow to their texts.
  void ApplyLanguage(const std::string& name);

  // ---- Image page ----
  void ButtonOpenImageClick();
  void OpenSourceImage();
  // The first of the dropped files is loaded; the others are ignored.
  void StDropFiles1DropFiles(const QStringList& files);
  void TrackBarSizeChange();
  void TrackBarBrightnessChange();
  void TrackBarContrastChange();
  void TrackBarSaturationChange();
  void ButtonFlipHClick();
  void ButtonFlipVClick();
  void ButtonRotate90Click();
  void Button180Click();
  void ButtonRotate270Click();
  void ButtonRotateFreeClick();
  void ComboBoxSetChange();
  void EditSymbolChange();
  void CheckBoxRandomClick();
  void CheckBoxCustomClick();
  void StyleOptionClick();  // Dither
  void CheckBoxFillClick();
  void CheckBoxBlocksClick();
  void RadioGroupCustomClick();
  void EditSymbolsChange();
  void ImageColorBGMouseMove();
  void ImageColorBGClick();
  void ButtonSaveClick();
  // Writes the art to `path` in the output of save type `typeIndex` (1 to 7; others do
  // nothing), with the window's caption and web address in the documents. Throws Error naming
  // the file when it cannot be written.
  void SaveArt(const std::string& path, int typeIndex);
  // The web address the saved documents name: the About box's link text, in the code page.
  std::string WebAddress() const;

  // ---- Text page ----
  void EditTextChange();
  void EditCharChange();
  void EditCharBGChange();
  void cmbTextTypeChange();
  void ButtonSaveTextClick();

  // ---- Editor page ----
  void KeyButtonClick(int key);
  void SpeedButtonDrawClick();
  void SpeedButtonEraseClick();
  void StringGrid1SelectCell(int col, int row);
  void ButtonEditorClearClick();
  void CSpinEditCanvasWidthChange();
  void CSpinEditCanvasHeightChange();
  void CSpinEditCellWidthChange();
  void CSpinEditCellHeightChange();
  // x, y: the pointer in the grid's viewport, pixels.
  void StringGrid1MouseMove(int x, int y);
  void ButtonEditorLoadClick();
  void ButtonEditorSaveClick();

  // ---- Menu commands ----
  void MExitClick();
  void MSetFontClick();
  void MWallpaperClick();
  void MPrintClick();
  void MContentsClick();
  void MAboutClick();

  // ---- What the window holds ----
  ImagePage& Image() const { return *image_; }
  TextPage& Text() const { return *text_; }
  EditorPage& Editor() const { return *editor_; }
  const FontSpec& ArtFontSpec() const { return context_.artFont; }
  const std::string& LanguageName() const { return languageName; }
  // The secondary windows (null before FormCreate and after FormClose).
  TFormAbout* AboutBox() const { return FormAbout; }
  TFormLanguage* LanguageDialog() const { return FormLanguage; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildMenu();
  void ConnectWindow();
  void ConnectImagePage();
  void ConnectTextPage();
  void ConnectEditorPage();
  void ConnectMenuCommands();
  // A drag or drop that carries local files: accepted, and on a drop the first file is loaded.
  // False for anything else.
  bool HandleFileDrag(QDropEvent* event);

  WindowPaths paths_;
  Dialogs& dialogs_;
  PageContext context_;
  std::unique_ptr<LanguageTranslators> translators_;

  QMenu* MFile = nullptr;
  QAction* MPrint = nullptr;
  QAction* N1 = nullptr;
  QAction* MExit = nullptr;
  QMenu* MSettings = nullptr;
  QAction* MSetFont = nullptr;
  QAction* MWallpaper = nullptr;
  QMenu* MLanguage = nullptr;
  QAction* MLangEnglish = nullptr;
  QAction* MLangRussian = nullptr;
  QAction* MLangArabic = nullptr;
  QAction* MLangFrench = nullptr;
  QMenu* MHelp = nullptr;
  QAction* MContents = nullptr;
  QAction* MAbout = nullptr;
  QTabWidget* PageControl2 = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  ImagePage* image_ = nullptr;
  TextPage* text_ = nullptr;
  EditorPage* editor_ = nullptr;
  DesktopCommands* commands_ = nullptr;

  // Secondary windows, created by FormCreate and destroyed by FormClose.
  TFormLanguage* FormLanguage = nullptr;
  TFormAbout* FormAbout = nullptr;

  std::string languageName;
  bool firstStart = false;
  bool shownOnce_ = false;
  bool closed_ = false;
};

}  // namespace tessitype
