#include "app/dialogs.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>
#include <cstdlib>

#include "base/version.h"

namespace tessitype {

std::vector<FileFilter> ParseFilterText(const QString& text) {
  const QStringList parts = text.split('|');
  std::vector<FileFilter> filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) filters.push_back({parts[i], parts[i + 1]});
  return filters;
}

namespace {

// Qt reads a filter's patterns from its last parenthesised group, separated by blanks; the
// descriptions already carry their own "(*.a;*.b)", which the dialog shows as they are.
QStringList QtFilterList(const std::vector<FileFilter>& filters) {
  QStringList list;
  for (const FileFilter& f : filters) {
    QString patterns = f.patterns;
    patterns.replace(';', ' ');
    list << f.description + " (" + patterns + ")";
  }
  return list;
}

void Prepare(QFileDialog& dialog, const FileDialogSettings& settings, const QStringList& filters) {
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  if (!settings.initialDir.isEmpty() && QFileInfo(settings.initialDir).isDir())
    dialog.setDirectory(settings.initialDir);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    const int index = settings.filterIndex >= 1 && settings.filterIndex <= filters.size()
                          ? settings.filterIndex
                          : 1;
    dialog.selectNameFilter(filters[index - 1]);
  }
}

// The 1-based index of the type the dialog shows. Its type list knows the index; the selected
// filter's text may come without its patterns, so it is only the fallback.
int SelectedType(const QFileDialog& dialog, const std::vector<FileFilter>& filters) {
  if (auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
      types && types->currentIndex() >= 0)
    return types->currentIndex() + 1;
  const QString selected = dialog.selectedNameFilter();
  for (size_t i = 0; i < filters.size(); ++i)
    if (selected.startsWith(filters[i].description)) return static_cast<int>(i) + 1;
  return 1;
}

std::optional<FileChoice> Finish(QFileDialog& dialog, const std::vector<FileFilter>& filters) {
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  FileChoice choice;
  choice.path = dialog.selectedFiles().first();
  choice.filterIndex = SelectedType(dialog, filters);
  return choice;
}

// Qt's font dialog selects the style whose name equals the font's style name, and a font
// without one is named in the language in use ("Обычный"), which matches none of the family's
// own names: the dialog would fall on another style. So the font carries the family's own
// name of the style nearest its weight and slant.
QFont WithFamilyStyleName(QFont font) {
  const QString family = QFontInfo(font).family();
  int bestDistance = -1;
  for (const QString& style : QFontDatabase::styles(family)) {
    if (QFontDatabase::italic(family, style) != font.italic()) continue;
    const int distance = std::abs(QFontDatabase::weight(family, style) - font.weight());
    if (bestDistance >= 0 && distance >= bestDistance) continue;
    bestDistance = distance;
    font.setStyleName(style);
  }
  return font;
}

}  // namespace

std::optional<FileChoice> QtDialogs::OpenFile(QWidget* parent, const FileDialogSettings& settings) {
  const QStringList filters = QtFilterList(settings.filters);
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(settings.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  Prepare(dialog, settings, filters);
  if (!settings.fileName.isEmpty()) dialog.selectFile(settings.fileName);
  return Finish(dialog, settings.filters);
}

std::optional<FileChoice> QtDialogs::SaveFile(QWidget* parent, const FileDialogSettings& settings,
                                              const TypeChangeHandler& onTypeChange) {
  const QStringList filters = QtFilterList(settings.filters);
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  Prepare(dialog, settings, filters);
  // An existing file is replaced only after Qt's own question, in the interface's language.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  auto* nameBox = dialog.findChild<QLineEdit*>("fileNameEdit");
  if (nameBox) {
    nameBox->setText(settings.fileName);
  } else {
    dialog.selectFile(settings.fileName);
  }
  if (onTypeChange && nameBox) {
    // Runs after the dialog's own extension change, so the program's rule has the last word.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&, nameBox] {
      nameBox->setText(onTypeChange(SelectedType(dialog, settings.filters), nameBox->text()));
    });
  }
  return Finish(dialog, settings.filters);
}

std::optional<QColor> QtDialogs::ChooseColor(QWidget* parent, const QColor& initial) {
  const QColor color = QColorDialog::getColor(initial, parent);
  if (!color.isValid()) return std::nullopt;
  return color;
}

std::optional<QFont> QtDialogs::ChooseFont(QWidget* parent, const QFont& initial) {
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, WithFamilyStyleName(initial), parent);
  if (!ok) return std::nullopt;
  return font;
}

std::optional<QString> QtDialogs::InputText(QWidget* parent, const QString& title,
                                            const QString& prompt, const QString& text) {
  bool ok = false;
  const QString result = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, text, &ok);
  if (!ok) return std::nullopt;
  return result;
}

void QtDialogs::ShowModal(QDialog* dialog) {
  dialog->exec();
}

void QtDialogs::ShowError(QWidget* parent, const QString& message) {
  ShowErrorBox(parent, message);
}

bool QtDialogs::Confirm(QWidget* parent, const QString& question) {
  const QString title = parent ? parent->window()->windowTitle() : QString(kProgramCaption);
  QMessageBox box(QMessageBox::Question, title, question, QMessageBox::Yes | QMessageBox::No,
                  parent);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void ShowErrorBox(QWidget* parent, const QString& message) {
  // Titled as the window it belongs to. No application display name is set for it: the
  // platform would append that to every window's title.
  const QString title = parent ? parent->window()->windowTitle() : QString(kProgramCaption);
  QMessageBox box(QMessageBox::Critical, title, message, QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace tessitype
