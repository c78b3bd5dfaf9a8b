// The desktop's dialogs as QtDialogs drives them: the file dialog's type list, a type change
// that rewrites the name box while the dialog is open, and the error message box.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "app/dialogs.h"
#include "app/image_page.h"
#include "app/program_folders.h"
#include "support/modal_guard.h"
#include "window_test_support.h"

namespace tessitype {
namespace {

// ParseFilterText reads alternating description and pattern pieces split at '|', so the four
// pieces here make two filters, the second holding "TXT Files (*.txt)" and "*.txt". The picture
// list is checked by its first entry, twenty patterns joined by ';', and by the description of its
// last entry.
TEST(WindowDialogs, ParsesFilterTexts) {
  const std::vector<FileFilter> filters =
      ParseFilterText("HTML Files (*.htm)|*.htm|TXT Files (*.txt)|*.txt");
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(filters[1].description, "TXT Files (*.txt)");
  EXPECT_EQ(filters[1].patterns, "*.txt");
  const std::vector<FileFilter> pictures = PictureOpenFilter();
  EXPECT_EQ(pictures.front().patterns.split(';').size(), 20);
  EXPECT_EQ(pictures.back().description, "Windows Media Video (*.wmv)");
}

// Qt's file dialog stores its history in Qt's own settings file when it closes. A portable
// copy has that file beside it; nothing lands in the user's folders.
TEST(WindowDialogs, APortableCopysFileDialogWritesQtsSettingsOnlyBesideIt) {
  TestApp();
  QTemporaryDir program;
  const QString usual = TestQtSettingsFolder() + "/QtProject.conf";
  const QString beside = program.path() + "/QtProject.conf";
  // Both layouts share this: the handler given to test::OnNextModal rejects the file dialog, so
  // OpenFile returns no choice, and the two runs differ only in where the settings file appears.
  const auto openAndCancel = [&] {
    FileDialogSettings settings;
    settings.initialDir = program.path();
    test::OnNextModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(QtDialogs().OpenFile(nullptr, settings));
  };
  // Where Qt keeps them for every program (here the tests' own folder), for an installed one.
  QFile::remove(usual);
  PlaceQtSettings(ProgramFolders{"/usr/bin/", "/usr/share/tessitype/", "", "", "", true, ""});
  openAndCancel();
  EXPECT_TRUE(QFile::exists(usual));

  // The file is removed before each run, so each existence check shows what that run's dialog
  // wrote.
  QFile::remove(usual);
  // A portable layout rooted at the temporary folder, given with a trailing slash like the
  // installed folders above; after PlaceQtSettings the file must appear there and not in the usual
  // folder.
  PlaceQtSettings(ProgramFolders::Portable(program.path().toStdString() + "/", ""));
  openAndCancel();
  EXPECT_TRUE(QFile::exists(beside));
  EXPECT_FALSE(QFile::exists(usual));
  // QSettings::setPath holds for the whole process, so both formats are pointed back at the tests'
  // folder; otherwise later tests would keep writing into this temporary folder, which is deleted
  // when the test ends.
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, TestQtSettingsFolder());
}

TEST(WindowDialogs, ATypeChangeRewritesTheNameBoxOfTheOpenSaveDialog) {
  TestApp();
  QTemporaryDir dir;
  FileDialogSettings settings;
  settings.initialDir = dir.path();
  settings.fileName = "my.photo.htm";
  settings.filters = ParseFilterText("HTML Files (*.htm)|*.htm|TXT Files (*.txt)|*.txt");
  // Filter indices count from 1: index 1 selects the HTML entry, as the type box check shows, and
  // moving to the TXT entry reports index 2.
  settings.filterIndex = 1;
  std::vector<int> seen;
  QString boxAfterChange;
  test::OnNextModal<QFileDialog>([&](QFileDialog* dialog) {
    auto* box = dialog->findChild<QLineEdit*>("fileNameEdit");
    auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(box->text(), "my.photo.htm");
    EXPECT_EQ(types->currentText(), "HTML Files (*.htm)");
    // As a user's pick: the dialog names a manual "art" without extension.
    box->setText("art");
    // The down key selects the next type, TXT; the dialog calls SaveFile's callback with index 2
    // and the box's "art", and puts the returned "art.txt" into the box before the next line reads
    // it.
    QTest::keyPress(types, Qt::Key_Down);
    boxAfterChange = box->text();
    // Queued, so accept runs after this handler returns, inside the dialog's own event loop, and
    // takes the rewritten name.
    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
  });
  QtDialogs dialogs;
  const std::optional<FileChoice> choice =
      dialogs.SaveFile(nullptr, settings, [&](int index, const QString& name) {
        seen.push_back(index);
        // Replaces what follows the last dot with ".txt", or appends it: "my.photo.htm" would give
        // "my.photo.txt", and "art" gives "art.txt".
        return name.contains('.') ? name.left(name.lastIndexOf('.')) + ".txt" : name + ".txt";
      });
  // Only the user's type change reaches the callback; selecting filter 1 when the dialog opens
  // does not.
  ASSERT_EQ(seen, std::vector<int>{2});
  EXPECT_EQ(boxAfterChange, "art.txt");
  ASSERT_TRUE(choice.has_value());
  EXPECT_EQ(choice->filterIndex, 2);
  EXPECT_EQ(choice->path, dir.path() + "/art.txt");
}

// Saving over an existing file asks first, with Qt's own question: No keeps the dialog open,
// Yes takes the name.
TEST(WindowDialogs, TheSaveDialogAsksBeforeReplacingAFile) {
  TestApp();
  QTemporaryDir dir;
  QFile existing(dir.filePath("art.txt"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.close();
  FileDialogSettings settings;
  settings.initialDir = dir.path();
  settings.fileName = "art.txt";
  settings.filters = ParseFilterText("TXT Files (*.txt)|*.txt");
  std::vector<QString> questions;
  bool stayedOpen = false;
  test::OnNextModal<QFileDialog>([&](QFileDialog* dialog) {
    // The same existing file is accepted twice, answered first No and then Yes; each answer is set
    // for the next message box before accept raises Qt's replace question.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
      test::OnNextModal<QMessageBox>([&, answer](QMessageBox* box) {
        questions.push_back(box->text());
        box->button(answer)->click();
      });
      // The question runs its own loop inside.
      QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
      // Read once the No answer has returned from accept: the dialog must still be showing,
      // waiting for another name.
      if (answer == QMessageBox::No) stayedOpen = dialog->isVisible();
    }
  });
  const std::optional<FileChoice> choice = QtDialogs().SaveFile(nullptr, settings, {});
  ASSERT_EQ(questions.size(), 2u);
  // The first question must name the file; its text is printed when it does not.
  EXPECT_TRUE(questions[0].contains("art.txt")) << questions[0].toStdString();
  EXPECT_TRUE(stayedOpen);
  ASSERT_TRUE(choice.has_value());
  EXPECT_EQ(choice->path, dir.path() + "/art.txt");
}

TEST(WindowDialogs, TheOpenDialogTakesTheNameOfAMissingFileOnlyWhereAsked) {
  TestApp();
  QTemporaryDir dir;
  // Each pass types the name of a file that does not exist in the empty temporary folder, once
  // with mustExist set and once without.
  for (bool mustExist : {true, false}) {
    FileDialogSettings settings;
    settings.initialDir = dir.path();
    settings.filters = ParseFilterText("TXT files (*.txt)|*.txt");
    settings.mustExist = mustExist;
    bool openEnabled = !mustExist;
    test::OnNextModal<QFileDialog>([&](QFileDialog* dialog) {
      auto* box = dialog->findChild<QLineEdit*>("fileNameEdit");
      auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
      ASSERT_NE(box, nullptr);
      ASSERT_NE(buttons, nullptr);
      box->setText("missing.txt");
      QPushButton* open = buttons->button(QDialogButtonBox::Open);
      ASSERT_NE(open, nullptr);
      openEnabled = open->isEnabled();
      // The Open button is pressed only when enabled; with mustExist it must stay disabled for the
      // missing name, and OpenFile must then return no choice.
      if (openEnabled) open->click();
    });
    const std::optional<FileChoice> choice = QtDialogs().OpenFile(nullptr, settings);
    EXPECT_EQ(openEnabled, !mustExist);
    EXPECT_EQ(choice.has_value(), !mustExist);
    if (choice) {
      EXPECT_EQ(choice->path, dir.path() + "/missing.txt");
    }
  }
}

TEST(WindowDialogs, TheErrorBoxShowsAMessageNamingAMarkupFileLiterally) {
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
  TForm1& f = h.Start(true);
  // The name carries a bold tag, an image tag and an entity; a box reading rich text would render
  // or decode them instead of showing these characters.
  const std::string name = "<b>x<img src=\"pic.png\">&amp;.png";
  QFile broken(QString::fromStdString(h.Dir() + name));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("this is no picture");
  broken.close();
  // The harness's dialogs answer the next open request with this file; the button then tries to
  // load bytes that are no picture, and exactly one error message is recorded.
  h.dialogs.openAnswers.push_back(broken.fileName());
  Find<QPushButton>(f, "ButtonOpenImage")->click();
  ASSERT_EQ(TestErrors().size(), 1u);
  const QString message = TestErrors()[0];
  ASSERT_TRUE(message.contains(QString::fromStdString(name))) << message.toStdString();

  // Starts as RichText, so the check below shows that ShowError set PlainText.
  Qt::TextFormat format = Qt::RichText;
  QString shown;
  test::OnNextModal<QMessageBox>([&](QMessageBox* box) {
    format = box->textFormat();
    shown = box->text();
  });
  // The real QtDialogs is used here, not the harness's, so an actual QMessageBox reaches the
  // handler above.
  QtDialogs().ShowError(&f, message);
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_EQ(shown, message);
}

}  // namespace
}  // namespace tessitype
