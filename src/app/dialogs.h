#pragma once
// The modal dialogs the main window asks for, behind one interface: the program passes
// QtDialogs, tests pass a scripted implementation. Every call blocks until the dialog closes
// and returns nothing (std::nullopt) when the user cancels.

#include <QColor>
#include <QFont>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QDialog;
class QWidget;

namespace tessitype {

// One entry of a file dialog's type list: "HTML Files (*.htm)" and "*.htm"; several patterns
// are separated by ";" as in "*.jpg;*.jpeg".
struct FileFilter {
  QString description;
  QString patterns;
};

// Splits a filter written as "description|patterns|description|patterns".
std::vector<FileFilter> ParseFilterText(const QString& text);

// A file dialog component as the window keeps it between uses.
struct FileDialogSettings {
  QString initialDir;  // folder shown first; the platform's choice when it does not exist
  QString fileName;    // proposed name (without folder)
  std::vector<FileFilter> filters;
  int filterIndex = 1;    // 1-based type index, kept from one use to the next
  bool mustExist = true;  // an open dialog accepts only the name of an existing file
};

struct FileChoice {
  QString path;         // as the dialog returns it, nothing added or corrected
  int filterIndex = 1;  // the type the dialog closed with
};

// Called while a save dialog is open, each time the user picks another type: gets the new
// type index and the text of the name box, returns the text to put into the box.
using TypeChangeHandler = std::function<QString(int filterIndex, const QString& nameText)>;

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  virtual std::optional<FileChoice> OpenFile(QWidget* parent,
                                             const FileDialogSettings& settings) = 0;
  // Never asks before replacing a file and adds no extension.
  virtual std::optional<FileChoice> SaveFile(QWidget* parent, const FileDialogSettings& settings,
                                             const TypeChangeHandler& onTypeChange) = 0;
  // Opens with the custom colour part shown.
  virtual std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) = 0;
  virtual std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial) = 0;
  // A one-line text input box with a title, a prompt and a proposed text.
  virtual std::optional<QString> InputText(QWidget* parent, const QString& title,
                                           const QString& prompt, const QString& text) = 0;
  // Shows one of the program's own windows (language dialog, About box) modally.
  virtual void ShowModal(QDialog* dialog) = 0;
  // A failure message box.
  virtual void ShowError(QWidget* parent, const QString& message) = 0;
  // A yes-or-no question; true for yes.
  virtual bool Confirm(QWidget* parent, const QString& question) = 0;
};

// A modal failure message box titled with the program's name. The message shows as plain text:
// it may name a file or quote a language file, and markup in it must not act.
void ShowErrorBox(QWidget* parent, const QString& message);

// The desktop's own dialogs (Qt's widgets-based file dialog, so that a type change can rewrite
// the name box while the dialog is open).
class QtDialogs : public Dialogs {
 public:
  std::optional<FileChoice> OpenFile(QWidget* parent, const FileDialogSettings& settings) override;
  std::optional<FileChoice> SaveFile(QWidget* parent, const FileDialogSettings& settings,
                                     const TypeChangeHandler& onTypeChange) override;
  std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) override;
  std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial) override;
  std::optional<QString> InputText(QWidget* parent, const QString& title, const QString& prompt,
                                   const QString& text) override;
  void ShowModal(QDialog* dialog) override;
  void ShowError(QWidget* parent, const QString& message) override;
  bool Confirm(QWidget* parent, const QString& question) override;
};

}  // namespace tessitype
