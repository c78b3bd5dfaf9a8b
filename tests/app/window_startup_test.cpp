// Start-up, first show, close, the layout's controls and the language on the real widgets.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolButton>
#include <fstream>

#include "app/controls.h"
#include "app/image_view.h"
#include "app/language_dialog.h"
#include "app/widget_texts.h"
#include "banner/text_banner.h"
#include "base/error.h"
#include "base/profile_file.h"
#include "convert/converter.h"
#include "i18n/language_keys.h"
#include "render/banner_raster.h"
#include "window_test_support.h"

namespace tessitype {
namespace {

bool AllPixels(const RgbImage& picture, Rgb color) {
  for (const Rgb& p : picture.pixels())
    if (p != color) return false;
  return !picture.empty();
}

TEST(WindowStartup, WithoutSettingsFileDefaultsApplyAndTheLanguageDialogShowsOnce) {
  WindowHarness h;
  TForm1& f = h.Start();
  EXPECT_EQ(f.objectName(), "Form1");
  EXPECT_EQ(f.windowTitle(), "Tessitype 1.71");
  EXPECT_EQ(f.languageName, "English");
  EXPECT_TRUE(f.firstStart);
  EXPECT_EQ(f.CSpinEditCanvasWidth->value(), 100);
  EXPECT_EQ(f.CSpinEditCanvasHeight->value(), 100);
  EXPECT_EQ(f.CSpinEditCellWidth->value(), 10);
  EXPECT_EQ(f.CSpinEditCellHeight->value(), 16);
  EXPECT_EQ(f.StringGrid1->model()->columnCount(), 100);
  EXPECT_EQ(f.StringGrid1->model()->rowCount(), 100);
  EXPECT_EQ(f.EditChar->text(), "@");
  EXPECT_EQ(f.EditCharBG->text(), " ");
  EXPECT_EQ(f.cmbTextType->currentIndex(), 0);
  EXPECT_EQ(f.EditImageSize->text(), "60");
  EXPECT_EQ(f.imageSize, 60);
  EXPECT_EQ(f.EditSymbols->text().toStdString(), DefaultSymbolAlphabet);
  EXPECT_EQ(f.ComboBoxSet->currentText(), "#MHOKLwaso*,. ");
  EXPECT_EQ(f.curSymbol, "@");
  EXPECT_EQ(f.bgColor, 0xFFFFFFu);
  EXPECT_EQ(f.fontSize, 8);
  EXPECT_EQ(f.FontDialog1.family, "Courier New");
  EXPECT_EQ(f.FontDialog1.pointSize, 8);
  EXPECT_EQ(f.PageControl2->currentWidget(), f.TabSheetImage);
  EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheetColor);
  EXPECT_TRUE(f.MLangEnglish->isChecked());
  EXPECT_TRUE(AllPixels(f.ArtPicture(), kWhite));
  EXPECT_TRUE(f.artLines.empty());
  EXPECT_TRUE(f.PanelSize->text().isEmpty());
  EXPECT_TRUE(f.imageFileName.empty());
  EXPECT_EQ(f.OpenImageEnDialog1.initialDir.toStdString(), h.Dir() + "images");
  EXPECT_EQ(f.SaveDialog1.initialDir.toStdString(), h.Dir() + "saves");
  EXPECT_EQ(f.helpFileEn, h.Dir() + "Help - EN.chm");
  EXPECT_TRUE(f.drawMode);
  EXPECT_EQ(f.drawChar, "#");
  EXPECT_EQ(f.keyButtons.size(), 224u);
  EXPECT_TRUE(f.keyButtons[3]->isChecked());
  // The banner of "ASCII" in the art font, drawn once.
  BannerOptions banner;
  BannerRandom random;
  std::string expected;
  for (const std::string& line :
       BuildTextBanner(RasterizeBannerText("ASCII", f.FontDialog1), banner, random))
    expected += (expected.empty() ? "" : "\n") + line;
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(f.RichEditText->toPlainText().toStdString(), expected);
  EXPECT_TRUE(h.dialogs.modalShown.empty());

  h.Show();
  ASSERT_EQ(h.dialogs.modalShown.size(), 1u);
  EXPECT_EQ(h.dialogs.modalShown[0], "FormLanguage");
  EXPECT_FALSE(f.firstStart);
  // Closed by its close box with "English" selected: English applies.
  EXPECT_EQ(f.languageName, "English");
  f.hide();
  h.Show();
  EXPECT_EQ(h.dialogs.modalShown.size(), 1u);
}

TEST(WindowStartup, SettingsFileValuesReachTheControlsAndComeBackUnchangedAtClose) {
  WindowHarness h;
  h.WriteSettingsText(
      "[OPTIONS]\r\nlanguage=Russian\r\ncanvasWidth=0x20\r\ncanvasHeight=abc\r\ncellWidth=-3\r\n"
      "firstStart=0\r\nTextChar=abc\r\nTextCharBG= \r\ntextType=7\r\n");
  TForm1& f = h.Start(true);
  EXPECT_TRUE(h.dialogs.modalShown.empty());
  EXPECT_EQ(f.languageName, "Russian");
  EXPECT_TRUE(f.MLangRussian->isChecked());
  EXPECT_FALSE(f.MLangEnglish->isChecked());
  EXPECT_NE(f.ButtonOpenImage->text(), "Open");  // the Russian text
  EXPECT_EQ(f.canvasWidth, 32);
  EXPECT_EQ(f.CSpinEditCanvasWidth->value(), 32);
  EXPECT_EQ(f.canvasHeight, 100);
  EXPECT_EQ(f.cellWidth, -3);
  EXPECT_EQ(f.CSpinEditCellWidth->value(), -3);
  EXPECT_EQ(f.StringGrid1->model()->columnCount(), 32);
  EXPECT_EQ(f.EditChar->text(), "abc");  // shown in full: the limit holds for typing only
  // Showing "abc" redrew the banner, which took the empty background as a blank, before the
  // background box was filled.
  EXPECT_EQ(f.EditCharBG->text(), " ");
  EXPECT_EQ(f.cmbTextType->currentIndex(), -1);
  EXPECT_EQ(f.TextCharBG, " ");
  h.Close();
  const std::string text = h.ReadSettingsText();
  // Keys are replaced in place, in the spelling the file has.
  EXPECT_NE(text.find("language=Russian\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("canvasWidth=32\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("cellWidth=-3\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("TextChar=abc\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("textType=7\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("firstStart=0\r\n"), std::string::npos) << text;
}

TEST(WindowClose, AFirstRunThatKeepsTheDefaultsWritesTheSettingsFile) {
  WindowHarness h;
  h.Start(true);
  h.Close();
  EXPECT_EQ(h.ReadSettingsText(),
            "[Options]\r\nLanguage=English\r\ncanvasWidth=100\r\ncanvasHeight=100\r\n"
            "cellWidth=10\r\ncellHeight=16\r\nfirstStart=0\r\nTextChar=@\r\nTextCharBG= \r\n"
            "textType=0\r\n");
  EXPECT_EQ(h.form().FormLanguage, nullptr);
  EXPECT_EQ(h.form().FormAbout, nullptr);
  EXPECT_TRUE(h.dialogs.errors.empty());
}

TEST(WindowClose, AFailedSettingsWriteIsShownAndTheCloseGoesOn) {
  WindowHarness h;
  // A folder where the settings file should be: the file cannot be written.
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(h.SettingsPath())));
  TForm1& f = h.Start(true);
  h.Close();
  ASSERT_EQ(h.dialogs.errors.size(), 1u);
  EXPECT_EQ(h.dialogs.errors[0].toStdString(), "Unable to write to " + h.SettingsPath());
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.FormLanguage, nullptr);
}

TEST(WindowLanguage, TheDialogAppliesItsChoiceAndTheMenuSwitchesTheRealWidgets) {
  WindowHarness h;
  h.dialogs.modalScript = [](QDialog* dialog) {
    auto* language = static_cast<TFormLanguage*>(dialog);
    EXPECT_EQ(language->ComboBoxLang->currentText(), "English");
    EXPECT_EQ(language->windowTitle(), "Select Language");
    language->ComboBoxLang->setCurrentIndex(1);
    language->ButtonOk->click();
  };
  TForm1& f = h.Start(true);
  EXPECT_EQ(f.languageName, "Russian");
  EXPECT_TRUE(f.MLangRussian->isChecked());
  EXPECT_EQ(f.windowTitle(), "Tessitype 1.71");

  // Every key's target shows the Russian file's text.
  ProfileFile russian(h.Dir() + "language/Russian.ini");
  WidgetTextTargets targets(&f, f.FormAbout);
  for (const LanguageKey& key : LanguageKeys()) {
    const std::string expected = russian.readString("Interface", key.key, "(missing)");
    ASSERT_NE(expected, "(missing)") << key.key;
    EXPECT_EQ(targets.text(key).toStdString(), expected) << key.key;
  }

  // The fill-mode list keeps showing the mode in use.
  f.cmbTextType->setCurrentIndex(2);
  f.textType = 2;
  f.MLangEnglish->trigger();
  EXPECT_EQ(f.languageName, "English");
  EXPECT_EQ(f.ButtonOpenImage->text(), "Open");
  EXPECT_EQ(f.cmbTextType->currentIndex(), 2);
  EXPECT_EQ(f.cmbTextType->currentText(), "col step");
  EXPECT_EQ(f.RadioGroupCustom->ItemIndex(), 0);

  // No French file: the texts stay, only the check mark moves.
  QFile::remove(QString::fromStdString(h.Dir() + "language/French.ini"));
  f.MLangRussian->trigger();
  const QString russianOpen = f.ButtonOpenImage->text();
  f.MLangFrench->trigger();
  EXPECT_EQ(f.languageName, "French");
  EXPECT_EQ(f.ButtonOpenImage->text(), russianOpen);
  EXPECT_TRUE(f.MLangFrench->isChecked());
  EXPECT_FALSE(f.MLangRussian->isChecked());
}

// What a label or a tool tip puts on the screen, decided as Qt decides it: rich text is
// rendered, plain text shown as it is.
QString ShownText(const LanguageKey& key, QObject* target) {
  QString text;
  bool rich = false;
  if (key.kind == TextKind::Hint) {
    text = qobject_cast<QWidget*>(target)->toolTip();
    rich = Qt::mightBeRichText(text);
  } else if (auto* label = qobject_cast<QLabel*>(target)) {
    text = label->text();
    rich = label->textFormat() == Qt::RichText ||
           (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
  }
  return rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

TEST(WindowLanguage, MarkupInALanguageFileShowsLiterallyInLabelsToolTipsAndTheAboutBox) {
  WindowHarness h;
  const std::pair<const char*, const char*> values[] = {
      {"LabelBrightness->Caption", R"(<img src="pic.png">)"},
      {"LabelSet->Caption", "<b>x</b>"},
      {"ImageColorBG->Hint", R"(<img src="pic.png">  <b>x</b> &amp;)"},
      {"FormAbout->LabelAbout->Caption", "<b>x</b> &amp; <i>y</i>"},
      {"FormAbout->LabelAuthor->Caption", "&amp;"},
      {"FormAbout->LabelSite->Caption", R"(<a href="file:///etc/passwd">https://example.org/</a>)"},
  };
  {
    std::ofstream file(h.Dir() + "language/Markup.ini", std::ios::binary);
    file << "[Interface]\r\n";
    for (const auto& [key, value] : values) file << key << "=" << value << "\r\n";
  }
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\nLanguage=Markup\r\n");
  TForm1& f = h.Start(true);
  // The About box reads the file again before it shows, and its link refuses the markup.
  h.dialogs.modalScript = [](QDialog* dialog) {
    static_cast<TFormAbout*>(dialog)->LabelSiteMouseDown();
  };
  f.MAbout->trigger();
  EXPECT_TRUE(h.desktop.opened.empty());

  for (const auto& [name, value] : values) {
    const LanguageKey* key = FindLanguageKey(name);
    ASSERT_NE(key, nullptr) << name;
    QWidget* form = std::string(key->form) == "FormAbout" ? static_cast<QWidget*>(f.FormAbout) : &f;
    QObject* target = form->findChild<QObject*>(key->control);
    ASSERT_NE(target, nullptr) << name;
    EXPECT_EQ(ShownText(*key, target).toStdString(), value) << name;
  }
}

TEST(WindowLayout, EveryControlHasItsNameAndDesignText) {
  WindowHarness h;
  TForm1& f = h.Start();
  // The design texts are those of the English key table.
  WidgetTextTargets targets(&f, f.FormAbout);
  for (const LanguageKey& key : LanguageKeys())
    EXPECT_EQ(targets.text(key).toStdString(), key.englishText) << key.key;

  const char* names[] = {"MainMenu1",
                         "MFile",
                         "MPrint",
                         "N1",
                         "MExit",
                         "MSettings",
                         "MSetFont",
                         "MWallpaper",
                         "MLanguage",
                         "MLangEnglish",
                         "MLangRussian",
                         "MLangArabic",
                         "MLangFrench",
                         "MHelp",
                         "MContents",
                         "MAbout",
                         "PageControl2",
                         "TabSheetImage",
                         "TabSheetRTF",
                         "TabSheetText",
                         "TabSheetEditor",
                         "StatusBar1",
                         "PanelOptions",
                         "PanelPreview",
                         "ImageOrg",
                         "PanelSize",
                         "ButtonOpenImage",
                         "ButtonSave",
                         "PageControl1",
                         "TabSheetColor",
                         "TabSheetRotation",
                         "LabelBrightness",
                         "LabelContrast",
                         "LabelSaturation",
                         "TrackBarBrightness",
                         "TrackBarContrast",
                         "TrackBarSaturation",
                         "ButtonFlipH",
                         "ButtonRotate90",
                         "ButtonFlipV",
                         "Button180",
                         "ButtonRotateFree",
                         "ButtonRotate270",
                         "LabelSet",
                         "ComboBoxSet",
                         "GroupBoxOptions",
                         "LabelSymbol",
                         "EditSymbol",
                         "CheckBoxRandom",
                         "LabelBG",
                         "ImageColorBG",
                         "LabelFontSize",
                         "TrackBarSize",
                         "EditImageSize",
                         "PanelSymbols",
                         "CheckBoxCustom",
                         "RadioGroupCustom",
                         "EditSymbols",
                         "ImageASCII",
                         "RichEdit1",
                         "PanelTextTop",
                         "PanelText",
                         "LabelText",
                         "EditText",
                         "LabelChar",
                         "EditChar",
                         "LabelCharBG",
                         "EditCharBG",
                         "cmbTextType",
                         "ButtonSaveText",
                         "RichEditText",
                         "PanelEditorLeft",
                         "PanelKeyboard",
                         "SpeedButtonDraw",
                         "SpeedButtonErase",
                         "ButtonEditorClear",
                         "ButtonEditorLoad",
                         "ButtonEditorSave",
                         "GroupBoxCanvas",
                         "LabelCanvasWidth",
                         "LabelCanvasHeight",
                         "CSpinEditCanvasWidth",
                         "CSpinEditCanvasHeight",
                         "GroupBoxCell",
                         "LabelCellWidth",
                         "LabelCellHeight",
                         "CSpinEditCellWidth",
                         "CSpinEditCellHeight",
                         "GroupBoxPos",
                         "LabelPosColTitle",
                         "LabelPosRowTitle",
                         "LabelPosCol",
                         "LabelPosRow",
                         "StringGrid1",
                         "sbKey0",
                         "sbKey223"};
  for (const char* name : names) EXPECT_EQ(f.findChildren<QObject*>(name).size(), 1) << name;

  EXPECT_EQ(f.PageControl2->count(), 4);
  EXPECT_FALSE(f.PageControl2->isTabVisible(1));
  EXPECT_EQ(f.PageControl2->indexOf(f.TabSheetEditor), 3);
  EXPECT_EQ(f.MPrint->shortcut(), QKeySequence("Ctrl+P"));
  EXPECT_EQ(f.MExit->shortcut(), QKeySequence("Ctrl+Q"));
  EXPECT_EQ(f.MSetFont->shortcut(), QKeySequence("Ctrl+F"));
  EXPECT_EQ(f.MWallpaper->shortcut(), QKeySequence("Ctrl+D"));
  EXPECT_TRUE(f.N1->isSeparator());

  struct Range {
    QSlider* slider;
    int min, max, value;
  } ranges[] = {{f.TrackBarBrightness, -100, 512, 0},
                {f.TrackBarContrast, -100, 100, 0},
                {f.TrackBarSaturation, -100, 100, 0},
                {f.TrackBarSize, 10, 300, 60}};
  for (const Range& r : ranges) {
    EXPECT_EQ(r.slider->minimum(), r.min) << r.slider->objectName().toStdString();
    EXPECT_EQ(r.slider->maximum(), r.max);
    EXPECT_EQ(r.slider->value(), r.value);
  }
  ASSERT_EQ(f.ComboBoxSet->count(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(f.ComboBoxSet->itemText(i), kPresetSymbolSets[i]);
  EXPECT_TRUE(f.ComboBoxSet->isEditable());
  EXPECT_FALSE(f.cmbTextType->isEditable());
  EXPECT_FALSE(f.EditSymbol->isEnabled());
  EXPECT_FALSE(f.EditImageSize->isEnabled());
  EXPECT_FALSE(f.RadioGroupCustom->isEnabled());
  EXPECT_FALSE(f.EditSymbols->isEnabled());
  EXPECT_TRUE(f.CheckBoxRandom->isChecked());
  EXPECT_FALSE(f.CheckBoxCustom->isChecked());
  EXPECT_EQ(f.RadioGroupCustom->ItemIndex(), 0);
  EXPECT_TRUE(f.SpeedButtonDraw->isChecked());
  EXPECT_EQ(f.CSpinEditCanvasWidth->minimum(), INT_MIN);
  EXPECT_EQ(f.CSpinEditCanvasWidth->maximum(), INT_MAX);
  EXPECT_EQ(f.EditText->text(), "ASCII");
  EXPECT_EQ(f.RichEdit1->lineWrapMode(), QTextEdit::NoWrap);
  EXPECT_EQ(f.RichEditText->lineWrapMode(), QTextEdit::NoWrap);
  EXPECT_EQ(f.ImageColorBG->Color(), QColor(Qt::white));
  EXPECT_TRUE(f.acceptDrops());
  ASSERT_EQ(f.OpenImageEnDialog1.filters.size(), 22u);
  EXPECT_EQ(f.OpenImageEnDialog1.filters[1].description, "All Files (*.*)");
  EXPECT_EQ(f.OpenImageEnDialog1.filters[1].patterns, "*.*");
}

TEST(WindowPages, SwitchingPagesMovesTheFocusToThePageMainControl) {
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\nTextCharBG=\r\nTextChar=abc\r\n");
  TForm1& f = h.Start(true);
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  f.PageControl2->setCurrentWidget(f.TabSheetText);
  EXPECT_TRUE(f.EditText->hasFocus());
  // One character may be typed into a one-character box.
  f.EditCharBG->setFocus();
  f.EditCharBG->selectAll();
  QTest::keyClicks(f.EditCharBG, "xy");
  EXPECT_EQ(f.EditCharBG->text(), "x");
  // A longer text from the settings file cannot grow, but may shrink.
  f.EditChar->setFocus();
  f.EditChar->end(false);
  QTest::keyClicks(f.EditChar, "d");
  EXPECT_EQ(f.EditChar->text(), "abc");
  QTest::keyClick(f.EditChar, Qt::Key_Backspace);
  EXPECT_EQ(f.EditChar->text(), "ab");
  f.PageControl2->setCurrentWidget(f.TabSheetEditor);
  EXPECT_TRUE(f.StringGrid1->hasFocus());
}

TEST(WindowResize, ResizingLaysTheKeyboardOutAgain) {
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
  TForm1& f = h.Start(true);
  f.PageControl2->setCurrentWidget(f.TabSheetEditor);
  QCoreApplication::processEvents();
  const QPoint before = f.keyButtons[0]->pos();
  f.resize(f.width() + 200, f.height());
  QCoreApplication::processEvents();
  EXPECT_EQ(f.keyButtons[0]->pos().x(), before.x() + 100);
}

TEST(WindowApplication, AnExceptionEscapingAHandlerIsShownAndTheLoopGoesOn) {
  TestApp();
  std::vector<QString>& shown = TestErrors();
  shown.clear();
  QPushButton button;
  QObject::connect(&button, &QPushButton::clicked, [] { throw Error("Cannot read x.png"); });
  QTest::mouseClick(&button, Qt::LeftButton);
  QTest::mouseClick(&button, Qt::LeftButton);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "Cannot read x.png");
}

}  // namespace
}  // namespace tessitype
