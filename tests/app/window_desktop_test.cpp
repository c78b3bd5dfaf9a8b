// The desktop commands (Exit, Set Font, Set On Desktop, Print, Contents, About) and the About
// box's link, against a recording desktop; Set On Desktop also against a stand-in portal on a
// private session bus.

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include <QAction>
#include <QDBusConnection>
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
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <fstream>

#include "app/canvas_model.h"
#include "app/desktop.h"
#include "app/image_view.h"
#include "app/wallpaper.h"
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

// ---- Set On Desktop through the portal, then the desktop's tools ----

// The tools each desktop is asked through, by XDG_CURRENT_DESKTOP; none where no known desktop
// would show the setting.
TEST(WallpaperCommandsOf, EachKnownDesktopAndNoneElsewhere) {
  const QString path = "/home/u/my art.bmp";
  const QString uri = "file:///home/u/my%20art.bmp";
  // XDG_CURRENT_DESKTOP, each command as "program arguments..."
  const std::vector<std::pair<QString, QStringList>> cases = {
      {"GNOME",
       {"gsettings set org.gnome.desktop.background picture-uri " + uri,
        "gsettings set org.gnome.desktop.background picture-uri-dark " + uri}},
      {"ubuntu:GNOME",
       {"gsettings set org.gnome.desktop.background picture-uri " + uri,
        "gsettings set org.gnome.desktop.background picture-uri-dark " + uri}},
      {"X-Cinnamon", {"gsettings set org.cinnamon.desktop.background picture-uri " + uri}},
      {"MATE", {"gsettings set org.mate.background picture-filename " + path}},
      {"KDE", {"plasma-apply-wallpaperimage " + path}},
      {"LXQt", {"pcmanfm-qt --set-wallpaper=" + path}},
      {"LXDE", {"pcmanfm --set-wallpaper=" + path}},
      {"sway", {}},
      {"", {}},
  };
  for (const auto& [desktop, expected] : cases) {
    QStringList commands;
    for (const WallpaperCommand& c : WallpaperCommands(desktop, path))
      commands << (QStringList{c.program} + c.arguments).join(' ');
    EXPECT_EQ(commands.join('\n').toStdString(), expected.join('\n').toStdString())
        << desktop.toStdString();
  }
  // The dark style's picture is the one GNOME may lack.
  EXPECT_TRUE(WallpaperCommands("GNOME", path)[1].optional);
  EXPECT_FALSE(WallpaperCommands("GNOME", path)[0].optional);
  EXPECT_TRUE(IsXfce("XFCE"));
  const std::vector<WallpaperCommand> xfce = XfceSetCommands(
      "/backdrop/screen0/monitor0/workspace0/color-style\n"
      "/backdrop/screen0/monitor0/workspace0/last-image\n"
      "/backdrop/screen0/monitorHDMI-1/workspace1/last-image\n",
      path);
  ASSERT_EQ(xfce.size(), 2u);
  EXPECT_EQ(xfce[1].arguments,
            (QStringList{"-c", "xfce4-desktop", "-p",
                         "/backdrop/screen0/monitorHDMI-1/workspace1/last-image", "-s", path}));
}

// A session bus of the test's own, started by dbus-run-session with a configuration that
// activates none of the machine's services, and on it a stand-in portal answering `response`
// ("none": no portal at all), for as long as this lives.
class PrivateSession {
 public:
  PrivateSession(const QString& runner, const QString& folder, const char* response)
      : name_(QStringLiteral("portal-test-%1").arg(++count_)), record_(folder + "/received") {
    QFile config(folder + "/bus.conf");
    if (!config.open(QIODevice::WriteOnly)) return;
    config.write(
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig><type>session</type><listen>unix:dir=" +
        QFile::encodeName(folder) +
        "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
        "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
        "<allow own=\"*\"/></policy></busconfig>\n");
    config.close();
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(runner, {"--config-file=" + config.fileName(), "--", TESSITYPE_STAND_IN_PORTAL,
                            record_, response});
    // The portal prints the bus's address once it has its name.
    if (!QTest::qWaitFor([&] { return process_.canReadLine(); }, 20000)) {
      ADD_FAILURE() << "no private session bus: " << process_.errorString().toStdString() << " "
                    << process_.readAll().toStdString();
      return;
    }
    const QString address = QString::fromUtf8(process_.readLine()).trimmed();
    bus_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, name_));
  }
  ~PrivateSession() {
    bus_.reset();
    QDBusConnection::disconnectFromBus(name_);
    process_.closeWriteChannel();  // the portal ends, and the bus with it
    if (!process_.waitForFinished(10000)) process_.kill();
  }
  bool Ready() const { return bus_ && bus_->isConnected(); }
  QDBusConnection Bus() const { return *bus_; }
  // The bytes of the file the portal was given, and the options it was asked with.
  std::string Received() const { return FileBytes(record_.toStdString()); }
  std::string Options() const { return FileBytes(record_.toStdString() + ".options"); }

 private:
  static inline int count_ = 0;
  QString name_, record_;
  QProcess process_;
  std::unique_ptr<QDBusConnection> bus_;
};

// Stand-ins for the desktop's tools in a folder of the test's own, which is all of PATH while
// this lives: each writes its command line to `log` and ends with `status`; xfconf-query's
// listing names two monitors' pictures. The machine's own settings are never reached.
class StandInTools {
 public:
  StandInTools(const QString& folder, int status, const QString& log)
      : path_(qgetenv("PATH")), desktop_(qgetenv("XDG_CURRENT_DESKTOP")) {
    QDir(folder).mkdir("bin");
    if (status >= 0)
      for (const char* tool : {"gsettings", "xfconf-query", "plasma-apply-wallpaperimage"}) {
        QFile script(folder + "/bin/" + tool);
        if (!script.open(QIODevice::WriteOnly)) continue;
        script.write("#!/bin/sh\necho \"" + QByteArray(tool) + " $*\" >> '" +
                     QFile::encodeName(log) +
                     "'\n"
                     "[ \"$3\" = -l ] && printf '%s\\n' /backdrop/screen0/monitor0/workspace0/"
                     "last-image /backdrop/screen0/monitor1/workspace0/last-image\n"
                     "exit " +
                     QByteArray::number(status) + "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
      }
    qputenv("PATH", QFile::encodeName(folder + "/bin"));
  }
  ~StandInTools() {
    qputenv("PATH", path_);
    qputenv("XDG_CURRENT_DESKTOP", desktop_);
  }

 private:
  QByteArray path_, desktop_;
};

struct WallpaperCase {
  const char* name;
  const char* portal;   // its answer, or "none"
  const char* desktop;  // XDG_CURRENT_DESKTOP
  int toolStatus;       // the stand-in tools' exit status; -1: no tools at all
  bool portalAsked;
  std::vector<const char*> commands;  // run, each with the wallpaper's path or address after it
  bool message;
};

TEST(WindowWallpaper, ThePortalFirstThenTheDesktopsToolAndAMessageWhenNothingWorked) {
  TestApp();  // the event loop that hears the bus and the tools
  const QString runner = QStandardPaths::findExecutable("dbus-run-session");
  if (runner.isEmpty())
    GTEST_SKIP() << "dbus-run-session is not installed (Debian package dbus-daemon); the "
                    "stand-in portal needs a private session bus";
  const std::vector<WallpaperCase> cases = {
      {"the portal sets it", "0", "GNOME", 0, true, {}, false},
      {"the user cancels in the portal", "1", "GNOME", 0, true, {}, false},
      {"the portal fails",
       "2",
       "GNOME",
       0,
       true,
       {"gsettings set org.gnome.desktop.background picture-uri ",
        "gsettings set org.gnome.desktop.background picture-uri-dark "},
       false},
      {"no portal, XFCE",
       "none",
       "XFCE",
       0,
       false,
       {"xfconf-query -c xfce4-desktop -l",
        "xfconf-query -c xfce4-desktop -p /backdrop/screen0/monitor0/workspace0/last-image -s ",
        "xfconf-query -c xfce4-desktop -p /backdrop/screen0/monitor1/workspace0/last-image -s "},
       false},
      {"no portal, the tool fails",
       "none",
       "KDE",
       1,
       false,
       {"plasma-apply-wallpaperimage "},
       true},
      {"no portal, no tool", "none", "GNOME", -1, false, {}, true},
      {"no portal, a desktop without a tool", "none", "sway", 0, false, {}, true},
  };
  for (const WallpaperCase& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString log = folder.filePath("commands.log");
    PrivateSession session(runner, folder.path(), c.portal);
    ASSERT_TRUE(session.Ready());
    const StandInTools tools(folder.path(), c.toolStatus, log);
    qputenv("XDG_CURRENT_DESKTOP", c.desktop);
    QtDesktop desktop(session.Bus());
    WindowHarness h;
    h.otherDesktop = &desktop;
    h.WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
    TForm1& f = h.Start(true);
    h.dialogs.openAnswers.push_back(h.WritePicture("pic.png", TestPicture(30, 20)));
    Find<QPushButton>(f, "ButtonOpenImage")->click();

    QAction* command = Find<QAction>(f, "MWallpaper");
    command->trigger();
    // The window does not wait for the desktop: the command is greyed meanwhile, under a busy
    // pointer.
    EXPECT_FALSE(command->isEnabled());
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    ASSERT_TRUE(QTest::qWaitFor([&] { return command->isEnabled(); }, 60000));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    const std::string path = h.Dir() + "wallpaper.bmp";
    if (c.portalAsked) {
      EXPECT_EQ(session.Received(), FileBytes(path));
      EXPECT_EQ(session.Received().substr(0, 2), "BM");
      EXPECT_NE(session.Options().find("\nshow-preview=false\n"), std::string::npos)
          << session.Options();
      EXPECT_NE(session.Options().find("\nset-on=background\n"), std::string::npos)
          << session.Options();
    } else {
      EXPECT_EQ(session.Received(), "");
    }
    std::string expected;
    const std::string uri = QUrl::fromLocalFile(QString::fromStdString(path))
                                .toString(QUrl::FullyEncoded)
                                .toStdString();
    for (const std::string line : c.commands) {
      const bool gnome = line.rfind("gsettings", 0) == 0;
      expected += line + (line.back() == ' ' ? (gnome ? uri : path) : "") + "\n";
    }
    EXPECT_EQ(FileBytes(log.toStdString()), expected);
    if (c.message) {
      ASSERT_EQ(h.dialogs.errors.size(), 1u);
      EXPECT_TRUE(h.dialogs.errors[0].contains(QString::fromStdString(path)))
          << h.dialogs.errors[0].toStdString();
      EXPECT_TRUE(h.dialogs.errors[0].contains("wallpaper")) << h.dialogs.errors[0].toStdString();
    } else {
      EXPECT_TRUE(h.dialogs.errors.empty());
    }
    EXPECT_TRUE(TestErrors().empty());
    h.Close();
  }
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
