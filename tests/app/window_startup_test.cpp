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
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolButton>
#include <QWheelEvent>
#include <fstream>
#include <map>
#include <stdexcept>

#include "app/controls.h"
#include "app/image_view.h"
#include "app/language_dialog.h"
#include "app/widget_texts.h"
#include "banner/text_banner.h"
#include "base/code_page.h"
#include "base/error.h"
#include "base/profile_file.h"
#include "convert/converter.h"
#include "i18n/language_keys.h"
#include "render/banner_raster.h"
#include "support/modal_guard.h"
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
  EXPECT_EQ(f.LanguageName(), "English");
  EXPECT_EQ(Find<QSpinBox>(f, "CSpinEditCanvasWidth")->value(), 100);
  EXPECT_EQ(Find<QSpinBox>(f, "CSpinEditCanvasHeight")->value(), 100);
  EXPECT_EQ(Find<QSpinBox>(f, "CSpinEditCellWidth")->value(), 10);
  EXPECT_EQ(Find<QSpinBox>(f, "CSpinEditCellHeight")->value(), 16);
  EXPECT_EQ(Find<CanvasGrid>(f, "StringGrid1")->model()->columnCount(), 100);
  EXPECT_EQ(Find<CanvasGrid>(f, "StringGrid1")->model()->rowCount(), 100);
  EXPECT_EQ(Find<LimitedEdit>(f, "EditChar")->text(), "@");
  EXPECT_EQ(Find<LimitedEdit>(f, "EditCharBG")->text(), " ");
  EXPECT_EQ(Find<QComboBox>(f, "cmbTextType")->currentIndex(), 0);
  EXPECT_EQ(Find<LimitedEdit>(f, "EditImageSize")->text(), "60");
  EXPECT_EQ(f.Image().ImageSize(), 60);
  EXPECT_EQ(Find<QLineEdit>(f, "EditSymbols")->text().toStdString(), DefaultSymbolAlphabet);
  EXPECT_EQ(Find<QComboBox>(f, "ComboBoxSet")->currentText(), "#MHOKLwaso*,. ");
  EXPECT_EQ(Find<LimitedEdit>(f, "EditSymbol")->text(), "@");
  EXPECT_EQ(f.Image().BackgroundColor(), 0xFFFFFFu);
  EXPECT_EQ(f.Image().FontSize(), 8);
  EXPECT_EQ(f.ArtFontSpec().family, "Courier New");
  EXPECT_EQ(f.ArtFontSpec().pointSize, 8);
  EXPECT_EQ(Find<QTabWidget>(f, "PageControl2")->currentWidget(),
            Find<QWidget>(f, "TabSheetImage"));
  EXPECT_EQ(Find<QTabWidget>(f, "PageControl1")->currentWidget(),
            Find<QWidget>(f, "TabSheetColor"));
  EXPECT_TRUE(Find<QAction>(f, "MLangEnglish")->isChecked());
  EXPECT_TRUE(AllPixels(f.Image().ArtPicture(), kWhite));
  EXPECT_TRUE(f.Image().ArtLines().empty());
  EXPECT_TRUE(Find<TextPanel>(f, "PanelSize")->text().isEmpty());
  EXPECT_TRUE(f.Image().ImageFileName().empty());
  EXPECT_TRUE(f.Editor().DrawMode());
  EXPECT_EQ(f.Editor().DrawChar(), "#");
  EXPECT_EQ(KeyButtons(f).size(), 224u);
  EXPECT_TRUE(KeyButtons(f)[3]->isChecked());
  // The banner of "ASCII" in the art font, drawn once.
  BannerOptions banner;
  BannerRandom random;
  std::string expected;
  for (const std::string& line :
       BuildTextBanner(RasterizeBannerText("ASCII", f.ArtFontSpec()), banner, random))
    expected += (expected.empty() ? "" : "\n") + line;
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(Find<QTextEdit>(f, "RichEditText")->toPlainText().toStdString(), expected);
  EXPECT_TRUE(h.dialogs.modalShown.empty());

  h.Show();
  ASSERT_EQ(h.dialogs.modalShown.size(), 1u);
  EXPECT_EQ(h.dialogs.modalShown[0], "FormLanguage");
  f.FormShow();  // once only
  EXPECT_EQ(h.dialogs.modalShown.size(), 1u);
  // Before any picture, the art picture is the background at the art view's size.
  const QSize view = Find<ImageView>(f, "ImageASCII")->viewport()->size();
  EXPECT_GT(view.width(), 400);
  const RgbImage blank = f.Image().ArtPicture();
  EXPECT_EQ(QSize(blank.width(), blank.height()), view);
  EXPECT_TRUE(AllPixels(blank, kWhite));
  // Closed by its close box with "English" selected: English applies.
  EXPECT_EQ(f.LanguageName(), "English");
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
  EXPECT_EQ(f.LanguageName(), "Russian");
  EXPECT_TRUE(Find<QAction>(f, "MLangRussian")->isChecked());
  EXPECT_FALSE(Find<QAction>(f, "MLangEnglish")->isChecked());
  EXPECT_NE(Find<QPushButton>(f, "ButtonOpenImage")->text(), "Open");  // the Russian text
  EXPECT_EQ(f.Editor().CanvasWidth(), 32);
  EXPECT_EQ(Find<QSpinBox>(f, "CSpinEditCanvasWidth")->value(), 32);
  EXPECT_EQ(f.Editor().CanvasHeight(), 100);
  EXPECT_EQ(f.Editor().CellWidth(), -3);
  EXPECT_EQ(Find<QSpinBox>(f, "CSpinEditCellWidth")->value(), -3);
  EXPECT_EQ(Find<CanvasGrid>(f, "StringGrid1")->model()->columnCount(), 32);
  EXPECT_EQ(Find<LimitedEdit>(f, "EditChar")->text(),
            "abc");  // shown in full: the limit holds for typing only
  // Showing "abc" redrew the banner, which took the empty background as a blank, before the
  // background box was filled.
  EXPECT_EQ(Find<LimitedEdit>(f, "EditCharBG")->text(), " ");
  EXPECT_EQ(Find<QComboBox>(f, "cmbTextType")->currentIndex(), -1);
  EXPECT_EQ(f.Text().BackgroundChar(), " ");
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

TEST(WindowStartup, StoredBytesTheCodePageLeavesUndefinedComeBackUnchangedAtClose) {
  std::string undefined;
  for (int b = 0x80; b <= 0xFF; ++b)
    if (CodePage::System().toUnicode(static_cast<unsigned char>(b)) == 0xFFFD)
      undefined += static_cast<char>(b);
  if (undefined.empty()) GTEST_SKIP() << "the code page defines every byte";
  const std::string fill = undefined.substr(0, 1);
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\nTextChar=" + fill +
                      "\r\nTextCharBG=" + undefined + "\r\n");
  {
    TForm1& f = h.Start(true);
    EXPECT_EQ(f.Text().FillChar(), fill);
    EXPECT_EQ(f.Text().BackgroundChar(), undefined);
    h.Close();
  }
  std::string text = h.ReadSettingsText();
  EXPECT_NE(text.find("TextChar=" + fill + "\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("TextCharBG=" + undefined + "\r\n"), std::string::npos) << text;

  // The user's edit takes the characters it changes; the rest keep their bytes.
  TForm1& f = h.Start(true);
  auto* background = Find<LimitedEdit>(f, "EditCharBG");
  background->setFocus();
  background->home(false);
  QTest::keyClick(background, Qt::Key_Delete);
  EXPECT_EQ(f.Text().BackgroundChar(), undefined.substr(1));
  h.Close();
  text = h.ReadSettingsText();
  EXPECT_NE(text.find("TextCharBG=" + undefined.substr(1) + "\r\n"), std::string::npos) << text;
}

TEST(WindowStartup, AStoredRandomModeLeavesTheWholeSequenceToTheFirstBannerShown) {
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\ntextType=3\r\n");
  TForm1& f = h.Start();
  BannerOptions banner;
  banner.mode = kBannerRandom;
  BannerRandom random;
  std::string expected;
  for (const std::string& line :
       BuildTextBanner(RasterizeBannerText("ASCII", f.ArtFontSpec()), banner, random))
    expected += (expected.empty() ? "" : "\n") + line;
  EXPECT_EQ(Find<QTextEdit>(f, "RichEditText")->toPlainText().toStdString(), expected);
  EXPECT_EQ(f.Text().Random().state(), random.state());
  EXPECT_EQ(Find<QComboBox>(f, "cmbTextType")->currentIndex(), kBannerRandom);
}

TEST(WindowClose, AFirstRunThatKeepsTheDefaultsWritesTheSettingsFile) {
  WindowHarness h;
  h.Start(true);
  h.Close();
  EXPECT_EQ(h.ReadSettingsText(),
            "[Options]\r\nLanguage=English\r\ncanvasWidth=100\r\ncanvasHeight=100\r\n"
            "cellWidth=10\r\ncellHeight=16\r\nfirstStart=0\r\nTextChar=@\r\nTextCharBG= \r\n"
            "textType=0\r\nartStyle=text\r\npreviewZoom=100\r\nartZoom=100\r\n"
            "ansiColors=truecolor\r\n");
  EXPECT_EQ(h.form().LanguageDialog(), nullptr);
  EXPECT_EQ(h.form().AboutBox(), nullptr);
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
  EXPECT_EQ(f.LanguageDialog(), nullptr);
}

// A settings file past 1 MiB is damaged: the defaults apply (a first start), and at close the
// settings are not saved over it; the message says why.
TEST(WindowClose, ASettingsFileLargerThan1MiBIsNotWrittenOverAndTheMessageSaysWhy) {
  WindowHarness h;
  const std::string bytes =
      "[Options]\r\nfirstStart=0\r\nLanguage=French\r\n" + std::string(20u << 20, '\n');
  h.WriteSettingsText(bytes);
  h.Start(true);
  EXPECT_EQ(h.dialogs.modalShown.size(), 1u);  // the language dialog of a first start
  h.Close();
  ASSERT_EQ(h.dialogs.errors.size(), 1u);
  EXPECT_TRUE(h.dialogs.errors[0].startsWith(
      QString::fromStdString("Unable to write to \"" + h.SettingsPath() + "\": ")));
  EXPECT_TRUE(h.dialogs.errors[0].contains("taken for damaged"));
  EXPECT_TRUE(h.ReadSettingsText() == bytes);
}

// A key's caption as its target shows it: a Language menu item adds its language's own name.
std::string WithOwnName(const LanguageKey& key, const std::string& caption) {
  for (size_t i = 0; i < LanguageMenuItems().size(); ++i)
    if (key.key == std::string(LanguageMenuItems()[i].menuItem) + "->Caption")
      return LanguageMenuText(i, caption);
  return caption;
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
  EXPECT_EQ(f.LanguageName(), "Russian");
  EXPECT_TRUE(Find<QAction>(f, "MLangRussian")->isChecked());
  EXPECT_EQ(f.windowTitle(), "Tessitype 1.71");

  // Every key's target shows the Russian file's text (a Language menu item with its
  // language's own name).
  ProfileFile russian(h.Dir() + "language/Russian.ini");
  WidgetTextTargets targets(&f, f.AboutBox());
  for (const LanguageKey& key : LanguageKeys()) {
    const std::string expected = russian.readString("Interface", key.key, "(missing)");
    ASSERT_NE(expected, "(missing)") << key.key;
    EXPECT_EQ(targets.text(key).toStdString(), WithOwnName(key, expected)) << key.key;
  }

  // The fill-mode list keeps showing the mode in use.
  Find<QComboBox>(f, "cmbTextType")->setCurrentIndex(2);
  Find<QAction>(f, "MLangEnglish")->trigger();
  EXPECT_EQ(f.LanguageName(), "English");
  EXPECT_EQ(Find<QPushButton>(f, "ButtonOpenImage")->text(), "Open");
  EXPECT_EQ(Find<QComboBox>(f, "cmbTextType")->currentIndex(), 2);
  EXPECT_EQ(Find<QComboBox>(f, "cmbTextType")->currentText(), "col step");
  EXPECT_EQ(Find<RadioGroup>(f, "RadioGroupCustom")->ItemIndex(), 0);

  // No French file: the texts stay, only the check mark moves.
  QFile::remove(QString::fromStdString(h.Dir() + "language/French.ini"));
  Find<QAction>(f, "MLangRussian")->trigger();
  const QString russianOpen = Find<QPushButton>(f, "ButtonOpenImage")->text();
  Find<QAction>(f, "MLangFrench")->trigger();
  EXPECT_EQ(f.LanguageName(), "French");
  EXPECT_EQ(Find<QPushButton>(f, "ButtonOpenImage")->text(), russianOpen);
  EXPECT_TRUE(Find<QAction>(f, "MLangFrench")->isChecked());
  EXPECT_FALSE(Find<QAction>(f, "MLangRussian")->isChecked());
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
  Find<QAction>(f, "MAbout")->trigger();
  EXPECT_TRUE(h.desktop.opened.empty());

  for (const auto& [name, value] : values) {
    const LanguageKey* key = FindLanguageKey(name);
    ASSERT_NE(key, nullptr) << name;
    QWidget* form =
        std::string(key->form) == "FormAbout" ? static_cast<QWidget*>(f.AboutBox()) : &f;
    QObject* target = form->findChild<QObject*>(key->control);
    ASSERT_NE(target, nullptr) << name;
    EXPECT_EQ(ShownText(*key, target).toStdString(), value) << name;
  }
}

TEST(WindowLayout, EveryControlHasItsNameAndDesignText) {
  WindowHarness h;
  TForm1& f = h.Start();
  // The design texts are those of the English key table.
  WidgetTextTargets targets(&f, f.AboutBox());
  for (const LanguageKey& key : LanguageKeys())
    EXPECT_EQ(targets.text(key).toStdString(), WithOwnName(key, key.englishText)) << key.key;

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

  EXPECT_EQ(Find<QTabWidget>(f, "PageControl2")->count(), 4);
  EXPECT_FALSE(Find<QTabWidget>(f, "PageControl2")->isTabVisible(1));
  EXPECT_EQ(Find<QTabWidget>(f, "PageControl2")->indexOf(Find<QWidget>(f, "TabSheetEditor")), 3);
  EXPECT_EQ(Find<QAction>(f, "MPrint")->shortcut(), QKeySequence("Ctrl+P"));
  EXPECT_EQ(Find<QAction>(f, "MExit")->shortcut(), QKeySequence("Ctrl+Q"));
  EXPECT_EQ(Find<QAction>(f, "MSetFont")->shortcut(), QKeySequence("Ctrl+F"));
  EXPECT_EQ(Find<QAction>(f, "MWallpaper")->shortcut(), QKeySequence("Ctrl+D"));
  EXPECT_TRUE(Find<QAction>(f, "N1")->isSeparator());

  struct Range {
    QSlider* slider;
    int min, max, value;
  } ranges[] = {{Find<QSlider>(f, "TrackBarBrightness"), -100, 512, 0},
                {Find<QSlider>(f, "TrackBarContrast"), -100, 100, 0},
                {Find<QSlider>(f, "TrackBarSaturation"), -100, 100, 0},
                {Find<QSlider>(f, "TrackBarSize"), 10, 300, 60}};
  for (const Range& r : ranges) {
    EXPECT_EQ(r.slider->minimum(), r.min) << r.slider->objectName().toStdString();
    EXPECT_EQ(r.slider->maximum(), r.max);
    EXPECT_EQ(r.slider->value(), r.value);
  }
  ASSERT_EQ(Find<QComboBox>(f, "ComboBoxSet")->count(), 5);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Find<QComboBox>(f, "ComboBoxSet")->itemText(i), kPresetSymbolSets[i]);
  EXPECT_TRUE(Find<QComboBox>(f, "ComboBoxSet")->isEditable());
  EXPECT_FALSE(Find<QComboBox>(f, "cmbTextType")->isEditable());
  EXPECT_FALSE(Find<LimitedEdit>(f, "EditSymbol")->isEnabled());
  EXPECT_TRUE(Find<LimitedEdit>(f, "EditImageSize")->isEnabled());  // the width may be typed
  EXPECT_FALSE(Find<RadioGroup>(f, "RadioGroupCustom")->isEnabled());
  EXPECT_FALSE(Find<QLineEdit>(f, "EditSymbols")->isEnabled());
  EXPECT_TRUE(Find<QCheckBox>(f, "CheckBoxRandom")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>(f, "CheckBoxCustom")->isChecked());
  EXPECT_EQ(Find<RadioGroup>(f, "RadioGroupCustom")->ItemIndex(), 0);
  EXPECT_TRUE(Find<QToolButton>(f, "SpeedButtonDraw")->isChecked());
  EXPECT_EQ(Find<QSpinBox>(f, "CSpinEditCanvasWidth")->minimum(), INT_MIN);
  EXPECT_EQ(Find<QSpinBox>(f, "CSpinEditCanvasWidth")->maximum(), INT_MAX);
  EXPECT_EQ(Find<QLineEdit>(f, "EditText")->text(), "ASCII");
  EXPECT_EQ(Find<QTextEdit>(f, "RichEdit1")->lineWrapMode(), QTextEdit::NoWrap);
  EXPECT_EQ(Find<QTextEdit>(f, "RichEditText")->lineWrapMode(), QTextEdit::NoWrap);
  EXPECT_EQ(Find<ColorSwatch>(f, "ImageColorBG")->Color(), QColor(Qt::white));
  EXPECT_TRUE(f.acceptDrops());
  // The open and save dialogs start in the folders beside the program.
  Find<QPushButton>(f, "ButtonOpenImage")->click();
  Find<QPushButton>(f, "ButtonSave")->click();
  ASSERT_EQ(h.dialogs.openRequests.size(), 1u);
  ASSERT_EQ(h.dialogs.saveRequests.size(), 1u);
  const FileDialogSettings& open = h.dialogs.openRequests[0];
  EXPECT_EQ(open.initialDir.toStdString(), h.Dir() + "images");
  EXPECT_EQ(h.dialogs.saveRequests[0].initialDir.toStdString(), h.Dir() + "saves");
  ASSERT_EQ(open.filters.size(), 22u);
  EXPECT_EQ(open.filters[1].description, "All Files (*.*)");
  EXPECT_EQ(open.filters[1].patterns, "*.*");
}

TEST(WindowPages, SwitchingPagesMovesTheFocusToThePageMainControl) {
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\nTextCharBG=\r\nTextChar=abc\r\n");
  TForm1& f = h.Start(true);
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  Find<QTabWidget>(f, "PageControl2")->setCurrentWidget(Find<QWidget>(f, "TabSheetText"));
  EXPECT_TRUE(Find<QLineEdit>(f, "EditText")->hasFocus());
  // One character may be typed into a one-character box.
  Find<LimitedEdit>(f, "EditCharBG")->setFocus();
  Find<LimitedEdit>(f, "EditCharBG")->selectAll();
  QTest::keyClicks(Find<LimitedEdit>(f, "EditCharBG"), "xy");
  EXPECT_EQ(Find<LimitedEdit>(f, "EditCharBG")->text(), "x");
  // A longer text from the settings file cannot grow, but may shrink.
  Find<LimitedEdit>(f, "EditChar")->setFocus();
  Find<LimitedEdit>(f, "EditChar")->end(false);
  QTest::keyClicks(Find<LimitedEdit>(f, "EditChar"), "d");
  EXPECT_EQ(Find<LimitedEdit>(f, "EditChar")->text(), "abc");
  QTest::keyClick(Find<LimitedEdit>(f, "EditChar"), Qt::Key_Backspace);
  EXPECT_EQ(Find<LimitedEdit>(f, "EditChar")->text(), "ab");
  Find<QTabWidget>(f, "PageControl2")->setCurrentWidget(Find<QWidget>(f, "TabSheetEditor"));
  EXPECT_TRUE(Find<CanvasGrid>(f, "StringGrid1")->hasFocus());
}

TEST(WindowPages, TheHiddenPageIsReachedNeitherByKeysNorByTheWheel) {
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
  TForm1& f = h.Start(true);
  auto* pages = Find<QTabWidget>(f, "PageControl2");
  QTabBar* bar = pages->tabBar();
  auto wheel = [bar](int delta) {
    QWheelEvent event(QPointF(bar->tabRect(0).center()), bar->mapToGlobal(bar->tabRect(0).center()),
                      QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(bar, &event);
  };
  QTest::keyClick(pages, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(pages->currentWidget(), Find<QWidget>(f, "TabSheetText"));
  QTest::keyClick(pages, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(pages->currentWidget(), Find<QWidget>(f, "TabSheetImage"));
  for (int delta : {-120, 120, -120, -120, 120, 120}) {
    wheel(delta);
    EXPECT_NE(pages->currentWidget(), Find<QWidget>(f, "TabSheetRTF"));
  }
}

TEST(WindowTitles, SecondaryWindowsAndMessagesCarryTheirOwnCaptionsOnly) {
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
  TForm1& f = h.Start(true);
  // A display name would be appended to every window's title by the platform.
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
  EXPECT_EQ(f.LanguageDialog()->windowTitle(), "Select Language");
  EXPECT_EQ(f.AboutBox()->windowTitle(), "About Program");
  QString title;
  test::OnNextModal<QMessageBox>([&](QMessageBox* box) { title = box->windowTitle(); });
  ShowErrorBox(&f, "Cannot read x.png");
  EXPECT_EQ(title, "Tessitype 1.71");
}

TEST(WindowResize, ResizingLaysTheKeyboardOutAgain) {
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
  TForm1& f = h.Start(true);
  Find<QTabWidget>(f, "PageControl2")->setCurrentWidget(Find<QWidget>(f, "TabSheetEditor"));
  QCoreApplication::processEvents();
  const QPoint before = KeyButtons(f)[0]->pos();
  f.resize(f.width() + 200, f.height());
  QCoreApplication::processEvents();
  EXPECT_EQ(KeyButtons(f)[0]->pos().x(), before.x() + 100);
}

TEST(WindowResize, AtItsStartSizeEveryPageFitsWithoutScrollingInEveryLanguage) {
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
  TForm1& f = h.Start(true);
  for (const char* language : {"English", "Russian", "French", "Arabic"}) {
    f.SetLanguage(language);
    for (const char* page : {"TabSheetImage", "TabSheetText", "TabSheetEditor"}) {
      Find<QTabWidget>(f, "PageControl2")->setCurrentWidget(Find<QWidget>(f, page));
      QCoreApplication::processEvents();
      auto* area = Find<QWidget>(f, page)->findChild<QScrollArea*>();
      ASSERT_NE(area, nullptr);
      EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << language << " " << page;
      EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << language << " " << page;
    }
  }
}

TEST(WindowResize, TheWindowCanBeMadeSmallerThanItStartsAndNothingOverlaps) {
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
  TForm1& f = h.Start(true);
  f.resize(320, 200);
  QCoreApplication::processEvents();
  EXPECT_EQ(f.size(), QSize(320, 200));
  for (const char* page : {"TabSheetImage", "TabSheetText", "TabSheetEditor"}) {
    Find<QTabWidget>(f, "PageControl2")->setCurrentWidget(Find<QWidget>(f, page));
    QCoreApplication::processEvents();
    for (QWidget* w : Find<QWidget>(f, page)->findChildren<QWidget*>()) {
      if (w->objectName().isEmpty() || !w->isVisible()) continue;
      for (QObject* other : w->parent()->children()) {
        auto* sibling = qobject_cast<QWidget*>(other);
        if (sibling == nullptr || sibling == w || sibling->objectName().isEmpty() ||
            !sibling->isVisible())
          continue;
        EXPECT_FALSE(w->geometry().intersects(sibling->geometry()))
            << w->objectName().toStdString() << " overlaps " << sibling->objectName().toStdString();
      }
    }
  }
}

TEST(WindowHandlers, TheTableRunsAHandlerByItsControlAndSignalNamesAndRefusesOthers) {
  WindowHarness h;
  TForm1& f = h.Start();
  f.Handle("SpeedButtonErase");
  EXPECT_FALSE(f.Editor().DrawMode());
  f.Handle("SpeedButtonDraw", "clicked");
  EXPECT_TRUE(f.Editor().DrawMode());
  // Two handled signals need the signal named; a cell or a key cannot be made up.
  for (const char* name : {"ImageColorBG", "StringGrid1", "keyGroup", "NoSuchControl"})
    EXPECT_THROW(f.Handle(name), std::logic_error) << name;
  EXPECT_THROW(f.Handle("SpeedButtonDraw", "pressed"), std::logic_error);
}

// A window smaller than a page's controls scrolls the page: no control is cut off by the
// panel it sits on, so each one can be scrolled to whole.
TEST(WindowResize, ASmallWindowScrollsEveryPageToControlsItCannotShow) {
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
  TForm1& f = h.Start(true);
  for (const QSize size : {QSize(600, 500), QSize(320, 200)}) {
    f.resize(size);
    for (const char* page : {"TabSheetImage", "TabSheetText", "TabSheetEditor"}) {
      SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()) + " " + page);
      Find<QTabWidget>(f, "PageControl2")->setCurrentWidget(Find<QWidget>(f, page));
      QCoreApplication::processEvents();
      auto* area = Find<QWidget>(f, page)->findChild<QScrollArea*>();
      ASSERT_NE(area, nullptr);
      EXPECT_TRUE(area->verticalScrollBar()->isVisible() ||
                  area->horizontalScrollBar()->isVisible());
      for (QWidget* w : area->widget()->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || !w->isVisible()) continue;
        EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry()))
            << w->objectName().toStdString() << " is cut off by "
            << w->parentWidget()->objectName().toStdString();
      }
    }
  }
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

// Files named on the command line, as a file manager's Open With passes them: taken once Qt has
// its options out, addresses made paths, relative names made absolute.
TEST(WindowStartup, TheCommandLinesFilesAreItsWordsThatAreNoOptions) {
  const QString here = QDir::currentPath();
  QStringList ignored;
  const QStringList files = StartFiles(
      {"pic.png", "-x", "file:///tmp/a%20b.png", "/abs/c.jpg", "--", "-dash.png", "--", "x:y.png"},
      &ignored);
  EXPECT_EQ(files, (QStringList{here + "/pic.png", "/tmp/a b.png", "/abs/c.jpg",
                                here + "/-dash.png", here + "/--", here + "/x:y.png"}));
  EXPECT_EQ(ignored, QStringList{"-x"});
  EXPECT_TRUE(StartFiles({}).isEmpty());
}

// The first file given opens after the first start's language dialog, as a drop of the files
// would; one that cannot be read gives the drop's message, and the window goes on.
TEST(WindowStartup, TheFirstFileGivenOpensAfterTheLanguageDialogAsADropDoes) {
  for (const bool readable : {true, false}) {
    SCOPED_TRACE(readable);
    WindowHarness h;
    const QString first = readable ? h.WritePicture("first.png", TestPicture(100, 50))
                                   : QString::fromStdString(h.Dir() + "missing.png");
    const QString second = h.WritePicture("second.png", TestPicture(30, 30));
    TForm1& f = h.Start();
    f.OpenAtStart({first, second});
    bool openBeforeDialog = true;
    h.dialogs.modalScript = [&](QDialog*) {
      openBeforeDialog = !f.Image().ImageFileName().empty();
    };
    h.Show();
    EXPECT_EQ(h.dialogs.modalShown, std::vector<QString>{"FormLanguage"});
    EXPECT_FALSE(openBeforeDialog);
    if (readable) {
      EXPECT_EQ(f.Image().ImageFileName(), "first.png");
      EXPECT_EQ(Find<TextPanel>(f, "PanelSize")->text(), "100x50");
      EXPECT_EQ(f.Image().ArtLines().size(), 50u);
      EXPECT_TRUE(TestErrors().empty());
    } else {
      EXPECT_TRUE(f.Image().ImageFileName().empty());
      ASSERT_EQ(TestErrors().size(), 1u);
      EXPECT_TRUE(TestErrors()[0].contains("missing.png")) << TestErrors()[0].toStdString();
    }
    EXPECT_TRUE(f.isVisible());
    // Once: showing the window again opens nothing more.
    TestErrors().clear();
    f.FormShow();
    EXPECT_TRUE(TestErrors().empty());
  }
}

}  // namespace
}  // namespace tessitype
