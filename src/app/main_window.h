#pragma once
// TForm1, the main window: the menu, the four pages and the status bar; start-up and close.
// The pages own their controls and state and hold their handlers' logic (image_page.h,
// text_page.h, editor_page.h, desktop_commands.h). What the window does on each event of a
// control is one row of the handler table in main_window.cpp: the control's object name, its
// signal, and the page method it runs; a control's behaviour is found from its name there.
//
// A new control gets a row in that table. Every row runs guarded, so that what escapes a
// handler is shown, not unwound through Qt. Selections set by the program are set under a
// QSignalBlocker, so index-change signals see user choices only.

#include <QMainWindow>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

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

// The files among the program's arguments (Qt's own options already taken out), as absolute
// paths: `file://` addresses become local paths; other words starting with "-" are options this
// program does not have and go to `ignored`, except after "--".
QStringList StartFiles(const QStringList& arguments, QStringList* ignored = nullptr);

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window and runs FormCreate. The dialogs and the desktop must outlive it.
  TForm1(WindowPaths paths, Dialogs& dialogs, Desktop& desktop, QWidget* parent = nullptr);
  ~TForm1() override;

  // ---- The window as a whole ----
  void FormCreate();
  // The first start's language dialog, then the pictures given to OpenAtStart.
  void FormShow();
  void FormClose();  // writes the settings; a failed write is shown and the close goes on
  // Makes `name` the language in use (as the language dialog does) and shows its texts.
  void SetLanguage(const std::string& name);
  // Sets every text of the windows for the language `name` and moves the menu check mark;
  // Qt's own dialogs follow, and the pages' controls grow to their texts.
  void ApplyLanguage(const std::string& name);
  // Local files named on the command line: once the window shows, after the first start's
  // language dialog, the first is opened as a drop of them opens it (a file that cannot be read
  // gives the drop's message).
  void OpenAtStart(QStringList files) { startFiles_ = std::move(files); }

  // Runs the handler table's row for `signal` of the control `objectName` as the signal would
  // (the signal may be left out when the window handles only one of the control's), but lets
  // what the handler throws escape. For rows that take none of the signal's arguments; throws
  // std::logic_error when there is no such row.
  void Handle(const char* objectName, const char* signal = nullptr);

  // Writes the art to `path` in the output of save type `typeIndex` (1 to 7; others do
  // nothing), with the window's caption and web address in the documents. Throws Error naming
  // the file when it cannot be written.
  void SaveArt(const std::string& path, int typeIndex);
  // The web address the saved documents name: the About box's link text, in the code page.
  std::string WebAddress() const;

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
  // One row of the handler table (main_window.cpp).
  struct Handler;
  static const std::vector<Handler>& Handlers();

  void BuildMenu();
  void ConnectWindow();
  // The Image page's art becomes the editor's canvas, and the Editor page shows.
  void EditInEditor();
  // A drag or drop that carries local files: accepted, and on a drop the first file is loaded.
  // False for anything else.
  bool HandleFileDrag(QDropEvent* event);

  WindowPaths paths_;
  Dialogs& dialogs_;
  PageContext context_;
  std::unique_ptr<LanguageTranslators> translators_;

  QMenu* MFile = nullptr;
  // Open… and Save… act on the page that shows (Open… has nothing to open on the Text page).
  QAction* MOpen = nullptr;
  QAction* MSave = nullptr;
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
  QStringList startFiles_;
  bool firstStart = false;
  bool shownOnce_ = false;
  bool closed_ = false;
};

}  // namespace tessitype
