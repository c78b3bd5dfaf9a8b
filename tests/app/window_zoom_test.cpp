// The preview's and the art view's zoom, the typed width, and the window's shortcuts in the
// manual.

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include "app/controls.h"
#include "app/image_page.h"
#include "app/image_view.h"
#include "window_test_support.h"

namespace tessitype {
namespace {

class WindowZoom : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(h.StartActive()); }
  TForm1& f() { return h.form(); }
  ImageView* Art() { return Find<ImageView>(f(), "ImageASCII"); }
  ImageView* Preview() { return Find<ImageView>(f(), "ImageOrg"); }

  void Open(const RgbImage& picture) {
    h.dialogs.openAnswers.push_back(h.WritePicture("pic.png", picture));
    Find<QPushButton>(f(), "ButtonOpenImage")->click();
    QCoreApplication::processEvents();
  }

  // What the view shows, as its viewport's pixels.
  static QImage Shown(ImageView* view) {
    return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB888);
  }

  WindowHarness h;
};

// The mean colour of a picture's pixels, per channel.
std::array<double, 3> Mean(const QImage& image, QRect part) {
  std::array<double, 3> sum{};
  for (int y = part.top(); y <= part.bottom(); ++y)
    for (int x = part.left(); x <= part.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      sum[0] += c.red();
      sum[1] += c.green();
      sum[2] += c.blue();
    }
  for (double& s : sum) s /= static_cast<double>(part.width()) * part.height();
  return sum;
}

QImage AsQImage(const RgbImage& picture) {
  return QImage(reinterpret_cast<const uchar*>(picture.pixels().data()), picture.width(),
                picture.height(), picture.width() * 3, QImage::Format_RGB888)
      .copy();
}

TEST_F(WindowZoom, FitShowsTheWholeArtAndKeepsFittingWhenTheArtChanges) {
  Open(TestPicture(640, 480));
  ASSERT_EQ(Art()->ShownZoom(), 100);  // the starting state: the art at its own size
  ASSERT_GT(Art()->horizontalScrollBar()->maximum(), 0);
  QTest::keyClick(&f(), Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(Art()->ZoomSetting(), kFitZoom);
  EXPECT_EQ(Preview()->ZoomSetting(), 100);  // the pointer was not on the preview

  for (int width : {300, 40}) {
    SCOPED_TRACE(width);
    Find<QSlider>(f(), "TrackBarSize")->setValue(width);
    QCoreApplication::processEvents();
    EXPECT_EQ(Art()->ZoomSetting(), kFitZoom);
    EXPECT_EQ(Art()->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(Art()->verticalScrollBar()->maximum(), 0);
    const QRect shown = Art()->PictureRect();
    EXPECT_TRUE(Art()->viewport()->rect().contains(shown));
    // Fitted: it touches two sides of the view.
    EXPECT_TRUE(shown.width() >= Art()->viewport()->width() - 1 ||
                shown.height() >= Art()->viewport()->height() - 1);
    // The whole art, reduced: its mean colour is the art's own.
    const QImage own = AsQImage(f().Image().ArtOwnPicture());
    EXPECT_NEAR(static_cast<double>(shown.width()) / shown.height(),
                static_cast<double>(own.width()) / own.height(), 0.02);
    const auto expected = Mean(own, own.rect());
    const auto got = Mean(Shown(Art()), shown);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], expected[c], 2.0);
    EXPECT_EQ(Find<QLabel>(f(), "LabelZoom")->text(),
              QString("Preview 100 %, art %1 %").arg(Art()->ShownZoom()));
  }
}

TEST_F(WindowZoom, KeysStepTheZoomAndAnEnlargedArtShowsEachPixelAsASquare) {
  Open(TestPicture(64, 48));
  QTest::keyClick(&f(), Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(Art()->ZoomSetting(), 125);
  QTest::keyClick(&f(), Qt::Key_Equal, Qt::ControlModifier);
  EXPECT_EQ(Art()->ZoomSetting(), 150);
  for (int i = 0; i < 3; ++i) QTest::keyClick(&f(), Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(Art()->ZoomSetting(), 75);

  Art()->SetZoom(200);
  QCoreApplication::processEvents();
  const QImage shown = Shown(Art());
  const RgbImage own = f().Image().ArtOwnPicture();
  const QRect at = Art()->PictureRect();
  ASSERT_EQ(at.size(), QSize(own.width() * 2, own.height() * 2));
  int compared = 0;
  for (int y = 0; y < own.height(); y += 7)
    for (int x = 0; x < own.width(); x += 5) {
      const QPoint p = at.topLeft() + QPoint(2 * x, 2 * y);
      if (!shown.rect().contains(p + QPoint(1, 1))) continue;
      const Rgb want = own.at(x, y);
      for (QPoint d : {QPoint(0, 0), QPoint(1, 1)}) {
        const QColor c = shown.pixelColor(p + d);
        EXPECT_EQ(QColor(want.r, want.g, want.b), c) << x << "," << y;
      }
      ++compared;
    }
  EXPECT_GT(compared, 100);
}

TEST_F(WindowZoom, CtrlWheelZoomsTheViewUnderThePointerAroundIt) {
  Open(TestPicture(640, 480));
  ImageView* view = Preview();
  const QPoint pointer(40, 30);
  const QPoint before =
      pointer + QPoint(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
  QWheelEvent in(pointer, view->viewport()->mapToGlobal(pointer), QPoint(), QPoint(0, 120),
                 Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(view->viewport(), &in);
  EXPECT_EQ(view->ZoomSetting(), 125);
  EXPECT_EQ(Art()->ZoomSetting(), 100);
  // The picture's pixel under the pointer stays under it.
  const QPoint after =
      pointer + QPoint(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
  EXPECT_NEAR(after.x() / 1.25, before.x(), 1.0);
  EXPECT_NEAR(after.y() / 1.25, before.y(), 1.0);
  // Without Ctrl the wheel scrolls.
  const int top = view->verticalScrollBar()->value();
  QWheelEvent scroll(pointer, view->viewport()->mapToGlobal(pointer), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(view->viewport(), &scroll);
  EXPECT_EQ(view->ZoomSetting(), 125);
  EXPECT_GT(view->verticalScrollBar()->value(), top);
}

TEST_F(WindowZoom, TheZoomsAreKeptInTheSettingsFile) {
  Preview()->SetZoom(50);
  Art()->SetZoom(kFitZoom);
  h.Close();
  const std::string text = h.ReadSettingsText();
  EXPECT_NE(text.find("previewZoom=50\r\nartZoom=0\r\n"), std::string::npos) << text;

  // Read back, odd values brought within the limits.
  WindowHarness again;
  again.WriteSettingsText("[Options]\r\nfirstStart=0\r\npreviewZoom=5000\r\nartZoom=0\r\n");
  again.Start(false);
  EXPECT_EQ(Find<ImageView>(again.form(), "ImageOrg")->ZoomSetting(), kMaxZoom);
  EXPECT_EQ(Find<ImageView>(again.form(), "ImageASCII")->ZoomSetting(), kFitZoom);
}

TEST_F(WindowZoom, ATypedWidthMovesTheSliderWithinItsLimits) {
  Open(TestPicture(640, 480));
  auto* box = Find<LimitedEdit>(f(), "EditImageSize");
  struct Case {
    const char* typed;
    int width;
  };
  for (const Case& c : {Case{"40", 40}, Case{"5", 10}, Case{"999", 300}, Case{"", 300}}) {
    SCOPED_TRACE(c.typed);
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, c.typed);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(Find<QSlider>(f(), "TrackBarSize")->value(), c.width);
    EXPECT_EQ(f().Image().ImageSize(), c.width);
    EXPECT_EQ(box->text(), QString::number(c.width));
    EXPECT_EQ(f().Image().ArtLines()[0].size(), static_cast<size_t>(2 * c.width));
  }
  // Only digits are taken.
  box->selectAll();
  QTest::keyClicks(box, "4x2");
  EXPECT_EQ(box->text(), "42");
}

TEST(WindowShortcuts, TheManualNamesEveryShortcutOfTheWindow) {
  TestApp();
  WindowHarness h;
  h.Start(false);
  std::vector<QKeySequence> keys;
  for (QAction* action : h.form().findChildren<QAction*>())
    for (const QKeySequence& k : action->shortcuts()) keys.push_back(k);
  for (QShortcut* shortcut : h.form().findChildren<QShortcut*>())
    for (const QKeySequence& k : shortcut->keys()) keys.push_back(k);
  ASSERT_GE(keys.size(), 10u);
  for (const char* manual :
       {"Help - EN.html", "Help - RU.html", "Help - FR.html", "Help - AR.html"}) {
    QFile file(QStringLiteral(TESSITYPE_HELP_DIR "/") + manual);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << manual;
    const QString text = QString::fromUtf8(file.readAll());
    for (const QKeySequence& k : keys) {
      // As the manuals write keys: <kbd>Ctrl</kbd>+<kbd>O</kbd>.
      const QKeyCombination combination = k[0];
      QString written;
      if (combination.keyboardModifiers() & Qt::ControlModifier) written += "<kbd>Ctrl</kbd>+";
      if (combination.keyboardModifiers() & Qt::ShiftModifier) written += "<kbd>Shift</kbd>+";
      written += "<kbd>" + QKeySequence(combination.key()).toString() + "</kbd>";
      EXPECT_TRUE(text.contains(written)) << manual << " lacks " << written.toStdString();
    }
  }
}

}  // namespace
}  // namespace tessitype
