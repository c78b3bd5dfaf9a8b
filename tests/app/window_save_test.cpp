// Saving the art (the seven types, the proposed names, the type change, the title) and the
// Text page (its focus rule, its modes and its rich text file).

#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

#include "app/controls.h"
#include "app/image_view.h"
#include "banner/text_banner.h"
#include "base/code_page.h"
#include "convert/converter.h"
#include "export/html_writer.h"
#include "export/plain_text_writer.h"
#include "export/rtf_writer.h"
#include "pictures/picture_file.h"
#include "render/banner_raster.h"
#include "render/qt_font.h"
#include "support/modal_guard.h"
#include "support/process_runner.h"
#include "support/rtf_reader.h"
#include "export/save_types.h"
#include "window_test_support.h"

namespace tessitype {
namespace {

const char kFooter[] =
    "\r\n\r\nCreated with Tessitype 1.71\r\nhttps://tessitype.example.org/\r\n\r\n";

FileChoice Chosen(const std::string& path, int type = 0) {
  return FileChoice{QString::fromStdString(path), type};
}

using test::RtfParagraphs;

class WindowSave : public ::testing::Test {
 protected:
  void SetUp() override {
    h.WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
    h.Start(true);
    saves = h.MakeFolder("saves");
  }
  TForm1& f() { return h.form(); }

  void Open(const std::string& name, int width = 24, int height = 18) {
    h.dialogs.openAnswers.push_back(h.WritePicture(name, TestPicture(width, height)));
    Find<QPushButton>(f(), "ButtonOpenImage")->click();
  }
  // Clicks Save with the given answer; returns what the dialog was asked to show.
  FileDialogSettings Save(std::optional<FileChoice> answer) {
    h.dialogs.saveAnswers.push_back(std::move(answer));
    Find<QPushButton>(f(), "ButtonSave")->click();
    return h.dialogs.saveRequests.back();
  }

  WindowHarness h;
  std::string saves;
};

TEST_F(WindowSave, TheDialogProposesThePictureNameWithTheLastTypesExtension) {
  FileDialogSettings asked = Save(std::nullopt);
  EXPECT_EQ(asked.initialDir.toStdString(), h.Dir() + "saves");
  EXPECT_EQ(asked.fileName, ".htm");  // nothing opened yet
  EXPECT_EQ(asked.filterIndex, 1);
  ASSERT_EQ(asked.filters.size(), static_cast<size_t>(kSaveTypeCount));
  EXPECT_EQ(asked.filters[6].description, "PNG Image (*.png)");
  EXPECT_EQ(asked.filters[6].patterns, "*.png");
  EXPECT_EQ(asked.filters[10].description, "SVG Picture (*.svg)");

  Open("photo.jpg");
  EXPECT_EQ(Save(std::nullopt).fileName, "photo.htm");
  Save(Chosen(saves + "photo.png", 7));
  EXPECT_EQ(Save(std::nullopt).fileName, "photo.png");  // the type chosen last time
  // A dropped picture's name wins over the one opened before.
  f().Image().DropFiles({h.WritePicture("dropped.pic.bmp", TestPicture(12, 12))});
  asked = Save(std::nullopt);
  EXPECT_EQ(asked.fileName, "dropped.pic.png");
  EXPECT_EQ(asked.filterIndex, 7);
}

TEST_F(WindowSave, ATypeChangeRewritesTheNameBoxExtension) {
  h.dialogs.typeChanges = {{2, "my.photo.htm"}, {2, "art"}, {2, ""}, {7, "a.b/c"}, {4, "x.txt"}};
  Save(std::nullopt);
  EXPECT_EQ(h.dialogs.typeChangeReplies,
            (std::vector<QString>{"my.photo.txt", "art.txt", ".txt", "a.b/c.png", "x.bmp"}));
}

TEST_F(WindowSave, HtmlAndTextFilesHoldTheArtTheTitleAndTheFooter) {
  Open("photo.png");
  ASSERT_FALSE(f().Image().ArtLines().empty());
  Save(Chosen(saves + "my.art.htm", 1));
  EXPECT_EQ(f().Image().ArtTitle(), "my");
  HtmlPageTexts texts;
  texts.title = "my";
  texts.address = "https://tessitype.example.org/";
  texts.codePage = CodePage::System().number();
  const std::string html = FileBytes(saves + "my.art.htm");
  EXPECT_EQ(html, BuildHtml(f().Image().WorkingImage().picture(), f().Image().ArtLines(), texts));
  EXPECT_NE(html.find("<TITLE>ASCII Art - my</TITLE>"), std::string::npos);

  // No extension: HTML all the same, with an empty title.
  Save(Chosen(saves + "art", 1));
  EXPECT_EQ(f().Image().ArtTitle(), "");
  EXPECT_NE(FileBytes(saves + "art").find("<TITLE>ASCII Art - </TITLE>"), std::string::npos);

  Save(Chosen(saves + "art.txt", 2));
  // The status bar confirms the save with the file's full name.
  EXPECT_EQ(Find<QStatusBar>(f(), "StatusBar1")->currentMessage(),
            QString::fromStdString("Saved as \"" + saves + "art.txt\"."));
  const std::string text = FileBytes(saves + "art.txt");
  std::string expected;
  for (const std::string& line : f().Image().ArtLines()) expected += line + "\r\n";
  EXPECT_EQ(text, expected + kFooter);
}

TEST_F(WindowSave, TheTextFooterNamesTheAboutBoxLinkAsALanguageFileGivesIt) {
  Open("photo.png", 10, 2);
  ASSERT_EQ(f().Image().ArtLines().size(), 2u);
  f().AboutBox()->LabelSite->setText("https://example.net/tessitype");
  Save(Chosen(saves + "two.txt", 2));
  const std::string text = FileBytes(saves + "two.txt");
  EXPECT_EQ(text, f().Image().ArtLines()[0] + "\r\n" + f().Image().ArtLines()[1] +
                      "\r\n\r\n\r\nCreated with Tessitype 1.71\r\nhttps://example.net/tessitype"
                      "\r\n\r\n");
  // Seven lines, each ended by CR LF.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7);
}

TEST_F(WindowSave, TheRichTextFileReadsBackAsTheArtLinesInTheArtFont) {
  Open("photo.png");
  Save(Chosen(saves + "art.rtf", 3));
  const std::string rtf = FileBytes(saves + "art.rtf");
  EXPECT_EQ(RtfParagraphs(rtf), f().Image().ArtLines());
  EXPECT_NE(rtf.find("Courier New;"), std::string::npos);
  EXPECT_NE(rtf.find("\\fs16 "), std::string::npos);  // 8 points
  EXPECT_EQ(rtf.find("\\colortbl"), std::string::npos);
  EXPECT_EQ(Find<QTextEdit>(f(), "RichEdit1")->toPlainText().split('\n').size(),
            static_cast<qsizetype>(f().Image().ArtLines().size()));
  EXPECT_EQ(test::RtfControlWord(rtf, "paperw"), 11906);  // A4 holds 48 characters
  EXPECT_FALSE(test::RtfControlWord(rtf, "landscape"));

  // 300 characters of Courier New (0.6 em) at 8 points turn and widen the page.
  Find<QSlider>(f(), "TrackBarSize")->setValue(150);
  Save(Chosen(saves + "wide.rtf", 3));
  const std::string wide = FileBytes(saves + "wide.rtf");
  EXPECT_EQ(RtfParagraphs(wide), f().Image().ArtLines());
  EXPECT_EQ(test::RtfControlWord(wide, "landscape"), 1);
  EXPECT_GE(test::RtfControlWord(wide, "paperw").value_or(0) -
                test::RtfControlWord(wide, "margl").value_or(0) -
                test::RtfControlWord(wide, "margr").value_or(0),
            300 * 96);
}

// Each row one line in a word processor: past the widest page the RTF's font is set smaller,
// and the status bar says so.
TEST_F(WindowSave, ArtRtfTooWideForThePageIsSetSmallerAndSaysSo) {
  Open("photo.png");
  Find<QSlider>(f(), "TrackBarSize")->setValue(300);  // 600 characters of 0.6 em
  ASSERT_EQ(f().Image().ArtLines()[0].size(), 600u);
  Save(Chosen(saves + "wide.rtf", 3));
  const std::string rtf = FileBytes(saves + "wide.rtf");
  EXPECT_EQ(test::RtfControlWord(rtf, "fs"), 8);  // 4 points: 601 × 48 twips + margins
  EXPECT_LE(601 * 48 + 2 * 720, test::RtfControlWord(rtf, "paperw").value_or(0));
  EXPECT_EQ(Find<QStatusBar>(f(), "StatusBar1")->currentMessage(),
            QString::fromStdString("Saved as \"" + saves +
                                   "wide.rtf\". Saved at 4 points instead "
                                   "of 8, so that every line fits the widest page."));
  EXPECT_EQ(RtfParagraphs(rtf), f().Image().ArtLines());

  Find<QStatusBar>(f(), "StatusBar1")->clearMessage();
  Find<QSlider>(f(), "TrackBarSize")->setValue(100);  // fits at 8 points: nothing to say
  Save(Chosen(saves + "narrow.rtf", 3));
  EXPECT_EQ(test::RtfControlWord(FileBytes(saves + "narrow.rtf"), "fs"), 16);
  EXPECT_EQ(Find<QStatusBar>(f(), "StatusBar1")->currentMessage(),
            QString::fromStdString("Saved as \"" + saves + "narrow.rtf\"."));
}

// The Fill and Blocks styles save their text and box colours: HTML with a box per cell (a UTF-8
// page of half blocks for Blocks), RTF with shading (U+2580 a cell for Blocks).
TEST_F(WindowSave, FillAndBlockArtKeepTheirColoursInHtmlAndRtf) {
  Open("photo.png", 24, 18);
  const RgbImage& working = f().Image().WorkingImage().picture();
  for (const ArtStyle style : {ArtStyle::kFill, ArtStyle::kBlocks}) {
    const char* box = style == ArtStyle::kBlocks ? "blocks" : "fill";
    ChooseStyle(f(), style);
    ConvertOptions options;
    const bool blocks = style == ArtStyle::kBlocks;
    options.style = style;
    const ConvertResult art = ConvertImage(working, options);
    ASSERT_EQ(f().Image().ArtLines(), art.artLines) << box;

    Save(Chosen(saves + "styled.htm", 1));
    HtmlPageTexts texts;
    texts.title = "styled";
    texts.address = "https://tessitype.example.org/";
    texts.codePage = CodePage::System().number();
    HtmlCellBoxes boxes;
    boxes.colors = &art.background;
    boxes.blocks = blocks;
    EXPECT_EQ(FileBytes(saves + "styled.htm"),
              BuildHtml(art.foreground, art.artLines, texts, &boxes))
        << box;

    Save(Chosen(saves + "styled.rtf", 3));
    const std::string rtf = FileBytes(saves + "styled.rtf");
    EXPECT_NE(rtf.find("\\chcbpat"), std::string::npos) << box;
    size_t halfBlocks = 0;
    for (size_t at = rtf.find("\\u9600?"); at != std::string::npos;
         at = rtf.find("\\u9600?", at + 1))
      ++halfBlocks;
    EXPECT_EQ(halfBlocks, blocks ? 24u * 9u : 0u) << box;
    if (!blocks) {
      EXPECT_EQ(RtfParagraphs(rtf), art.artLines);
    }
  }
}

TEST_F(WindowSave, RasterTypesWriteTheArtPictureInTheFormatTheNameOrTypeSays) {
  Open("photo.png");
  struct Case {
    const char* name;
    int type;
    std::string magic;
  } cases[] = {
      {"a.bmp", 4, "BM"},        {"a.jpg", 5, "\xFF\xD8\xFF"}, {"a.gif", 6, "GIF8"},
      {"a.png", 7, "\x89PNG"},   {"pic.gif", 4, "GIF8"},  // the name's extension decides
      {"pic.xyz", 4, "BM"},  // an unknown one: the chosen type's format
      {"PIC.PNG", 5, "\x89PNG"},
  };
  for (const Case& c : cases) {
    Save(Chosen(saves + c.name, c.type));
    EXPECT_EQ(FileBytes(saves + c.name).substr(0, c.magic.size()), c.magic) << c.name;
  }
  const RgbImage saved = LoadPicture(saves + "a.png");
  EXPECT_EQ(saved.width(), f().Image().ArtOwnPicture().width());
  EXPECT_EQ(saved.height(), f().Image().ArtOwnPicture().height());
  EXPECT_TRUE(saved.pixels() == f().Image().ArtOwnPicture().pixels());
  EXPECT_TRUE(TestErrors().empty());
}

// A saved picture is the art's own extent: the view's margins around a small art are left
// out, so a larger window saves the same picture.
TEST_F(WindowSave, ASavedPictureIsTheArtsSizeWhateverTheWindowsSize) {
  Open("photo.png");
  Find<QSlider>(f(), "TrackBarSize")->setValue(10);
  std::vector<RgbImage> saved;
  for (const QSize window : {QSize(900, 700), QSize(1400, 1000)}) {
    f().resize(window);
    QApplication::processEvents();
    const std::string name = saves + "art" + std::to_string(window.width()) + ".png";
    Save(Chosen(name, 7));
    saved.push_back(LoadPicture(name));
    const RgbImage view = f().Image().ArtPicture();  // the art with the view's margins
    const RgbImage& art = saved.back();
    ASSERT_LT(art.width(), view.width());
    ASSERT_LT(art.height(), view.height());
    // The view's top-left part, pixel for pixel, and nothing but background beyond it.
    for (int y = 0; y < view.height(); ++y)
      for (int x = 0; x < view.width(); ++x) {
        const Rgb expected = x < art.width() && y < art.height() ? art.at(x, y) : kWhite;
        ASSERT_EQ(view.at(x, y), expected) << x << "," << y;
      }
  }
  EXPECT_EQ(saved[0], saved[1]);
  EXPECT_TRUE(TestErrors().empty());
}

TEST_F(WindowSave, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft) {
  Save(Chosen(h.Dir() + "missing/art.htm", 1));
  ASSERT_EQ(TestErrors().size(), 1u);
  EXPECT_TRUE(TestErrors()[0].contains("missing/art.htm")) << TestErrors()[0].toStdString();
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(h.Dir() + "missing")));
}

TEST(WindowSaveDialog, TheRealDialogRewritesTheNameOnATypeChangeAndSavesThatType) {
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
  const std::string saves = h.MakeFolder("saves");
  QtDialogs real;
  TForm1 f(WindowPaths::Portable(h.Dir(), h.SettingsPath()), real, h.desktop);
  f.Image().DropFiles({h.WritePicture("my.photo.png", TestPicture(20, 10))});
  QString proposed, afterChange;
  test::OnNextModal<QFileDialog>([&](QFileDialog* dialog) {
    auto* box = dialog->findChild<QLineEdit*>("fileNameEdit");
    auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
    ASSERT_TRUE(box && types);
    proposed = box->text();
    QTest::keyPress(types, Qt::Key_Down);  // TXT Files
    afterChange = box->text();
    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
  });
  Find<QPushButton>(f, "ButtonSave")->click();
  EXPECT_EQ(proposed, "my.photo.htm");
  EXPECT_EQ(afterChange, "my.photo.txt");
  EXPECT_EQ(f.Image().ArtTitle(), "my");
  const std::string text = FileBytes(saves + "my.photo.txt");
  EXPECT_EQ(text, BuildPlainText(f.Image().ArtLines(), "Tessitype 1.71",
                                 "https://tessitype.example.org/"));
  // The next save starts with the type chosen.
  int nextType = -1;
  test::OnNextModal<QFileDialog>([&](QFileDialog* dialog) {
    auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
    if (types) nextType = types->currentIndex();
    QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
  });
  Find<QPushButton>(f, "ButtonSave")->click();
  EXPECT_EQ(nextType, 1);
}

// ---- The Text page ----

class WindowText : public WindowSave {
 protected:
  // The banner the engine makes from the window's inputs, drawing from a copy of its sequence.
  QString EngineBanner(int mode, const std::string& text) {
    BannerOptions options;
    options.fillChar = f().Text().FillChar();
    options.backgroundChar = f().Text().BackgroundChar();
    options.mode = mode;
    BannerRandom random = f().Text().Random();
    const std::vector<std::string> lines =
        BuildTextBanner(RasterizeBannerText(text, f().ArtFontSpec()), options, random);
    QStringList shown;
    for (const std::string& line : lines) shown << QString::fromStdString(line);
    return shown.join('\n');
  }
  QString EngineBanner(int mode) {
    return EngineBanner(mode, Find<QLineEdit>(f(), "EditText")->text().toStdString());
  }
};

TEST_F(WindowText, TheTextBoxRebuildsOnlyWhileItHasTheFocus) {
  const QString before = Find<QTextEdit>(f(), "RichEditText")->toPlainText();
  Find<QLineEdit>(f(), "EditText")->setText("Hi");  // by the program, the box without focus
  EXPECT_EQ(Find<QTextEdit>(f(), "RichEditText")->toPlainText(), before);
  f().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f()));
  Find<QTabWidget>(f(), "PageControl2")->setCurrentWidget(Find<QWidget>(f(), "TabSheetText"));
  ASSERT_TRUE(Find<QLineEdit>(f(), "EditText")->hasFocus());
  Find<QLineEdit>(f(), "EditText")->selectAll();
  const QString expected = EngineBanner(0, "Ok");
  QTest::keyClicks(Find<QLineEdit>(f(), "EditText"), "Ok");
  EXPECT_EQ(Find<QTextEdit>(f(), "RichEditText")->toPlainText(), expected);
  QTest::keyClick(Find<QLineEdit>(f(), "EditText"), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(Find<QLineEdit>(f(), "EditText"), Qt::Key_Delete);
  EXPECT_EQ(Find<QTextEdit>(f(), "RichEditText")->toPlainText(),
            "");  // an empty text, an empty view
}

TEST_F(WindowText, TheCharactersAndTheModeReachTheBanner) {
  Find<LimitedEdit>(f(), "EditChar")->setText("x");
  EXPECT_EQ(f().Text().FillChar(), "x");
  Find<LimitedEdit>(f(), "EditCharBG")->setText(".");
  EXPECT_EQ(f().Text().BackgroundChar(), ".");
  EXPECT_EQ(Find<QTextEdit>(f(), "RichEditText")->toPlainText(), EngineBanner(0));
  EXPECT_TRUE(Find<QTextEdit>(f(), "RichEditText")->toPlainText().startsWith(".."));
  for (int mode : {1, 2, 3, 0}) {
    const QString expected = EngineBanner(mode);
    Find<QComboBox>(f(), "cmbTextType")->setCurrentIndex(mode);
    EXPECT_EQ(f().Text().TextType(), mode);
    EXPECT_EQ(Find<QTextEdit>(f(), "RichEditText")->toPlainText(), expected) << mode;
  }
  // The random mode continues one sequence: the same text gives a new pattern.
  Find<QComboBox>(f(), "cmbTextType")->setCurrentIndex(3);
  const QString first = Find<QTextEdit>(f(), "RichEditText")->toPlainText();
  Find<LimitedEdit>(f(), "EditChar")->setText("y");
  Find<LimitedEdit>(f(), "EditChar")->setText("x");
  EXPECT_NE(Find<QTextEdit>(f(), "RichEditText")->toPlainText(), first);
}

TEST_F(WindowText, HandEditsAreKeptUntilTheUserAgreesToLoseThem) {
  auto* view = Find<QTextEdit>(f(), "RichEditText");
  // Without edits, a change draws the banner again without a word.
  Find<LimitedEdit>(f(), "EditChar")->setText("x");
  EXPECT_TRUE(h.dialogs.questions.empty());
  // A change of format only is no edit.
  QTextCursor all(view->document());
  all.select(QTextCursor::Document);
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  all.mergeCharFormat(bold);
  Find<LimitedEdit>(f(), "EditChar")->setText("y");
  EXPECT_TRUE(h.dialogs.questions.empty());

  QTextCursor cursor(view->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText("\nmine");
  const QString edited = view->toPlainText();
  // Each setting that redraws asks first; "no" keeps the edits.
  const std::function<void()> changes[] = {
      [&] { Find<LimitedEdit>(f(), "EditChar")->setText("z"); },
      [&] { Find<LimitedEdit>(f(), "EditCharBG")->setText("."); },
      [&] { Find<QComboBox>(f(), "cmbTextType")->setCurrentIndex(1); },
  };
  for (const auto& change : changes) {
    h.dialogs.confirmAnswers.push_back(false);
    const size_t asked = h.dialogs.questions.size();
    change();
    EXPECT_EQ(h.dialogs.questions.size(), asked + 1);
    EXPECT_EQ(view->toPlainText(), edited);
  }
  EXPECT_EQ(h.dialogs.questions.back(),
            "The banner holds changes made by hand. Draw it again and lose them?");
  // "Yes" draws the banner with the settings as they now stand.
  h.dialogs.confirmAnswers.push_back(true);
  const QString expected = EngineBanner(0);
  Find<QComboBox>(f(), "cmbTextType")->setCurrentIndex(0);
  EXPECT_EQ(view->toPlainText(), expected);
  const size_t asked = h.dialogs.questions.size();
  Find<LimitedEdit>(f(), "EditChar")->setText("x");
  EXPECT_EQ(h.dialogs.questions.size(), asked);  // nothing of the user's left to lose
}

TEST_F(WindowText, SaveWritesTheViewWithTheUsersEditsAsRichText) {
  h.dialogs.saveAnswers.push_back(std::nullopt);
  Find<QPushButton>(f(), "ButtonSaveText")->click();
  ASSERT_EQ(h.dialogs.saveRequests.size(), 1u);
  EXPECT_EQ(h.dialogs.saveRequests[0].fileName, "ascii.rtf");
  EXPECT_EQ(h.dialogs.saveRequests[0].initialDir.toStdString(), h.Dir() + "saves");
  ASSERT_EQ(h.dialogs.saveRequests[0].filters.size(), 1u);
  EXPECT_EQ(h.dialogs.saveRequests[0].filters[0].patterns, "*.rtf");

  QTextCursor cursor(Find<QTextEdit>(f(), "RichEditText")->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText("\nedited {line} \\ \xC3\xA9");           // é
  h.dialogs.saveAnswers.push_back(Chosen(saves + "banner"));  // no extension added
  Find<QPushButton>(f(), "ButtonSaveText")->click();
  EXPECT_EQ(h.dialogs.saveRequests.back().fileName, "ascii.rtf");
  const std::vector<std::string> lines = RtfParagraphs(FileBytes(saves + "banner"));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.back(), CodePage::System().fromUtf8("edited {line} \\ \xC3\xA9"));
  const QStringList shown = Find<QTextEdit>(f(), "RichEditText")->toPlainText().split('\n');
  EXPECT_EQ(lines.size(), static_cast<size_t>(shown.size()));
  EXPECT_EQ(lines.front(), shown.front().toStdString());

  // The face the view really shows, under a name that is no mere generic one.
  const QString family = QFontInfo(Find<QTextEdit>(f(), "RichEditText")->font()).family();
  EXPECT_TRUE(QFontDatabase::families().contains(family)) << family.toStdString();
  EXPECT_NE(FileBytes(saves + "banner").find(" " + family.toStdString() + ";}}"),
            std::string::npos);
}

// A banner of a long line in a large art font keeps each of its rows on one line of the page:
// the arithmetic of the page and the font size set, and the status bar's word when it shrank.
TEST_F(WindowText, ABannerRtfKeepsEachRowOnOneLineOfThePage) {
  h.dialogs.fontAnswers.push_back(QFont("Courier New", 14));
  Find<QAction>(f(), "MSetFont")->trigger();
  ASSERT_EQ(f().ArtFontSpec().pointSize, 14);
  Find<QLineEdit>(f(), "EditText")->setText("Happy Birthday!");
  f().Text().BuildTextBanner();
  h.dialogs.saveAnswers.push_back(Chosen(saves + "birthday.rtf"));
  Find<QPushButton>(f(), "ButtonSaveText")->click();
  const std::string rtf = FileBytes(saves + "birthday.rtf");
  const std::vector<std::string> lines = RtfParagraphs(rtf);
  size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  ASSERT_GT(longest, 200u);
  const QFont view = Find<QTextEdit>(f(), "RichEditText")->font();
  FontSpec font;
  font.family = QFontInfo(view).family().toStdString();
  font.pointSize = FontPointSize(view);
  const int advance = WidestAdvanceMilliEm(font, lines, CodePage::System());
  const long halfPoints = test::RtfControlWord(rtf, "fs").value_or(0);
  const long textWidth = test::RtfControlWord(rtf, "paperw").value_or(0) - 2 * 720;
  EXPECT_LE((longest + 1) * 10.0 * halfPoints * advance / 1000, textWidth);
  EXPECT_LE(textWidth + 2 * 720, kRtfMaxPageWidth);
  EXPECT_EQ(halfPoints < 2 * font.pointSize,
            Find<QStatusBar>(f(), "StatusBar1")->currentMessage().contains("Saved at "));
}

TEST_F(WindowText, SaveKeepsTheBytesTheCodePageLeavesUndefinedAsTheBannerToolDoes) {
  // Wide enough for the column step to reach 0x81 (column 64) and 0x9D (column 92).
  const std::string text = "MMMMMMMMMMMMMMMMMMMM";
  Find<QLineEdit>(f(), "EditText")->setText(QString::fromStdString(text));
  Find<QComboBox>(f(), "cmbTextType")->setCurrentIndex(kBannerColStep);
  const std::string tool = h.MakeFolder("tool") + "banner.rtf";
  const test::RunResult r = test::RunProgram(std::string(TESSITYPE_BUILD_DIR) + "/tessitype-banner",
                                             {"--mode", "col-step", "-o", tool, text});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> expected = RtfParagraphs(FileBytes(tool));
  std::string all;
  for (const std::string& line : expected) all += line;
  ASSERT_NE(all.find('\x81'), std::string::npos);
  ASSERT_NE(all.find('\x9D'), std::string::npos);

  h.dialogs.saveAnswers.push_back(Chosen(saves + "banner.rtf"));
  Find<QPushButton>(f(), "ButtonSaveText")->click();
  EXPECT_EQ(RtfParagraphs(FileBytes(saves + "banner.rtf")), expected);

  // An edit takes only what it touches afresh.
  QTextCursor cursor(Find<QTextEdit>(f(), "RichEditText")->document());
  cursor.insertText("x");
  h.dialogs.saveAnswers.push_back(Chosen(saves + "edited.rtf"));
  Find<QPushButton>(f(), "ButtonSaveText")->click();
  std::vector<std::string> edited = expected;
  edited.front().insert(0, "x");
  EXPECT_EQ(RtfParagraphs(FileBytes(saves + "edited.rtf")), edited);
}

}  // namespace
}  // namespace tessitype
