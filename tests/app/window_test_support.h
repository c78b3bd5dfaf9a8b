#pragma once
// Scripted dialogs and a recording desktop for window tests, a temporary program folder, and
// the one application object of the test process.

#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QToolButton>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/about_box.h"
#include "app/application.h"
#include "app/canvas_grid.h"
#include "app/canvas_model.h"
#include "app/desktop.h"
#include "app/dialogs.h"
#include "app/editor_page.h"
#include "app/image_page.h"
#include "app/main_window.h"
#include "app/text_page.h"
#include "convert/rgb_image.h"

namespace tessitype {

// The application object, made once (tests run on the offscreen platform). What it would
// show in a message box is collected in TestErrors().
TApplication& TestApp();
// Where Qt's own settings go while the tests run: a temporary folder of the test process.
const QString& TestQtSettingsFolder();
std::vector<QString>& TestErrors();

class ScriptedDialogs : public Dialogs {
 public:
  // Answers, used in order; an empty queue answers "cancelled".
  std::deque<std::optional<QString>> openAnswers;
  std::deque<std::optional<QColor>> colorAnswers;
  std::deque<std::optional<QFont>> fontAnswers;
  // When set, the font dialog is this (the desktop's own, say) instead of fontAnswers.
  std::function<std::optional<QFont>(QWidget*, const QFont&)> fontDialog;
  std::deque<std::optional<QString>> inputAnswers;
  // What a modal window does while it is "shown" (default: close it by its close box).
  std::function<void(QDialog*)> modalScript;

  // What was asked.
  std::vector<FileDialogSettings> openRequests;
  std::vector<QString> refusedOpens;  // answers naming no file where the dialog wants one
  std::vector<QColor> colorRequests;
  std::vector<QString> inputRequests;  // proposed texts
  std::vector<QString> modalShown;     // object names
  std::vector<QString> errors;

  std::optional<FileChoice> OpenFile(QWidget*, const FileDialogSettings& settings) override;
  // Save answers: the chosen path and type (a type of 0 keeps the one the dialog opened with).
  std::deque<std::optional<FileChoice>> saveAnswers;
  // While a save dialog is "open", the user picks these types with this text in the name box;
  // what the program puts back into the box is collected in typeChangeReplies.
  std::vector<std::pair<int, QString>> typeChanges;
  std::vector<QString> typeChangeReplies;
  std::vector<FileDialogSettings> saveRequests;
  std::vector<QFont> fontRequests;

  std::optional<FileChoice> SaveFile(QWidget*, const FileDialogSettings& settings,
                                     const TypeChangeHandler& onTypeChange) override;
  std::optional<QColor> ChooseColor(QWidget*, const QColor& initial) override;
  std::optional<QFont> ChooseFont(QWidget*, const QFont& initial) override;
  std::optional<QString> InputText(QWidget*, const QString& title, const QString& prompt,
                                   const QString& text) override;
  void ShowModal(QDialog* dialog) override;
  void ShowError(QWidget*, const QString& message) override { errors.push_back(message); }
  // Questions asked, and their answers in order; an empty queue answers yes.
  std::vector<QString> questions;
  std::deque<bool> confirmAnswers;
  bool Confirm(QWidget*, const QString& question) override {
    questions.push_back(question);
    if (confirmAnswers.empty()) return true;
    const bool yes = confirmAnswers.front();
    confirmAnswers.pop_front();
    return yes;
  }
};

class RecordingDesktop : public Desktop {
 public:
  std::vector<QString> opened, wallpapers, printed;
  std::vector<QImage> printedPictures;
  // Whether the busy cursor showed at each wallpaper and print call.
  std::vector<bool> busyAtWallpaper, busyAtPrint;
  // With `noProgram`, a document is refused as a desktop without a browser refuses it.
  bool noProgram = false;
  // How a wallpaper request ends, told at once.
  WallpaperResult wallpaperResult = WallpaperResult::kSet;
  void OpenDocument(const QString& p, std::function<void()> failed) override {
    opened.push_back(p);
    if (noProgram && failed) failed();
  }
  void SetWallpaper(QWidget*, const QString& p,
                    std::function<void(WallpaperResult)> done) override {
    wallpapers.push_back(p);
    busyAtWallpaper.push_back(Busy());
    done(wallpaperResult);
  }
  void PrintPreview(QWidget*, const QImage& picture, const QString& title) override {
    printed.push_back(title);
    printedPictures.push_back(picture);
    busyAtPrint.push_back(Busy());
  }
  // A wait or a busy pointer (work the window does not wait for).
  static bool Busy() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && (cursor->shape() == Qt::WaitCursor || cursor->shape() == Qt::BusyCursor);
  }
};

// A temporary program folder with the shipped language files, and a window living in it.
class WindowHarness {
 public:
  WindowHarness();
  ~WindowHarness();

  std::string Dir() const { return dir_.path().toStdString() + "/"; }
  std::string SettingsPath() const { return Dir() + "tessitype.ini"; }
  void WriteSettingsText(const std::string& text) const;
  std::string ReadSettingsText() const;
  // Makes a folder in the program folder ("saves"); returns its path with a trailing "/".
  std::string MakeFolder(const std::string& name) const;
  // Writes a picture file into the folder; returns its full path.
  QString WritePicture(const std::string& name, const RgbImage& picture) const;

  // Builds the window (FormCreate runs); shows it when `show` (FormShow runs).
  TForm1& Start(bool show = false);
  // A window past its first start (no language dialog), shown and made the active window, so
  // that keys reach its shortcuts. False when it did not become active.
  bool StartActive();
  void Show();
  void Close();
  TForm1& form() { return *form_; }

  ScriptedDialogs dialogs;
  RecordingDesktop desktop;
  // When set before Start, the window's desktop instead of the recording one.
  Desktop* otherDesktop = nullptr;

 private:
  QTemporaryDir dir_;
  std::unique_ptr<TForm1> form_;
};

// The control named `name` under `root` (the window, or a dialog). Throws when there is none,
// so that the test fails where the control was expected.
template <typename T = QWidget>
T* Find(const QObject& root, const char* name) {
  T* found = root.findChild<T*>(QString::fromLatin1(name));
  if (!found) throw std::runtime_error(std::string("no control named ") + name);
  return found;
}

// The editor grid's model, and the 224 keyboard keys in key order.
CanvasModel* GridModel(const TForm1& form);
std::vector<QToolButton*> KeyButtons(const TForm1& form);

// Chooses `style` in the Image page's Style drop-down, as picking its entry does.
void ChooseStyle(const TForm1& form, ArtStyle style);

// What the user can click, type into, drag or scroll on a page: buttons, check and radio
// buttons, lists, edits, sliders, number fields, the colour swatches, the views and the grid;
// not the parts Qt builds inside such a control (a list's edit, a view's scroll bars, a tab
// row's arrows), which stand for their control.
bool Interactive(const QWidget* w);
std::vector<QWidget*> InteractiveControls(QWidget* page);

// A whole file's bytes ("" when it cannot be read).
std::string FileBytes(const std::string& path);

// A photo-like picture: gradients plus a pattern, so every brightness band appears.
RgbImage TestPicture(int width, int height);

}  // namespace tessitype
