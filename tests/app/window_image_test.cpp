// The Image page: open, drop, the size rule, a broken picture, adjustments, rotations, the
// symbol options and the background colour, each against the engine's own result.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolTip>
#include <QUrl>
#include <algorithm>

#include "app/controls.h"
#include "app/image_page.h"
#include "app/image_view.h"
#include "base/error.h"
#include "base/whole_number.h"
#include "convert/converter.h"
#include "convert/image_ops.h"
#include "i18n/language_keys.h"
#include "render/shape_masks.h"
#include "window_test_support.h"

namespace tessitype {
namespace {

class WindowImage : public ::testing::Test {
 protected:
  void SetUp() override {
    h.WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
    h.Start(true);
  }
  TForm1& f() { return h.form(); }

  // Opens `picture` (saved as a PNG) through the scripted dialog.
  void Open(const RgbImage& picture, const std::string& name = "pic.png") {
    h.dialogs.openAnswers.push_back(h.WritePicture(name, picture));
    Find<QPushButton>(f(), "ButtonOpenImage")->click();
  }

  // The engine's rows for the working image with the window's options.
  std::vector<std::string> EngineRows(const RgbImage& working) {
    return ConvertImage(working, f().Image().GatherConvertOptions()).artLines;
  }

  WindowHarness h;
};

TEST_F(WindowImage, OpeningAPictureMovesTheSliderResamplesAndConverts) {
  const RgbImage picture = TestPicture(640, 480);
  Open(picture);
  QCoreApplication::processEvents();  // the views' scroll bars take their room
  ASSERT_EQ(h.dialogs.openRequests.size(), 1u);
  EXPECT_EQ(h.dialogs.openRequests[0].initialDir.toStdString(), h.Dir() + "images");
  EXPECT_EQ(Find<QSlider>(f(), "TrackBarSize")->value(), 300);
  EXPECT_EQ(f().Image().ImageSize(), 300);
  EXPECT_EQ(Find<LimitedEdit>(f(), "EditImageSize")->text(), "300");
  EXPECT_EQ(Find<TextPanel>(f(), "PanelSize")->text(), "640x480");
  EXPECT_EQ(f().Image().ImageFileName(), "pic.png");
  EXPECT_EQ(f().Image().WorkingImage().width(), 300);
  EXPECT_EQ(f().Image().WorkingImage().height(), 225);
  EXPECT_EQ(Find<ImageView>(f(), "ImageOrg")->Picture(), picture);
  // The preview is larger than its view: it scrolls over the whole picture.
  EXPECT_EQ(Find<ImageView>(f(), "ImageOrg")->horizontalScrollBar()->maximum(),
            640 - Find<ImageView>(f(), "ImageOrg")->viewport()->width());
  const RgbImage working = Resample(picture, 300);
  EXPECT_EQ(f().Image().WorkingImage().picture(), working);
  EXPECT_EQ(f().Image().ArtLines(), EngineRows(working));
  ASSERT_EQ(f().Image().ArtLines().size(), 225u);
  EXPECT_EQ(f().Image().ArtLines()[0].size(), 600u);
  // The art picture holds every cell (300 columns at 12.8 pixels), and the view scrolls over
  // all of it.
  const int artWidth = f().Image().ArtPicture().width();
  EXPECT_GE(artWidth, CellPosition(8, 299));
  auto* view = Find<ImageView>(f(), "ImageASCII");
  EXPECT_EQ(view->horizontalScrollBar()->maximum(), artWidth - view->viewport()->width());

  // The rich text copy is made when it is needed, in the art font.
  f().Image().UpdateRichEdit1();
  const QStringList lines = Find<QTextEdit>(f(), "RichEdit1")->toPlainText().split('\n');
  ASSERT_EQ(lines.size(), 225);
  EXPECT_EQ(lines[7].toStdString(), f().Image().ArtLines()[7]);
  EXPECT_EQ(Find<QTextEdit>(f(), "RichEdit1")->document()->defaultFont().family(), "Courier New");

  // Cancelling the dialog changes nothing.
  const std::vector<std::string> before = f().Image().ArtLines();
  Find<QPushButton>(f(), "ButtonOpenImage")->click();
  EXPECT_EQ(f().Image().ArtLines(), before);
  EXPECT_EQ(Find<TextPanel>(f(), "PanelSize")->text(), "640x480");
}

TEST_F(WindowImage, TheViewShowsTheWholeArtsPixelsWhereverItScrolls) {
  Open(TestPicture(60, 40));
  auto* view = Find<ImageView>(f(), "ImageASCII");
  for (int points : {8, 40}) {
    h.dialogs.fontAnswers.push_back(QFont("Courier New", points));
    Find<QAction>(f(), "MSetFont")->trigger();
    QCoreApplication::processEvents();  // the scroll bars take their room
    ASSERT_EQ(f().ArtFontSpec().pointSize, points);
    const RgbImage whole = f().Image().ArtPicture();
    const QSize shown = view->viewport()->size();
    QScrollBar* across = view->horizontalScrollBar();
    QScrollBar* down = view->verticalScrollBar();
    ASSERT_EQ(across->maximum(), std::max(0, whole.width() - shown.width())) << points;
    const QPoint places[] = {{0, 0},
                             {across->maximum() / 2, down->maximum() / 3},
                             {across->maximum(), down->maximum()},
                             {17, down->maximum()}};
    for (const QPoint& at : places) {
      across->setValue(at.x());
      down->setValue(at.y());
      const QImage grabbed = view->viewport()->grab().toImage();
      // Where the art is smaller than the view, it is centred.
      const int left =
          whole.width() < shown.width() ? (shown.width() - whole.width()) / 2 : -across->value();
      const int top =
          whole.height() < shown.height() ? (shown.height() - whole.height()) / 2 : -down->value();
      int differing = 0;
      for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
          const int wx = x - left, wy = y - top;
          const Rgb want = wx >= 0 && wy >= 0 && wx < whole.width() && wy < whole.height()
                               ? whole.at(wx, wy)
                               : FromTColor(f().Image().BackgroundColor());
          differing += grabbed.pixelColor(x, y) != QColor(want.r, want.g, want.b);
        }
      EXPECT_EQ(differing, 0) << points << " points at " << at.x() << "," << at.y();
    }
  }
}

// A new picture's art is laid out for the view it is shown in, not for what the previous
// art's scroll bars left of it.
TEST_F(WindowImage, ASmallArtAfterALargeOneFillsTheWholeView) {
  auto* view = Find<ImageView>(f(), "ImageASCII");
  const struct {
    const char* name;
    int width, height;  // pixels: the art has as many columns
    bool across, down;  // the scroll bars the art needs
  } pictures[] = {{"large", 300, 200, true, true},
                  {"small", 10, 4, false, false},
                  {"wide", 300, 4, true, false},
                  {"small again", 12, 4, false, false}};
  for (const auto& p : pictures) {
    SCOPED_TRACE(p.name);
    Open(TestPicture(p.width, p.height), std::string(p.name) + ".png");
    QCoreApplication::processEvents();
    EXPECT_EQ(view->horizontalScrollBar()->isVisible(), p.across);
    EXPECT_EQ(view->verticalScrollBar()->isVisible(), p.down);
    // Filled out to the view on each side it does not reach past.
    const RgbImage whole = f().Image().ArtPicture();
    if (!p.across) {
      EXPECT_EQ(whole.width(), view->viewport()->width());
    }
    if (!p.down) {
      EXPECT_EQ(whole.height(), view->viewport()->height());
    }
  }
}

TEST_F(WindowImage, TheSizeRuleFollowsTheSlider) {
  struct Case {
    int width, height, sliderBefore;
    int slider, workWidth, workHeight;
  } cases[] = {
      {100, 50, 60, 100, 100, 50},     // the slider moves to the width
      {5, 5, 60, 10, 10, 10},          // limited to 10: resampled up
      {60, 40, 60, 60, 60, 40},        // equal: no resample, the full copy
      {640, 480, 300, 300, 300, 225},  // already at the limit: still the limited width
      {7, 3, 10, 10, 10, 4},           // already at the lower limit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.sliderBefore);
    Find<QSlider>(f(), "TrackBarSize")->setValue(c.sliderBefore);
    const RgbImage picture = TestPicture(c.width, c.height);
    Open(picture);
    EXPECT_EQ(Find<QSlider>(f(), "TrackBarSize")->value(), c.slider);
    EXPECT_EQ(f().Image().ImageSize(), c.slider);
    EXPECT_EQ(Find<LimitedEdit>(f(), "EditImageSize")->text(), QString::number(c.slider));
    EXPECT_EQ(f().Image().WorkingImage().width(), c.workWidth);
    EXPECT_EQ(f().Image().WorkingImage().height(), c.workHeight);
    EXPECT_EQ(f().Image().ArtLines().size(), static_cast<size_t>(c.workHeight));
    EXPECT_EQ(f().Image().ArtLines(), EngineRows(f().Image().WorkingImage().picture()));
    if (c.width == c.workWidth) {
      EXPECT_EQ(f().Image().WorkingImage().picture(), picture);
    }
  }
}

TEST_F(WindowImage, ADropLoadsTheFirstFileOnly) {
  const QString first = h.WritePicture("first.png", TestPicture(100, 50));
  const QString second = h.WritePicture("second.png", TestPicture(30, 30));
  f().Image().DropFiles({first, second, "/nonexistent.png"});
  EXPECT_EQ(f().Image().ImageFileName(), "first.png");
  EXPECT_EQ(Find<TextPanel>(f(), "PanelSize")->text(), "100x50");
  EXPECT_EQ(f().Image().ArtLines().size(), 50u);
  EXPECT_TRUE(h.dialogs.openRequests.empty());
}

// Drops files on a widget of the window as the desktop does.
void DropOn(QWidget& form, const QStringList& paths) {
  QMimeData mime;
  QList<QUrl> urls;
  for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
  mime.setUrls(urls);
  const QPointF where(form.width() / 2, form.height() / 2);
  QDragEnterEvent enter(where.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(where, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &drop);
}

TEST_F(WindowImage, ADroppedBrokenPictureIsReportedAndChangesNothing) {
  const QString good = h.WritePicture("good.png", TestPicture(100, 50));
  // Over a text box, which takes drops of its own, the file still goes to the window.
  DropOn(*Find<QLineEdit>(f(), "EditText"), {good});
  EXPECT_EQ(Find<QLineEdit>(f(), "EditText")->text(), "ASCII");
  EXPECT_EQ(Find<TextPanel>(f(), "PanelSize")->text(), "100x50");
  const std::vector<std::string> lines = f().Image().ArtLines();
  const QString empty = QString::fromStdString(h.Dir() + "empty.png");
  QFile(empty).open(QIODevice::WriteOnly);
  DropOn(f(), {empty, good});
  ASSERT_EQ(TestErrors().size(), 1u);
  EXPECT_TRUE(TestErrors()[0].contains("empty.png")) << TestErrors()[0].toStdString();
  EXPECT_EQ(f().Image().ImageFileName(), "good.png");
  EXPECT_EQ(f().Image().ArtLines(), lines);
}

TEST_F(WindowImage, ABrokenPictureNamesTheFileAndKeepsTheState) {
  Open(TestPicture(100, 50), "good.png");
  const std::vector<std::string> lines = f().Image().ArtLines();
  const RgbImage art = f().Image().ArtPicture();
  const std::string broken = h.Dir() + "broken.png";
  QFile file(QString::fromStdString(broken));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("this is no picture");
  file.close();
  h.dialogs.openAnswers.push_back(QString::fromStdString(broken));
  try {
    f().Image().OpenSourceImage();
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("broken.png"), std::string::npos) << e.what();
  }
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);  // the busy cursor is gone again
  EXPECT_EQ(f().Image().ImageFileName(), "good.png");
  EXPECT_EQ(Find<TextPanel>(f(), "PanelSize")->text(), "100x50");
  EXPECT_EQ(f().Image().ArtLines(), lines);
  EXPECT_EQ(f().Image().ArtPicture(), art);
  EXPECT_EQ(f().Image().WorkingImage().width(), 100);
  EXPECT_EQ(Find<ImageView>(f(), "ImageOrg")->Picture(), TestPicture(100, 50));
}

TEST_F(WindowImage, ALargePhotoIsWorkedOnReducedButKeepsItsOwnSize) {
  Open(TestPicture(4000, 2667), "large.jpg");
  EXPECT_EQ(Find<TextPanel>(f(), "PanelSize")->text(), "4000x2667");
  EXPECT_EQ(Find<LimitedEdit>(f(), "EditImageSize")->text(), "300");
  // The rows are those of the picture's own size, not of the reduced copy's.
  EXPECT_EQ(f().Image().ArtLines().size(), static_cast<size_t>(ResampledHeight(4000, 2667, 300)));
  const RgbImage& preview = Find<ImageView>(f(), "ImageOrg")->Picture();
  EXPECT_LT(preview.width(), 2000);
  EXPECT_GE(preview.width(), 900);
  // A quarter turn: the own size turns with it, and so do the rows.
  Find<QPushButton>(f(), "ButtonRotate90")->click();
  EXPECT_EQ(f().Image().WorkingImage().width(), 200);
  Find<QSlider>(f(), "TrackBarSize")->setValue(150);
  EXPECT_EQ(f().Image().ArtLines().size(), static_cast<size_t>(ResampledHeight(2667, 4000, 150)));
}

TEST_F(WindowImage, TallPicturesGetArtWithinTheRowLimitOrAreRefused) {
  Open(TestPicture(100, 50), "good.png");
  const std::vector<std::string> lines = f().Image().ArtLines();
  // Even at the narrowest size its art would have 20000 rows.
  h.dialogs.openAnswers.push_back(h.WritePicture("tower.png", TestPicture(20, 40000)));
  try {
    f().Image().OpenSourceImage();
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(),
                 "The art would have 20000 rows at 10 cells wide, more than the limit of "
                 "16384 rows");
  }
  EXPECT_EQ(f().Image().ImageFileName(), "good.png");
  EXPECT_EQ(f().Image().ArtLines(), lines);

  // Opened at the widest size within the limit; a step past it is refused and undone.
  Open(TestPicture(40, 30000), "tall.png");
  EXPECT_EQ(Find<QSlider>(f(), "TrackBarSize")->value(), 21);
  EXPECT_EQ(f().Image().ArtLines().size(), 15750u);
  const size_t errors = TestErrors().size();
  Find<QSlider>(f(), "TrackBarSize")->setValue(22);
  ASSERT_EQ(TestErrors().size(), errors + 1);
  EXPECT_TRUE(TestErrors().back().contains("16500 rows at 22 cells wide"));
  EXPECT_EQ(Find<QSlider>(f(), "TrackBarSize")->value(), 21);
  EXPECT_EQ(f().Image().ImageSize(), 21);
  EXPECT_EQ(f().Image().WorkingImage().width(), 21);
  Find<QSlider>(f(), "TrackBarSize")->setValue(15);
  EXPECT_EQ(f().Image().ArtLines().size(), 11250u);
}

TEST_F(WindowImage, AdjustmentsStartFromTheUnadjustedPictureAndKeepRotations) {
  const RgbImage picture = TestPicture(100, 50);
  Open(picture);
  Find<QSlider>(f(), "TrackBarBrightness")->setValue(50);
  Find<QSlider>(f(), "TrackBarBrightness")->setValue(20);
  EXPECT_EQ(f().Image().Brightness(), 20);
  EXPECT_EQ(f().Image().WorkingImage().picture(),
            AdjustBrightnessContrastSaturation(picture, 20, 0, 0));
  EXPECT_EQ(Find<ImageView>(f(), "ImageOrg")->Picture(),
            AdjustBrightnessContrastSaturation(picture, 20, 0, 0));

  Find<QPushButton>(f(), "ButtonRotate90")->click();
  Find<QSlider>(f(), "TrackBarContrast")->setValue(30);
  const RgbImage expected = AdjustBrightnessContrastSaturation(Rotate(picture, 90), 20, 30, 0);
  EXPECT_EQ(f().Image().WorkingImage().picture(), expected);
  EXPECT_EQ(f().Image().ArtLines(), EngineRows(expected));

  Find<QSlider>(f(), "TrackBarBrightness")->setValue(0);
  Find<QSlider>(f(), "TrackBarContrast")->setValue(0);
  EXPECT_EQ(f().Image().WorkingImage().picture(), Rotate(picture, 90));
}

TEST_F(WindowImage, FixedRotationsAndFlipsTurnBothPictures) {
  Find<QSlider>(f(), "TrackBarSize")->setValue(60);
  const RgbImage picture = TestPicture(120, 90);
  Open(picture);  // slider moves to 120; bring it back to 60
  Find<QSlider>(f(), "TrackBarSize")->setValue(60);
  ASSERT_EQ(f().Image().WorkingImage().width(), 60);
  ASSERT_EQ(f().Image().WorkingImage().height(), 45);
  Find<QPushButton>(f(), "ButtonRotate90")->click();
  EXPECT_EQ(f().Image().WorkingImage().width(), 45);
  EXPECT_EQ(f().Image().WorkingImage().height(), 60);
  EXPECT_EQ(f().Image().ArtLines().size(), 60u);
  EXPECT_EQ(f().Image().ArtLines()[0].size(), 90u);
  EXPECT_EQ(Find<QSlider>(f(), "TrackBarSize")->value(), 60);
  EXPECT_EQ(Find<ImageView>(f(), "ImageOrg")->Picture(), Rotate(picture, 90));

  Find<QPushButton>(f(), "Button180")->click();
  Find<QPushButton>(f(), "ButtonRotate270")->click();
  Find<QPushButton>(f(), "ButtonFlipH")->click();
  Find<QPushButton>(f(), "ButtonFlipV")->click();
  const RgbImage expected = FlipVertical(FlipHorizontal(Rotate(picture, 180)));
  EXPECT_EQ(Find<ImageView>(f(), "ImageOrg")->Picture(), expected);
  EXPECT_EQ(f().Image().ArtLines(), EngineRows(f().Image().WorkingImage().picture()));
}

TEST_F(WindowImage, FreeRotationTurnsClockwiseForPositiveNumbersAndRefusesOtherTexts) {
  const RgbImage picture = TestPicture(60, 40);
  Open(picture);
  h.dialogs.inputAnswers.push_back(QString("30"));
  Find<QPushButton>(f(), "ButtonRotateFree")->click();
  EXPECT_EQ(f().Image().RotationText(), "30");
  EXPECT_EQ(Find<ImageView>(f(), "ImageOrg")->Picture(), Rotate(picture, -30));
  EXPECT_GT(f().Image().WorkingImage().width(), 60);
  EXPECT_EQ(f().Image().ArtLines(), EngineRows(f().Image().WorkingImage().picture()));

  const RgbImage turned = f().Image().WorkingImage().picture();
  h.dialogs.inputAnswers.push_back(QString("abc"));
  EXPECT_THROW(f().Handle("ButtonRotateFree"), Error);
  EXPECT_EQ(f().Image().WorkingImage().picture(), turned);
  // The refused text is the next proposal; cancelling changes nothing.
  f().Handle("ButtonRotateFree");
  ASSERT_EQ(h.dialogs.inputRequests.size(), 3u);
  EXPECT_EQ(h.dialogs.inputRequests[0], "");
  EXPECT_EQ(h.dialogs.inputRequests[2], "abc");
  EXPECT_EQ(f().Image().WorkingImage().picture(), turned);
}

TEST_F(WindowImage, TheFreeBoxTurnsEveryTypedNumberWithinOneCircle) {
  const RgbImage picture = TestPicture(60, 40);
  const struct {
    const char* text;
    double turn;  // counter-clockwise, as Rotate takes it
  } cases[] = {{"-2147483648", 128}, {"2147483647", -127}, {"390", -30}, {"-450", 90}};
  for (const auto& c : cases) {
    Open(picture);
    h.dialogs.inputAnswers.push_back(QString(c.text));
    Find<QPushButton>(f(), "ButtonRotateFree")->click();
    EXPECT_EQ(Find<ImageView>(f(), "ImageOrg")->Picture(), Rotate(picture, c.turn)) << c.text;
  }
}

TEST_F(WindowImage, CornersAFreeRotationUncoversStayWhiteAfterAnAdjustment) {
  Open(RgbImage(60, 40, Rgb{40, 120, 60}));
  Find<QSlider>(f(), "TrackBarBrightness")->setValue(-50);
  h.dialogs.inputAnswers.push_back(QString("30"));
  Find<QPushButton>(f(), "ButtonRotateFree")->click();
  const RgbImage& working = f().Image().WorkingImage().picture();
  EXPECT_EQ(working.at(0, 0), kWhite);
  EXPECT_EQ(working.at(working.width() - 1, working.height() - 1), kWhite);
  EXPECT_EQ(Find<ImageView>(f(), "ImageOrg")->Picture().at(0, 0), kWhite);
  // White cells take the lightest symbol of the set, as on an unturned white picture.
  const std::string& top = f().Image().ArtLines()[0];
  EXPECT_EQ(top.substr(0, 2), "  ");
}

TEST_F(WindowImage, FileMenuOpenAndSaveActOnThePageThatShows) {
  f().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f()));
  // Captions from a language file leave the shortcuts alone.
  f().SetLanguage("Russian");
  EXPECT_EQ(Find<QAction>(f(), "MOpen")->text(), QString("Открыть…"));
  auto* pages = Find<QTabWidget>(f(), "PageControl2");
  struct Case {
    const char* page;
    bool opens;
    const char* openFilter;  // a type the page's open dialog offers
    const char* saveFilter;  // a type the page's save dialog offers
  };
  const Case cases[] = {
      {"TabSheetImage", true, "*.jpg", "*.htm"},
      {"TabSheetText", false, "", "*.rtf"},
      {"TabSheetEditor", true, "*.txt", "*.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    pages->setCurrentWidget(Find<QWidget>(f(), c.page));
    h.dialogs.openRequests.clear();
    h.dialogs.saveRequests.clear();
    EXPECT_EQ(Find<QAction>(f(), "MOpen")->isEnabled(), c.opens);
    QTest::keyClick(&f(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(h.dialogs.openRequests.size(), c.opens ? 1u : 0u);
    QTest::keyClick(&f(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(h.dialogs.saveRequests.size(), 1u);
    auto offers = [](const FileDialogSettings& dialog, const char* pattern) {
      for (const FileFilter& filter : dialog.filters)
        if (filter.patterns.contains(QLatin1String(pattern))) return true;
      return false;
    };
    if (c.opens) {
      EXPECT_TRUE(offers(h.dialogs.openRequests[0], c.openFilter));
    }
    EXPECT_TRUE(offers(h.dialogs.saveRequests[0], c.saveFilter));
  }
}

TEST_F(WindowImage, ADraggedSliderShowsItsValue) {
  for (const char* name :
       {"TrackBarBrightness", "TrackBarContrast", "TrackBarSaturation", "TrackBarSize"}) {
    auto* slider = Find<QSlider>(f(), name);
    slider->setSliderDown(true);
    slider->setSliderPosition(slider->value() + 3);
    EXPECT_EQ(QToolTip::text(), QString::number(slider->value())) << name;
    slider->setSliderDown(false);
  }
}

TEST(WindowWholeNumber, ReadsWhatTheRotationBoxAccepts) {
  struct Case {
    const char* text;
    int value;
  } good[] = {{"30", 30},
              {"-30", -30},
              {"+7", 7},
              {"  45", 45},
              {"$1E", 30},
              {"0x1e", 30},
              {"2147483647", 2147483647},
              {"-2147483648", -2147483647 - 1}};
  for (const Case& c : good) EXPECT_EQ(ParseWholeNumber(c.text), c.value) << c.text;
  for (const char* bad : {"", "abc", "30 ", "3.5", "-", "0x", "2147483648", "12abc"}) {
    try {
      ParseWholeNumber(bad);
      ADD_FAILURE() << bad;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), "'" + std::string(bad) + "' is not a valid integer value");
    }
  }
}

TEST_F(WindowImage, SymbolOptionsEnableTheirPartnersAndConvertAgain) {
  const RgbImage picture = TestPicture(40, 30);
  Open(picture);
  const RgbImage& working = f().Image().WorkingImage().picture();
  ConvertOptions options;

  // Fixed symbol: "@" and a space; EditSymbol enabled after the conversion.
  Find<QCheckBox>(f(), "CheckBoxRandom")->click();
  EXPECT_FALSE(Find<QComboBox>(f(), "ComboBoxSet")->isEnabled());
  EXPECT_TRUE(Find<LimitedEdit>(f(), "EditSymbol")->isEnabled());
  options.preset = false;
  EXPECT_EQ(f().Image().ArtLines(), ConvertImage(working, options).artLines);
  Find<LimitedEdit>(f(), "EditSymbol")->setText("x");
  options.fixedSymbol = "x";
  EXPECT_EQ(f().Image().ArtLines(), ConvertImage(working, options).artLines);

  // Custom symbols, then the sentence, then symbols again; the field shows each set's start.
  EXPECT_EQ(Find<QLineEdit>(f(), "EditSymbols")->cursorPosition(), 0);
  Find<QCheckBox>(f(), "CheckBoxCustom")->click();
  EXPECT_TRUE(Find<RadioGroup>(f(), "RadioGroupCustom")->isEnabled());
  EXPECT_TRUE(Find<QLineEdit>(f(), "EditSymbols")->isEnabled());
  options.custom = true;
  EXPECT_EQ(f().Image().ArtLines(), ConvertImage(working, options).artLines);
  Find<RadioGroup>(f(), "RadioGroupCustom")->Button(1)->click();
  EXPECT_EQ(Find<QLineEdit>(f(), "EditSymbols")->text(), "ASCII ");
  options.customMode = kCustomSentence;
  options.customText = "ASCII ";
  EXPECT_EQ(f().Image().ArtLines(), ConvertImage(working, options).artLines);
  Find<RadioGroup>(f(), "RadioGroupCustom")->Button(0)->click();
  EXPECT_EQ(Find<QLineEdit>(f(), "EditSymbols")->text().toStdString(), DefaultSymbolAlphabet);
  EXPECT_EQ(Find<QLineEdit>(f(), "EditSymbols")->cursorPosition(), 0);

  // A text set without the focus does not convert.
  const std::vector<std::string> before = f().Image().ArtLines();
  Find<QLineEdit>(f(), "EditSymbols")->setText("AB");
  EXPECT_EQ(f().Image().ArtLines(), before);
  // A click on the item already chosen keeps the typed text.
  Find<RadioGroup>(f(), "RadioGroupCustom")->Button(0)->click();
  EXPECT_EQ(Find<QLineEdit>(f(), "EditSymbols")->text(), "AB");
  EXPECT_EQ(f().Image().ArtLines(), before);

  Find<QCheckBox>(f(), "CheckBoxCustom")->click();
  EXPECT_FALSE(Find<RadioGroup>(f(), "RadioGroupCustom")->isEnabled());
  EXPECT_FALSE(Find<QLineEdit>(f(), "EditSymbols")->isEnabled());
  Find<QCheckBox>(f(), "CheckBoxRandom")->click();
  EXPECT_TRUE(Find<QComboBox>(f(), "ComboBoxSet")->isEnabled());
  EXPECT_FALSE(Find<LimitedEdit>(f(), "EditSymbol")->isEnabled());
}

// Dither and the Fill style: the converter's options of those names, each a conversion.
TEST_F(WindowImage, DitherAndFillConvertWithThoseOptions) {
  Open(TestPicture(40, 30));
  const RgbImage& working = f().Image().WorkingImage().picture();
  ConvertOptions options;
  const RgbImage plain = f().Image().ArtPicture();
  Find<QCheckBox>(f(), "CheckBoxDither")->click();
  options.dither = true;
  EXPECT_EQ(f().Image().ArtLines(), ConvertImage(working, options).artLines);
  ChooseStyle(f(), ArtStyle::kFill);
  options.style = ArtStyle::kFill;
  const ConvertResult fill = ConvertImage(working, options);
  EXPECT_EQ(f().Image().ArtLines(), fill.artLines);
  // The first cell's box, above its glyphs, in the box colour of its pixel's shade pair.
  const RgbImage filled = f().Image().ArtPicture();
  EXPECT_EQ(filled.at(0, 0), fill.background.at(0, 0));
  EXPECT_NE(filled, plain);
  Find<QCheckBox>(f(), "CheckBoxDither")->click();
  ChooseStyle(f(), ArtStyle::kText);
  EXPECT_EQ(f().Image().ArtPicture(), plain);
}

// Blocks: a cell per two pixel rows, drawn as two rectangles of their colours; another style
// chosen after it converts in that style.
TEST_F(WindowImage, BlocksDrawTwoPixelRowsACell) {
  Open(TestPicture(40, 30));
  const RgbImage& working = f().Image().WorkingImage().picture();
  ChooseStyle(f(), ArtStyle::kFill);
  ChooseStyle(f(), ArtStyle::kBlocks);
  ConvertOptions options;
  options.style = ArtStyle::kBlocks;
  EXPECT_EQ(f().Image().ArtLines(), ConvertImage(working, options).artLines);
  EXPECT_EQ(f().Image().ArtLines().size(), 15u);
  const RgbImage art = f().Image().ArtPicture();
  // The first cell is 6 × 13 pixels at 8 points: rows 0..5 the upper pixel, 6.. the lower.
  EXPECT_EQ(art.at(0, 0), working.at(0, 0));
  EXPECT_EQ(art.at(5, 5), working.at(0, 0));
  EXPECT_EQ(art.at(0, 7), working.at(0, 1));
  EXPECT_EQ(art.at(6, 0), working.at(1, 0));
  ChooseStyle(f(), ArtStyle::kFill);
  options.style = ArtStyle::kFill;
  EXPECT_EQ(f().Image().ArtLines(), ConvertImage(working, options).artLines);
}

// Each entry of the Style drop-down converts in its style (the block style paints the first
// cell's corner in the first pixel's colour, the fill style in its box colour, the text style
// leaves it background, the mosaic paints it in one of its cell's two colours),
// and the chosen style is the one the next start shows and converts in.
TEST(WindowStyle, EachStyleConvertsInItsStyleAndIsRestoredAtTheNextStart) {
  const RgbImage picture = TestPicture(40, 30);
  for (const StyleEntry& entry : StyleEntries()) {
    SCOPED_TRACE(entry.settingName);
    WindowHarness h;
    h.WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
    const QString path = h.WritePicture("pic.png", picture);
    for (int run = 0; run < 2; ++run) {
      TForm1& f = h.Start(true);
      auto* combo = Find<QComboBox>(f, "ComboBoxStyle");
      if (run == 0) {
        EXPECT_EQ(combo->currentIndex(), 0);  // a file without the key: Text
        ChooseStyle(f, entry.style);
      }
      EXPECT_EQ(combo->currentIndex(), &entry - StyleEntries().data());
      h.dialogs.openAnswers.push_back(path);
      Find<QPushButton>(f, "ButtonOpenImage")->click();
      // The mosaic and the shapes convert their finer samples, the other styles the working
      // image.
      const RgbImage& source = f.Image().ArtSourcePicture();
      const bool fine = entry.style == ArtStyle::kMosaic || entry.style == ArtStyle::kShapes;
      EXPECT_EQ(source.width() == f.Image().WorkingImage().width(), !fine);
      ConvertOptions options;
      options.style = entry.style;
      options.shapeGlyphs = ShapeGlyphsFor(f.ArtFontSpec(), ChooseSymbolSet(options));
      const ConvertResult expected = ConvertImage(source, options);
      EXPECT_EQ(f.Image().ArtLines(), expected.artLines);
      const Rgb corner = f.Image().ArtPicture().at(0, 0);
      if (fine)
        EXPECT_TRUE(corner == expected.foreground.at(0, 0) ||
                    corner == expected.background.at(0, 0));
      else if (entry.style == ArtStyle::kFill)
        EXPECT_EQ(corner, expected.background.at(0, 0));
      else
        EXPECT_EQ(corner == source.at(0, 0), entry.style != ArtStyle::kText);
      h.Close();
      EXPECT_NE(h.ReadSettingsText().find(std::string("artStyle=") + entry.settingName + "\r\n"),
                std::string::npos);
    }
  }
}

// Shapes has nothing to choose with a fixed symbol or a sentence: its entry is greyed with the
// reason, the art is the text style's, and choosing a set again brings the shapes back.
TEST(WindowStyle, ShapesIsGreyedWhereTheSymbolsGiveNoChoice) {
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\nartStyle=shapes\r\n");
  TForm1& f = h.Start(true);
  h.dialogs.openAnswers.push_back(h.WritePicture("pic.png", TestPicture(40, 30)));
  Find<QPushButton>(f, "ButtonOpenImage")->click();
  auto* combo = Find<QComboBox>(f, "ComboBoxStyle");
  auto* model = qobject_cast<QStandardItemModel*>(combo->model());
  ASSERT_NE(model, nullptr);
  QStandardItem* shapes = model->item(combo->currentIndex());
  ASSERT_EQ(StyleEntries()[static_cast<size_t>(combo->currentIndex())].style, ArtStyle::kShapes);
  EXPECT_TRUE(shapes->isEnabled());
  const std::vector<std::string> shaped = f.Image().ArtLines();
  for (const char* mode : {"fixed", "sentence"}) {
    SCOPED_TRACE(mode);
    if (std::string(mode) == "fixed") {
      Find<QCheckBox>(f, "CheckBoxRandom")->click();
    } else {
      Find<QCheckBox>(f, "CheckBoxCustom")->click();
      Find<RadioGroup>(f, "RadioGroupCustom")->Button(1)->click();
    }
    EXPECT_FALSE(shapes->isEnabled());
    EXPECT_FALSE(shapes->toolTip().isEmpty());
    ConvertOptions options = f.Image().GatherConvertOptions();
    EXPECT_EQ(EffectiveStyle(options), ArtStyle::kText);
    EXPECT_EQ(f.Image().ArtLines(),
              ConvertImage(f.Image().WorkingImage().picture(), options).artLines);
    if (std::string(mode) == "fixed") {
      Find<QCheckBox>(f, "CheckBoxRandom")->click();
    } else {
      Find<QCheckBox>(f, "CheckBoxCustom")->click();
    }
  }
  EXPECT_TRUE(shapes->isEnabled());
  EXPECT_EQ(f.Image().ArtLines(), shaped);
}

// A mosaic that would read more samples than their limit is refused with its reason: the
// drop-down goes back to the art's style and the art stays; a narrower one is made.
TEST(WindowStyle, AMosaicPastTheSampleLimitIsRefusedAndTheArtStays) {
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
  TForm1& f = h.Start(true);
  // 40 cells of 16000 rows: 320 x 192000 samples.
  h.dialogs.openAnswers.push_back(h.WritePicture("tall.png", TestPicture(40, 16000)));
  Find<QPushButton>(f, "ButtonOpenImage")->click();
  const std::vector<std::string> text = f.Image().ArtLines();
  ASSERT_EQ(text.size(), 16000u);
  const size_t errors = TestErrors().size();
  ChooseStyle(f, ArtStyle::kMosaic);
  ASSERT_EQ(TestErrors().size(), errors + 1);
  EXPECT_TRUE(TestErrors().back().contains("samples, more than the limit of 32000000"))
      << TestErrors().back().toStdString();
  EXPECT_EQ(Find<QComboBox>(f, "ComboBoxStyle")->currentIndex(), 0);
  EXPECT_EQ(f.Image().ArtLines(), text);
  Find<QSlider>(f, "TrackBarSize")->setValue(10);
  ChooseStyle(f, ArtStyle::kMosaic);
  EXPECT_EQ(TestErrors().size(), errors + 1);
  EXPECT_EQ(f.Image().ArtLines().size(), 2000u);  // 4000 pixel rows, two a cell
}

// A stored style this version does not know shows Text, and stays stored until the user
// chooses another.
TEST(WindowStyle, AnUnknownStoredStyleShowsTextAndIsKeptUntilAnotherIsChosen) {
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\nartStyle=sketch\r\n");
  TForm1& f = h.Start(true);
  EXPECT_EQ(Find<QComboBox>(f, "ComboBoxStyle")->currentIndex(), 0);
  EXPECT_EQ(f.Image().GatherConvertOptions().style, ArtStyle::kText);
  h.Close();
  EXPECT_NE(h.ReadSettingsText().find("artStyle=sketch\r\n"), std::string::npos);
  ChooseStyle(h.Start(true), ArtStyle::kBlocks);
  ChooseStyle(h.form(), ArtStyle::kText);
  h.Close();
  EXPECT_NE(h.ReadSettingsText().find("artStyle=text\r\n"), std::string::npos);
}

// The drop-down's entries and its label follow the language; the chosen entry stays.
TEST(WindowStyle, TheEntriesAndTheLabelFollowTheLanguage) {
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
  TForm1& f = h.Start(true);
  auto* combo = Find<QComboBox>(f, "ComboBoxStyle");
  auto* label = Find<QLabel>(f, "LabelStyle");
  ChooseStyle(f, ArtStyle::kBlocks);
  const struct {
    const char* menuItem;
    std::vector<QString> texts;  // the label, then the entries
  } languages[] = {
      {"MLangRussian", {"Стиль:", "Текст", "Заливка", "Блоки", "Мозаика", "Формы"}},
      {"MLangFrench", {"Style :", "Texte", "Remplir", "Blocs", "Mosaïque", "Formes"}},
      {"MLangArabic", {"النمط:", "نص", "تعبئة", "كتل", "فسيفساء", "أشكال"}},
      {"MLangEnglish", {"Style:", "Text", "Fill", "Blocks", "Mosaic", "Shapes"}},
  };
  for (const auto& language : languages) {
    SCOPED_TRACE(language.menuItem);
    Find<QAction>(f, language.menuItem)->trigger();
    EXPECT_EQ(label->text(), language.texts[0]);
    ASSERT_EQ(combo->count(), static_cast<int>(StyleEntries().size()));
    ASSERT_EQ(language.texts.size(), StyleEntries().size() + 1);  // a new style needs its texts
    for (int i = 0; i < combo->count(); ++i) EXPECT_EQ(combo->itemText(i), language.texts[i + 1]);
    EXPECT_EQ(combo->currentIndex(), 2);
  }
  // Each entry's key names its place in the drop-down.
  for (size_t i = 0; i < StyleEntries().size(); ++i) {
    const LanguageKey* key = FindLanguageKey(StyleEntries()[i].captionKey);
    ASSERT_NE(key, nullptr);
    EXPECT_STREQ(key->control, "ComboBoxStyle");
    EXPECT_EQ(key->item, static_cast<int>(i));
  }
}

TEST_F(WindowImage, TypingConvertsWithTheTypedSet) {
  Open(TestPicture(40, 30));
  f().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f()));
  const RgbImage& working = f().Image().WorkingImage().picture();

  // A set typed into the preset box is the set.
  Find<QComboBox>(f(), "ComboBoxSet")->lineEdit()->clear();
  Find<QComboBox>(f(), "ComboBoxSet")->setFocus();
  QTest::keyClicks(Find<QComboBox>(f(), "ComboBoxSet"), "ab");
  EXPECT_EQ(Find<QComboBox>(f(), "ComboBoxSet")->currentText(), "ab");
  ConvertOptions options;
  options.presetText = "ab";
  EXPECT_EQ(f().Image().ArtLines(), ConvertImage(working, options).artLines);

  // Custom symbols typed into their box convert at every key, but an empty box keeps the art.
  Find<QCheckBox>(f(), "CheckBoxCustom")->click();
  Find<QLineEdit>(f(), "EditSymbols")->setFocus();
  Find<QLineEdit>(f(), "EditSymbols")->selectAll();
  QTest::keyClicks(Find<QLineEdit>(f(), "EditSymbols"), "Xo");
  options.custom = true;
  options.customText = "Xo";
  EXPECT_EQ(f().Image().ArtLines(), ConvertImage(working, options).artLines);
  QTest::keyClick(Find<QLineEdit>(f(), "EditSymbols"), Qt::Key_Backspace);
  QTest::keyClick(Find<QLineEdit>(f(), "EditSymbols"), Qt::Key_Backspace);
  EXPECT_EQ(Find<QLineEdit>(f(), "EditSymbols")->text(), "");
  options.customText = "X";
  EXPECT_EQ(f().Image().ArtLines(), ConvertImage(working, options).artLines);
}

TEST_F(WindowImage, TheBackgroundColourReachesSwatchArtAndPreview) {
  Open(TestPicture(40, 30));
  h.dialogs.colorAnswers.push_back(QColor(10, 20, 200));
  Find<ColorSwatch>(f(), "ImageColorBG")->clicked();
  const TColor blue = 10 + 256 * 20 + 65536 * 200;
  EXPECT_EQ(f().Image().BackgroundColor(), static_cast<TColor>(blue));
  EXPECT_EQ(Find<ColorSwatch>(f(), "ImageColorBG")->Color(), QColor(10, 20, 200));
  EXPECT_EQ(Find<ImageView>(f(), "ImageASCII")->Background(), static_cast<TColor>(blue));
  EXPECT_EQ(Find<ImageView>(f(), "ImageOrg")->Background(), static_cast<TColor>(blue));
  const RgbImage& art = f().Image().ArtPicture();
  EXPECT_EQ(art.at(art.width() - 1, art.height() - 1), (Rgb{10, 20, 200}));

  // Cancelled: nothing changes, and the dialog opened on the current colour.
  const std::vector<std::string> lines = f().Image().ArtLines();
  Find<ColorSwatch>(f(), "ImageColorBG")->clicked();
  ASSERT_EQ(h.dialogs.colorRequests.size(), 2u);
  EXPECT_EQ(h.dialogs.colorRequests[1], QColor(10, 20, 200));
  EXPECT_EQ(f().Image().BackgroundColor(), static_cast<TColor>(blue));
}

// A logo's transparent part is background in every style, whatever the background colour:
// not the white it is read as.
TEST_F(WindowImage, TransparentPartsOfAPictureStayBackground) {
  QImage logo(40, 30, QImage::Format_ARGB32);
  logo.fill(Qt::transparent);
  for (int y = 10; y < 20; ++y)
    for (int x = 10; x < 30; ++x) logo.setPixel(x, y, qRgba(200, 0, 0, 255));
  const QString path = QString::fromStdString(h.Dir() + "logo.png");
  ASSERT_TRUE(logo.save(path));
  h.dialogs.openAnswers.push_back(path);
  Find<QPushButton>(f(), "ButtonOpenImage")->click();
  h.dialogs.colorAnswers.push_back(QColor(0, 0, 0));
  Find<ColorSwatch>(f(), "ImageColorBG")->clicked();
  const RgbImage& working = f().Image().WorkingImage().picture();
  ASSERT_FALSE(working.opaque());
  ConvertOptions options;
  options.bgColor = 0;
  for (const StyleEntry& entry : StyleEntries()) {
    ChooseStyle(f(), entry.style);
    options.style = entry.style;
    options.shapeGlyphs = ShapeGlyphsFor(f().ArtFontSpec(), ChooseSymbolSet(options));
    // The mosaic converts its samples, which keep the transparency too.
    const RgbImage& source = f().Image().ArtSourcePicture();
    ASSERT_FALSE(source.opaque());
    EXPECT_EQ(f().Image().ArtLines(), ConvertImage(source, options).artLines);
    const RgbImage& art = f().Image().ArtPicture();
    // The first row of cells lies on the transparent part; the logo shows in the middle.
    for (int x = 0; x < art.width(); ++x) ASSERT_EQ(art.at(x, 0), kBlack) << x;
    EXPECT_NE(std::count(art.pixels().begin(), art.pixels().end(), kBlack),
              static_cast<long>(art.pixels().size()));
  }
}

}  // namespace
}  // namespace tessitype
