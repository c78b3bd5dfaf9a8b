#include "window_test_support.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QSettings>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <fstream>
#include <sstream>

#include "app/controls.h"
#include "app/image_view.h"
#include "editor/keyboard.h"
#include "pictures/picture_encode.h"

namespace tessitype {

std::vector<QString>& TestErrors() {
  static std::vector<QString> errors;
  return errors;
}

CanvasModel* GridModel(const TForm1& form) {
  auto* model = qobject_cast<CanvasModel*>(Find<CanvasGrid>(form, "StringGrid1")->model());
  if (!model) throw std::runtime_error("the editor grid has no canvas model");
  return model;
}

std::vector<QToolButton*> KeyButtons(const TForm1& form) {
  std::vector<QToolButton*> keys;
  for (const KeyboardKey& key : KeyboardKeys())
    keys.push_back(Find<QToolButton>(form, key.name.c_str()));
  return keys;
}

const QString& TestQtSettingsFolder() {
  static const QTemporaryDir folder;
  static const QString path = folder.path();
  return path;
}

TApplication& TestApp() {
  static int argc = 1;
  static char name[] = "window_tests";
  static char* argv[] = {name, nullptr};
  static TApplication* app = [] {
    auto* a = new TApplication(argc, argv);
    a->setQuitOnLastWindowClosed(false);
    a->SetErrorDisplay([](const QString& message) { TestErrors().push_back(message); });
    // Qt's own settings (the file dialogs' history) stay out of the user's folders.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(format, QSettings::UserScope, TestQtSettingsFolder());
    return a;
  }();
  return *app;
}

std::optional<FileChoice> ScriptedDialogs::OpenFile(QWidget*, const FileDialogSettings& settings) {
  openRequests.push_back(settings);
  if (openAnswers.empty()) return std::nullopt;
  const std::optional<QString> answer = openAnswers.front();
  openAnswers.pop_front();
  if (!answer) return std::nullopt;
  // As the desktop's dialog: a name of no existing file cannot be chosen where one must exist.
  if (settings.mustExist && !QFile::exists(*answer)) {
    refusedOpens.push_back(*answer);
    return std::nullopt;
  }
  return FileChoice{*answer, settings.filterIndex};
}

std::optional<QColor> ScriptedDialogs::ChooseColor(QWidget*, const QColor& initial) {
  colorRequests.push_back(initial);
  if (colorAnswers.empty()) return std::nullopt;
  const std::optional<QColor> answer = colorAnswers.front();
  colorAnswers.pop_front();
  return answer;
}

std::optional<FileChoice> ScriptedDialogs::SaveFile(QWidget*, const FileDialogSettings& settings,
                                                    const TypeChangeHandler& onTypeChange) {
  saveRequests.push_back(settings);
  for (const auto& [type, text] : typeChanges)
    if (onTypeChange) typeChangeReplies.push_back(onTypeChange(type, text));
  typeChanges.clear();
  if (saveAnswers.empty()) return std::nullopt;
  const bool chosen = saveAnswers.front().has_value();
  FileChoice choice = chosen ? *saveAnswers.front() : FileChoice{};
  saveAnswers.pop_front();
  if (!chosen) return std::nullopt;
  if (choice.filterIndex == 0) choice.filterIndex = settings.filterIndex;
  return choice;
}

std::optional<QFont> ScriptedDialogs::ChooseFont(QWidget* parent, const QFont& initial) {
  fontRequests.push_back(initial);
  if (fontDialog) return fontDialog(parent, initial);
  if (fontAnswers.empty()) return std::nullopt;
  const std::optional<QFont> answer = fontAnswers.front();
  fontAnswers.pop_front();
  return answer;
}

std::optional<QString> ScriptedDialogs::InputText(QWidget*, const QString&, const QString&,
                                                  const QString& text) {
  inputRequests.push_back(text);
  if (inputAnswers.empty()) return std::nullopt;
  const std::optional<QString> answer = inputAnswers.front();
  inputAnswers.pop_front();
  return answer;
}

void ScriptedDialogs::ShowModal(QDialog* dialog) {
  modalShown.push_back(dialog->objectName());
  dialog->show();
  if (modalScript) {
    modalScript(dialog);
  }
  if (dialog->isVisible()) dialog->close();
}

WindowHarness::WindowHarness() {
  TestApp();
  TestErrors().clear();
  // The shipped language files, as the build puts them beside the program.
  QDir source(QStringLiteral(TESSITYPE_BUILD_DIR "/language"));
  QDir(dir_.path()).mkdir("language");
  for (const QString& name : source.entryList({"*.ini"}, QDir::Files))
    QFile::copy(source.filePath(name), dir_.path() + "/language/" + name);
}

WindowHarness::~WindowHarness() {
  form_.reset();
}

void WindowHarness::WriteSettingsText(const std::string& text) const {
  std::ofstream(SettingsPath(), std::ios::binary) << text;
}

std::string WindowHarness::ReadSettingsText() const {
  std::ifstream in(SettingsPath(), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string WindowHarness::MakeFolder(const std::string& name) const {
  QDir(dir_.path()).mkpath(QString::fromStdString(name));
  return Dir() + name + "/";
}

void ChooseStyle(const TForm1& form, ArtStyle style) {
  const std::vector<StyleEntry>& entries = StyleEntries();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].style != style) continue;
    Find<QComboBox>(form, "ComboBoxStyle")->setCurrentIndex(static_cast<int>(i));
    return;
  }
  throw std::logic_error("the Style drop-down has no such style");
}

bool Interactive(const QWidget* w) {
  return (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
          qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
          qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const ColorSwatch*>(w) ||
          qobject_cast<const ImageView*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
          qobject_cast<const QTextEdit*>(w)) &&
         !qobject_cast<const QScrollBar*>(w);
}

std::vector<QWidget*> InteractiveControls(QWidget* page) {
  std::vector<QWidget*> controls;
  for (QWidget* w : page->findChildren<QWidget*>()) {
    bool part = false;
    for (QWidget* a = w->parentWidget(); a && a != page; a = a->parentWidget())
      part = part || Interactive(a) || qobject_cast<QTabBar*>(a);
    if (!part && Interactive(w)) controls.push_back(w);
  }
  return controls;
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

QString WindowHarness::WritePicture(const std::string& name, const RgbImage& picture) const {
  const std::string path = Dir() + name;
  SavePicture(picture, path);
  return QString::fromStdString(path);
}

TForm1& WindowHarness::Start(bool show) {
  form_ = std::make_unique<TForm1>(WindowPaths::Portable(Dir(), SettingsPath()), dialogs,
                                   otherDesktop ? *otherDesktop : desktop);
  if (show) Show();
  return *form_;
}

bool WindowHarness::StartActive() {
  WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
  Start(true);
  form_->activateWindow();
  return QTest::qWaitForWindowActive(form_.get());
}

void WindowHarness::Show() {
  form_->show();
  // FormShow runs once the window is on the screen.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

void WindowHarness::Close() {
  form_->close();
  QCoreApplication::processEvents();
}

RgbImage TestPicture(int width, int height) {
  RgbImage picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Rgb& p = picture.at(x, y);
      p.r = static_cast<uint8_t>(255 * x / std::max(1, width - 1));
      p.g = static_cast<uint8_t>(255 * y / std::max(1, height - 1));
      p.b = static_cast<uint8_t>(((x / 7) + (y / 5)) % 2 ? 200 : 30);
    }
  }
  return picture;
}

}  // namespace tessitype
