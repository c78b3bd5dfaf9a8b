// The desktop commands (Exit, Set Font, Set On Desktop, Print, Contents, About) and the About
// box's link, against a recording desktop.

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include <QAction>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <fstream>

#include "app/canvas_model.h"
#include "app/desktop.h"
#include "app/image_view.h"
#include "banner/text_banner.h"
#include "pictures/picture_file.h"
#include "render/banner_raster.h"
#include "render/qt_font.h"
#include "window_test_support.h"

namespace tessitype {
namespace {

class WindowDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    h.WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
    h.Start(true);
  }
  TForm1& f() { return h.form(); }
  void Open(int width = 30, int height = 20) {
    h.dialogs.openAnswers.push_back(h.WritePicture("pic.png", TestPicture(width, height)));
    Find<QPushButton>(f(), "ButtonOpenImage")->click();
  }
  void WriteHelpFile(const char* name) {
    QFile file(QString::fromStdString(h.Dir() + name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }

  WindowHarness h;
};

TEST_F(WindowDesktop, ExitClosesTheWindowAndWritesTheSettings) {
  QFile::remove(QString::fromStdString(h.SettingsPath()));
  Find<QSpinBox>(f(), "CSpinEditCanvasWidth")->setValue(42);
  Find<QAction>(f(), "MExit")->trigger();
  QCoreApplication::processEvents();
  EXPECT_FALSE(f().isVisible());
  EXPECT_EQ(f().AboutBox(), nullptr);
  EXPECT_NE(h.ReadSettingsText().find("canvasWidth=42"), std::string::npos);
}

TEST_F(WindowDesktop, SetFontReachesTheArtTheBannerTheGridAndTheKeysAtOnce) {
  Open();
  const int artWidth = f().Image().ArtPicture().width();
  const QString banner = Find<QTextEdit>(f(), "RichEditText")->toPlainText();
  const QPoint keyPlace = KeyButtons(f())[40]->pos();
  const int pitch = Find<CanvasGrid>(f(), "StringGrid1")->horizontalHeader()->defaultSectionSize();

  h.dialogs.fontAnswers.push_back(std::nullopt);  // cancelled: nothing changes
  Find<QAction>(f(), "MSetFont")->trigger();
  ASSERT_EQ(h.dialogs.fontRequests.size(), 1u);
  // Shown as the installed family the art font resolves to, in points.
  EXPECT_EQ(h.dialogs.fontRequests[0].family(), QFontInfo(ToQFont(f().ArtFontSpec())).family());
  EXPECT_EQ(h.dialogs.fontRequests[0].pointSize(), 8);
  EXPECT_EQ(f().Image().FontSize(), 8);
  EXPECT_EQ(Find<QTextEdit>(f(), "RichEditText")->toPlainText(), banner);

  // Taken as shown: the same font under its own name.
  h.dialogs.fontAnswers.push_back(h.dialogs.fontRequests[0]);
  Find<QAction>(f(), "MSetFont")->trigger();
  EXPECT_EQ(f().ArtFontSpec().family, "Courier New");
  EXPECT_EQ(f().ArtFontSpec().pointSize, 8);
  EXPECT_EQ(f().Image().ArtPicture().width(), artWidth);

  QFont chosen("DejaVu Sans Mono", 14);
  chosen.setBold(true);
  h.dialogs.fontAnswers.push_back(chosen);
  BannerRandom random = f().Text().Random();
  Find<QAction>(f(), "MSetFont")->trigger();
  EXPECT_EQ(f().ArtFontSpec().family, "DejaVu Sans Mono");
  EXPECT_EQ(f().ArtFontSpec().pointSize, 14);
  EXPECT_TRUE(f().ArtFontSpec().bold);
  EXPECT_EQ(f().Image().FontSize(), 14);
  const QFont art = ToQFont(f().ArtFontSpec());
  EXPECT_EQ(Find<CanvasGrid>(f(), "StringGrid1")->font(), art);
  EXPECT_EQ(GridModel(f())->data(GridModel(f())->index(0, 0), Qt::FontRole).value<QFont>(), art);
  EXPECT_EQ(KeyButtons(f())[40]->font(), art);
  EXPECT_EQ(KeyButtons(f())[40]->pos(), keyPlace);  // places and cell sizes stay
  EXPECT_EQ(Find<CanvasGrid>(f(), "StringGrid1")->horizontalHeader()->defaultSectionSize(), pitch);
  f().Image().UpdateRichEdit1();
  EXPECT_EQ(QFontInfo(Find<QTextEdit>(f(), "RichEdit1")->document()->defaultFont()).family(),
            QFontInfo(art).family());
  EXPECT_GT(f().Image().ArtPicture().width(), artWidth);  // larger cells, same art
  BannerOptions options;
  const std::vector<std::string> lines =
      BuildTextBanner(RasterizeBannerText("ASCII", f().ArtFontSpec()), options, random);
  EXPECT_EQ(Find<QTextEdit>(f(), "RichEditText")->toPlainText().split('\n').size(),
            static_cast<qsizetype>(lines.size()));
  EXPECT_NE(Find<QTextEdit>(f(), "RichEditText")->toPlainText(), banner);

  // Not kept: the next run starts with Courier New, 8 points.
  h.Close();
  TForm1& next = h.Start();
  EXPECT_EQ(next.ArtFontSpec().family, "Courier New");
  EXPECT_EQ(next.Image().FontSize(), 8);
}

TEST_F(WindowDesktop, SetOnDesktopWritesTheArtAsWallpaperBesideTheProgramFromAnyPage) {
  const std::string path = h.Dir() + "wallpaper.bmp";
  Find<QTabWidget>(f(), "PageControl2")->setCurrentWidget(Find<QWidget>(f(), "TabSheetEditor"));
  Find<QAction>(f(), "MWallpaper")
      ->trigger();  // before any picture: the empty art in the background colour
  ASSERT_EQ(h.desktop.wallpapers.size(), 1u);
  EXPECT_EQ(h.desktop.wallpapers[0].toStdString(), path);
  // Busy while the picture is drawn and set, and no longer afterwards.
  EXPECT_TRUE(h.desktop.busyAtWallpaper[0]);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(FileBytes(path).substr(0, 2), "BM");
  EXPECT_EQ(LoadPicture(path).at(0, 0), kWhite);

  Open();
  Find<QTabWidget>(f(), "PageControl2")->setCurrentWidget(Find<QWidget>(f(), "TabSheetText"));
  Find<QAction>(f(), "MWallpaper")->trigger();  // overwritten in place
  ASSERT_EQ(h.desktop.wallpapers.size(), 2u);
  const RgbImage saved = LoadPicture(path);
  EXPECT_EQ(saved.width(), f().Image().ArtOwnPicture().width());
  EXPECT_TRUE(saved.pixels() == f().Image().ArtOwnPicture().pixels());
  EXPECT_TRUE(TestErrors().empty());
}

TEST_F(WindowDesktop, AWallpaperThatCannotBeWrittenIsReportedAndNotSet) {
  ASSERT_TRUE(QDir(QString::fromStdString(h.Dir())).mkdir("wallpaper.bmp"));
  Find<QAction>(f(), "MWallpaper")->trigger();
  EXPECT_EQ(TestErrors().size(), 1u);
  EXPECT_TRUE(h.desktop.wallpapers.empty());
}

TEST_F(WindowDesktop, PrintPreviewsTheArtPicture) {
  Open();
  Find<QTabWidget>(f(), "PageControl2")->setCurrentWidget(Find<QWidget>(f(), "TabSheetEditor"));
  Find<QAction>(f(), "MPrint")->trigger();
  ASSERT_EQ(h.desktop.printed.size(), 1u);
  EXPECT_EQ(h.desktop.printed[0], "Print Images");
  EXPECT_FALSE(h.desktop.busyAtPrint[0]);  // the preview waits for the user
  const QImage& printed = h.desktop.printedPictures[0];
  const RgbImage art = f().Image().ArtOwnPicture();  // no view margins on the page
  ASSERT_EQ(printed.width(), art.width());
  ASSERT_EQ(printed.height(), art.height());
  const Rgb corner = art.at(5, 5);
  EXPECT_EQ(printed.pixelColor(5, 5), QColor(corner.r, corner.g, corner.b));
}

// A small art is scaled up to the printable area and a large one down, aspect kept, centred:
// on an A4 page of the printer the preview uses, and painted for real on a page-sized picture.
TEST(PrintedPicture, FitsThePageKeepingItsAspectAndIsCentred) {
  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("page.pdf"));
  printer.setPageSize(QPageSize(QPageSize::A4));
  QPainter onPrinter(&printer);
  const QRect page = onPrinter.viewport();
  ASSERT_GT(page.width(), 1000);
  for (const QSize art : {QSize(96, 45), QSize(40, 300), QSize(4800, 2000), QSize(300, 9000)}) {
    const QRect placed = PrintedPictureRect(art, page);
    EXPECT_TRUE(page.contains(placed)) << art.width();
    // One side fills the page, the other keeps the art's aspect.
    EXPECT_TRUE(placed.width() == page.width() || placed.height() == page.height());
    EXPECT_NEAR(double(placed.width()) / placed.height(), double(art.width()) / art.height(),
                0.01 * art.width() / art.height());
    EXPECT_LE(std::abs((placed.left() - page.left()) - (page.right() - placed.right())), 1);
    EXPECT_LE(std::abs((placed.top() - page.top()) - (page.bottom() - placed.bottom())), 1);
  }
  onPrinter.end();
  EXPECT_TRUE(PrintedPictureRect(QSize(0, 5), page).isEmpty());

  // Painted: the art covers the middle of a page and nothing else.
  QImage art(8, 4, QImage::Format_RGB32);
  art.fill(Qt::red);
  QImage sheet(200, 300, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  {
    QPainter painter(&sheet);
    PaintPrintedPicture(painter, art);
  }
  int top = sheet.height(), bottom = -1, left = sheet.width(), right = -1;
  for (int y = 0; y < sheet.height(); ++y)
    for (int x = 0; x < sheet.width(); ++x)
      if (sheet.pixel(x, y) != qRgb(255, 255, 255)) {
        top = std::min(top, y), bottom = std::max(bottom, y);
        left = std::min(left, x), right = std::max(right, x);
      }
  EXPECT_EQ(QRect(QPoint(left, top), QPoint(right, bottom)), QRect(0, 100, 200, 100));
}

TEST_F(WindowDesktop, ContentsOpensTheManualOfTheLanguageElseTheEnglishOne) {
  // No manual beside the program: a message names the one looked for.
  Find<QAction>(f(), "MContents")->trigger();
  EXPECT_TRUE(h.desktop.opened.empty());
  ASSERT_EQ(h.dialogs.errors.size(), 1u);
  EXPECT_NE(h.dialogs.errors[0].toStdString().find(h.Dir() + "Help - EN.html"), std::string::npos)
      << h.dialogs.errors[0].toStdString();
  h.dialogs.errors.clear();
  WriteHelpFile("Help - EN.html");
  WriteHelpFile("Help - RU.html");
  // language, manuals written before, the one opened
  const std::vector<std::tuple<const char*, std::vector<const char*>, const char*>> cases = {
      {"English", {}, "Help - EN.html"},
      {"Russian", {}, "Help - RU.html"},
      {"French", {}, "Help - EN.html"},
      {"Arabic", {}, "Help - EN.html"},
      {"french", {}, "Help - EN.html"},
      {"French", {"Help - FR.html"}, "Help - FR.html"},
      {"Arabic", {"Help - AR.html"}, "Help - AR.html"}};
  for (const auto& [language, written, file] : cases) {
    for (const char* name : written) WriteHelpFile(name);
    h.desktop.opened.clear();
    f().SetLanguage(language);
    Find<QAction>(f(), "MContents")->trigger();
    ASSERT_EQ(h.desktop.opened.size(), 1u) << language;
    EXPECT_EQ(h.desktop.opened[0].toStdString(), h.Dir() + file) << language;
  }
  EXPECT_TRUE(h.dialogs.errors.empty());
  // A desktop without a program for it: the message, in the language, names the manual's file.
  h.desktop.noProgram = true;
  f().SetLanguage("Russian");
  Find<QAction>(f(), "MContents")->trigger();
  ASSERT_EQ(h.dialogs.errors.size(), 1u);
  const std::string message = h.dialogs.errors[0].toStdString();
  EXPECT_NE(message.find(h.Dir() + "Help - RU.html"), std::string::npos) << message;
  EXPECT_NE(message.find("веб-браузере"), std::string::npos) << message;
}

// The desktop's opener is asked through xdg-open, whose exit status says whether a program took
// the document: stand-ins on a PATH of the test's own (none there at all, one that fails, one
// that succeeds) are heard, the window never waiting for them.
TEST(WindowQtDesktop, ADocumentNoProgramTakesIsReported) {
  TestApp();  // the event loop that hears the opener end
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray path = qgetenv("PATH");
  const auto opener = [&](int status) {
    QFile script(dir.filePath("xdg-open"));
    script.remove();
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QByteArray("#!/bin/sh\nexit ") + QByteArray::number(status) + "\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  };
  qputenv("PATH", dir.path().toLocal8Bit());
  QtDesktop desktop;
  for (const int status : {-1, 3, 0}) {
    SCOPED_TRACE(status);
    if (status >= 0) opener(status);
    bool failed = false, done = false;
    desktop.OpenDocument(dir.filePath("manual.html"), [&] { failed = done = true; });
    // The stand-in ends at once; a success is seen as no call within a moment.
    (void)QTest::qWaitFor([&] { return done; }, status == 0 ? 1000 : 5000);
    EXPECT_EQ(failed, status != 0);
  }
  qputenv("PATH", path);
}

// ---- The About box ----

void MouseOn(QWidget* widget, QEvent::Type type, Qt::MouseButton button = Qt::NoButton) {
  const QPoint pos(2, 2);
  QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, button,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

QColor LinkColor(const TFormAbout* about) {
  return about->LabelSite->palette().color(QPalette::WindowText);
}

TEST(WindowAboutLink, OnlyHttpAndHttpsAddressesWithAHostAreOpened) {
  TestApp();
  for (const char* text :
       {"https://tessitype.example.org/", "http://example.net/a?b=c#d", "HTTPS://EXAMPLE.ORG"})
    EXPECT_TRUE(IsWebAddress(text)) << text;
  for (const char* text : {"", "tessitype.example.org", "file:///etc/passwd", "/usr/bin/xterm",
                           "javascript:alert(1)", "ftp://example.org/", "https://", "http:///x",
                           "mailto:a@example.org", "https://exa mple.org/"})
    EXPECT_FALSE(IsWebAddress(text)) << text;
}

TEST_F(WindowDesktop, AboutShowsTheLanguagesTextsAndTheLinkTurnsRedAndBlue) {
  f().AboutBox()->LabelSite->setText("changed since");
  std::vector<QColor> colors;
  h.dialogs.modalScript = [&](QDialog* dialog) {
    auto* about = static_cast<TFormAbout*>(dialog);
    colors.push_back(LinkColor(about));
    MouseOn(about->LabelSite, QEvent::MouseMove);
    colors.push_back(LinkColor(about));
    EXPECT_EQ(about->LabelSite->cursor().shape(), Qt::PointingHandCursor);
    MouseOn(about->OKButton, QEvent::MouseMove);  // straight onto the button: still red
    colors.push_back(LinkColor(about));
    MouseOn(about->Panel1, QEvent::MouseMove);
    colors.push_back(LinkColor(about));
    MouseOn(about->LabelSite, QEvent::MouseButtonPress, Qt::RightButton);  // any button
    about->OKButton->click();
  };
  Find<QAction>(f(), "MAbout")->trigger();
  ASSERT_EQ(h.dialogs.modalShown, std::vector<QString>{"FormAbout"});
  EXPECT_FALSE(f().AboutBox()->isVisible());
  EXPECT_EQ(f().AboutBox()->LabelSite->text(), "https://tessitype.example.org/");
  EXPECT_EQ(f().AboutBox()->LabelAuthor->text(), "Made by the Tessitype developers");
  EXPECT_EQ(colors, (std::vector<QColor>{Qt::blue, Qt::red, Qt::red, Qt::blue}));
  EXPECT_EQ(h.desktop.opened, std::vector<QString>{"https://tessitype.example.org/"});
}

TEST_F(WindowDesktop, TheLinkOpensTheLanguageFilesAddressButNothingElse) {
  h.MakeFolder("language");
  auto useLink = [&](const std::string& address) {
    std::ofstream(h.Dir() + "language/Test.ini", std::ios::binary)
        << "[Interface]\r\nFormAbout->LabelSite->Caption=" << address << "\r\n";
    f().SetLanguage("Test");
    h.dialogs.modalScript = [](QDialog* dialog) {
      MouseOn(static_cast<TFormAbout*>(dialog)->LabelSite, QEvent::MouseButtonPress,
              Qt::LeftButton);
    };
    Find<QAction>(f(), "MAbout")->trigger();
    EXPECT_EQ(f().AboutBox()->LabelSite->text().toStdString(), address);
  };
  useLink("http://mirror.example.net/tessitype");
  EXPECT_EQ(h.desktop.opened, std::vector<QString>{"http://mirror.example.net/tessitype"});
  for (const char* unsafe : {"file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)"})
    useLink(unsafe);
  EXPECT_EQ(h.desktop.opened.size(), 1u);
  // The footers name whatever the link says.
  useLink("https://example.org/other");
  EXPECT_EQ(f().WebAddress(), "https://example.org/other");
}

}  // namespace
}  // namespace tessitype
