// The window on a screen of device pixel ratio 2 (QT_SCALE_FACTOR=2, set for this program by
// CTest before the application starts): the art view draws its glyphs with the screen's pixels,
// at every zoom, and the art picture for files stays the art's own.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/canvas_grid.h"
#include "app/canvas_model.h"
#include "app/image_page.h"
#include "app/image_view.h"
#include "app/text_page.h"
#include "banner/text_banner.h"
#include "base/safe_file.h"
#include "export/save_types.h"
#include "support/process_runner.h"
#include "support/rtf_reader.h"
#include "window_test_support.h"

namespace tessitype {
namespace {

constexpr double kRatio = 2;

class WindowHighDensity : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.StartActive());
    ASSERT_EQ(Art()->viewport()->devicePixelRatioF(), kRatio)
        << "run with QT_SCALE_FACTOR=2 in the environment, as CTest does";
  }
  TForm1& f() { return h.form(); }
  ImageView* Art() { return Find<ImageView>(f(), "ImageASCII"); }

  void Open(const RgbImage& picture) {
    h.dialogs.openAnswers.push_back(h.WritePicture("pic.png", picture));
    Find<QPushButton>(f(), "ButtonOpenImage")->click();
    QCoreApplication::processEvents();
  }

  // What the view shows, a pixel of the screen each, and where the picture lies in them.
  QImage Shown(QRect* at) {
    const QPixmap grabbed = Art()->viewport()->grab();
    EXPECT_EQ(grabbed.devicePixelRatio(), kRatio);
    const QRect logical = Art()->PictureRect().intersected(Art()->viewport()->rect());
    *at = QRect(logical.topLeft() * kRatio, logical.size() * kRatio);
    return grabbed.toImage().convertToFormat(QImage::Format_RGB888);
  }

  WindowHarness h;
};

// How many neighbours across in `part` differ where the left one is not the last column of a
// block of `block` pixels (counted from the part's left): none in a picture enlarged `block`
// times, many where the edges fall on the screen's own pixels.
int EdgesInsideBlocks(const QImage& image, const QRect& part, int block) {
  int edges = 0;
  for (int y = part.top(); y <= part.bottom(); ++y)
    for (int x = part.left(); x < part.right(); ++x)
      if ((x - part.left()) % block != block - 1 && image.pixel(x, y) != image.pixel(x + 1, y))
        ++edges;
  return edges;
}

// How many pixels of `part` differ from both their neighbours across: strokes one pixel wide,
// which a picture enlarged twice has none of.
int OnePixelWide(const QImage& image, const QRect& part) {
  int count = 0;
  for (int y = part.top(); y <= part.bottom(); ++y)
    for (int x = part.left() + 1; x < part.right(); ++x) {
      const QRgb p = image.pixel(x, y);
      count += p != image.pixel(x - 1, y) && p != image.pixel(x + 1, y);
    }
  return count;
}

// The mean colour of `part`, per channel.
std::array<double, 3> Mean(const QImage& image, const QRect& part) {
  std::array<double, 3> sum{};
  for (int y = part.top(); y <= part.bottom(); ++y)
    for (int x = part.left(); x <= part.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      sum[0] += c.red(), sum[1] += c.green(), sum[2] += c.blue();
    }
  for (double& s : sum) s /= static_cast<double>(part.width()) * part.height();
  return sum;
}

TEST_F(WindowHighDensity, TheArtViewRasterisesItsGlyphsAtTwiceThePixels) {
  Open(TestPicture(64, 48));
  ASSERT_EQ(Art()->ShownZoom(), 100);
  QRect at;
  const QImage shown = Shown(&at);
  const RgbImage own = f().Image().ArtOwnPicture();
  // The art's own part of the picture, as far as the view shows it.
  const QRect art =
      QRect(Art()->PictureRect().topLeft() * kRatio, QSize(own.width(), own.height()) * kRatio)
          .intersected(at);
  ASSERT_EQ(art.topLeft(), Art()->PictureRect().topLeft() * kRatio);
  ASSERT_GT(art.width(), 100);
  ASSERT_GT(art.height(), 100);

  // Not the art's own pixels doubled: edges between the halves of its pixels, and many pixels
  // that differ from the doubled picture.
  EXPECT_GT(EdgesInsideBlocks(shown, art, 2), art.width() * art.height() / 80);
  EXPECT_GT(OnePixelWide(shown, art), art.width() * art.height() / 200);
  int differing = 0;
  for (int y = 0; y < art.height(); ++y)
    for (int x = 0; x < art.width(); ++x) {
      const Rgb o = own.at(x / 2, y / 2);
      differing += shown.pixel(art.x() + x, art.y() + y) != qRgb(o.r, o.g, o.b);
    }
  EXPECT_GT(differing, art.width() * art.height() / 20);

  // The same art in the same place: each 2 × 2 pixels come back to the art's own colours, near
  // enough.
  double error = 0;
  for (int y = 0; y < art.height() / 2; ++y)
    for (int x = 0; x < art.width() / 2; ++x) {
      const auto m = Mean(shown, QRect(art.x() + 2 * x, art.y() + 2 * y, 2, 2));
      const Rgb o = own.at(x, y);
      error += std::abs(m[0] - o.r) + std::abs(m[1] - o.g) + std::abs(m[2] - o.b);
    }
  EXPECT_LT(error / (3.0 * (art.width() / 2) * (art.height() / 2)), 16.0);
}

TEST_F(WindowHighDensity, EveryZoomShowsTheArtWithTheScreensPixels) {
  Open(TestPicture(64, 48));
  const RgbImage ownPicture = f().Image().ArtOwnPicture();
  const QImage own(reinterpret_cast<const uchar*>(ownPicture.pixels().data()), ownPicture.width(),
                   ownPicture.height(), ownPicture.width() * 3, QImage::Format_RGB888);
  const auto expected = Mean(own, own.rect());
  struct Zoom {
    int setting;
    int block;  // the screen's pixels to a pixel of what is shown, each way
  };
  // Reduced from the art at its own size (50 %) and at the screen's (75 %); enlarged, each of
  // the screen-density art's pixels a square.
  for (const Zoom zoom : {Zoom{50, 1}, Zoom{75, 1}, Zoom{200, 2}, Zoom{kFitZoom, 1}}) {
    SCOPED_TRACE(zoom.setting);
    Art()->SetZoom(zoom.setting);
    QCoreApplication::processEvents();
    QRect at;
    const QImage shown = Shown(&at);
    ASSERT_GT(at.width(), 20);
    // The art's pixels are never shown doubled, nor halved twice over when reduced.
    EXPECT_GT(EdgesInsideBlocks(shown, at, 2 * zoom.block), at.width() * at.height() / 100);
    if (zoom.block > 1) {
      EXPECT_EQ(EdgesInsideBlocks(shown, at, zoom.block), 0);
      continue;
    }
    // Reduced: the whole art, its mean colour its own.
    ASSERT_EQ(Art()->PictureRect().size(),
              Art()->PictureRect().intersected(Art()->viewport()->rect()).size());
    const auto got = Mean(shown, at);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], expected[c], 2.0);
  }
}

TEST_F(WindowHighDensity, SavedArtIsTheArtsOwnPictureAsTheConverterMakesIt) {
  Open(TestPicture(40, 22));
  const std::string windowFile = h.MakeFolder("window") + "art.png";
  h.dialogs.saveAnswers.push_back(FileChoice{QString::fromStdString(windowFile), kSaveTypePng});
  Find<QPushButton>(f(), "ButtonSave")->click();
  ASSERT_TRUE(h.dialogs.errors.empty()) << h.dialogs.errors[0].toStdString();

  // The converter on a screen of its own size.
  const std::string cliFile = h.MakeFolder("cli") + "art.png";
  const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
  qunsetenv("QT_SCALE_FACTOR");
  const test::RunResult r =
      test::RunProgram(std::string(TESSITYPE_BUILD_DIR) + "/tessitype-convert",
                       {"-o", cliFile, h.Dir() + "pic.png"});
  qputenv("QT_SCALE_FACTOR", scale);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string windowBytes = ReadWholeFile(windowFile);
  ASSERT_FALSE(windowBytes.empty());
  EXPECT_EQ(ReadWholeFile(cliFile), windowBytes);
}

TEST_F(WindowHighDensity, TheBannerViewShowsTheBannerToolsCharactersWithTheScreensPixels) {
  // The banner is scanned from a raster of the font's own pixels, whatever the screen.
  const std::string text = "Tessitype";
  Find<QLineEdit>(f(), "EditText")->setText(QString::fromStdString(text));
  Find<QComboBox>(f(), "cmbTextType")->setCurrentIndex(kBannerColStep);
  const std::string tool = h.MakeFolder("tool") + "banner.rtf";
  const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
  qunsetenv("QT_SCALE_FACTOR");
  const test::RunResult r = test::RunProgram(std::string(TESSITYPE_BUILD_DIR) + "/tessitype-banner",
                                             {"--mode", "col-step", "-o", tool, text});
  qputenv("QT_SCALE_FACTOR", scale);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string saved = h.MakeFolder("window") + "banner.rtf";
  h.dialogs.saveAnswers.push_back(FileChoice{QString::fromStdString(saved), 0});
  Find<QPushButton>(f(), "ButtonSaveText")->click();
  EXPECT_EQ(test::RtfParagraphs(ReadWholeFile(saved)), test::RtfParagraphs(ReadWholeFile(tool)));

  // The view draws its text with the screen's pixels, not its own doubled.
  auto* view = Find<QTextEdit>(f(), "RichEditText");
  const QPixmap grabbed = view->viewport()->grab();
  EXPECT_EQ(grabbed.devicePixelRatio(), kRatio);
  const QImage shown = grabbed.toImage();
  EXPECT_EQ(shown.size(), view->viewport()->size() * kRatio);
  EXPECT_GT(EdgesInsideBlocks(shown, shown.rect(), 2), 50);
}

TEST_F(WindowHighDensity, TheEditorGridDrawsItsCharactersWithTheScreensPixels) {
  Find<QTabWidget>(f(), "PageControl2")->setCurrentWidget(Find<QWidget>(f(), "TabSheetEditor"));
  QCoreApplication::processEvents();
  auto* grid = Find<CanvasGrid>(f(), "StringGrid1");
  KeyButtons(f())[33]->click();  // "A"
  QRect written;
  for (int col = 0; col < 8; ++col) {
    const QRect cell = grid->visualRect(GridModel(f())->index(1, col));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    written |= cell;
  }
  ASSERT_EQ(f().Editor().CanvasInUse().cell(7, 1), "A");
  const QPixmap grabbed = grid->viewport()->grab();
  EXPECT_EQ(grabbed.devicePixelRatio(), kRatio);
  const QImage shown = grabbed.toImage().convertToFormat(QImage::Format_RGB888);
  const QRect part(written.topLeft() * kRatio, written.size() * kRatio);
  // The letters' edges fall on the screen's own pixels: black meets white between the two
  // halves of a logical pixel, which neither a doubled nor a smoothed enlargement gives.
  int sharp = 0;
  for (int y = part.top(); y <= part.bottom(); ++y)
    for (int x = part.left(); x < part.right(); x += 2)
      sharp += std::abs(qGray(shown.pixel(x, y)) - qGray(shown.pixel(x + 1, y))) > 160;
  EXPECT_GT(sharp, 16);
}

}  // namespace
}  // namespace tessitype
