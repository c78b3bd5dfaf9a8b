// The clipboard: the art copied in three formats at once or one at a time, a picture pasted or
// dropped as data, a file list pasted.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QUrl>

#include "app/controls.h"
#include "app/image_page.h"
#include "app/image_view.h"
#include "window_test_support.h"

namespace tessitype {
namespace {

class WindowClipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.StartActive());
    QGuiApplication::clipboard()->clear();
  }
  TForm1& f() { return h.form(); }

  void Open(const RgbImage& picture) {
    h.dialogs.openAnswers.push_back(h.WritePicture("pic.png", picture));
    Find<QPushButton>(f(), "ButtonOpenImage")->click();
  }
  static QImage AsQImage(const RgbImage& picture) {
    return QImage(reinterpret_cast<const uchar*>(picture.pixels().data()), picture.width(),
                  picture.height(), picture.width() * 3, QImage::Format_RGB888)
        .copy();
  }
  QString ArtText() {
    QStringList lines;
    for (const std::string& line : f().Image().ArtLines()) lines << QString::fromStdString(line);
    return lines.join('\n');
  }

  WindowHarness h;
};

TEST_F(WindowClipboard, CtrlCPutsTheArtAsTextHtmlAndPictureAtOnce) {
  Open(TestPicture(40, 30));
  // Nothing on the clipboard before there is art to copy... then all three formats.
  Find<ImageView>(f(), "ImageASCII")->setFocus();
  QTest::keyClick(&f(), Qt::Key_C, Qt::ControlModifier);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->text(), ArtText());
  ASSERT_TRUE(data->hasHtml());
  const QString html = data->html();
  // The compact page's table and its style sheet, not a whole page.
  EXPECT_TRUE(html.startsWith("<STYLE>")) << html.left(80).toStdString();
  EXPECT_TRUE(html.contains("<table"));
  EXPECT_TRUE(html.endsWith("</table>"));
  EXPECT_FALSE(html.contains("<TITLE>"));
  // The first cell in its pixel's colour.
  const Rgb first = f().Image().WorkingImage().picture().at(0, 0);
  EXPECT_TRUE(html.contains(QColor(first.r, first.g, first.b).name(QColor::HexRgb).toUpper()))
      << html.left(600).toStdString();
  ASSERT_TRUE(data->hasImage());
  EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB888),
            AsQImage(f().Image().ArtOwnPicture()));
}

TEST_F(WindowClipboard, TheMenuCopiesOneFormatAlone) {
  // Before any art the clipboard keeps what it holds.
  QGuiApplication::clipboard()->setText("mine");
  Find<QAction>(f(), "MCopyArt")->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "mine");

  Open(TestPicture(20, 10));
  struct Case {
    const char* action;
    bool text, html, image;
  };
  for (const Case& c :
       {Case{"MCopyText", true, false, false}, Case{"MCopyHtml", false, true, false},
        Case{"MCopyPicture", false, false, true}}) {
    SCOPED_TRACE(c.action);
    Find<QAction>(f(), c.action)->trigger();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(data->hasText(), c.text);
    EXPECT_EQ(data->hasHtml(), c.html);
    EXPECT_EQ(data->hasImage(), c.image);
  }
  // The menu speaks the language in use.
  f().SetLanguage("Russian");
  EXPECT_EQ(Find<QAction>(f(), "MPastePicture")->text(), QString("Вставить изображение"));
}

TEST_F(WindowClipboard, APastedOrDroppedPictureBecomesTheSourceNamedClipboard) {
  const RgbImage picture = TestPicture(64, 48);
  QGuiApplication::clipboard()->setImage(AsQImage(picture));
  Find<ImageView>(f(), "ImageASCII")->setFocus();
  QTest::keyClick(&f(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(f().Image().ImageFileName(), "clipboard");
  EXPECT_EQ(Find<TextPanel>(f(), "PanelSize")->text(), "64x48");
  EXPECT_EQ(Find<ImageView>(f(), "ImageOrg")->Picture(), picture);
  EXPECT_FALSE(f().Image().ArtLines().empty());

  // A picture dragged out of a browser comes as data too.
  const RgbImage other = TestPicture(30, 20);
  QMimeData mime;
  mime.setImageData(AsQImage(other));
  const QPoint where(f().width() / 2, f().height() / 2);
  QDragEnterEvent enter(where, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&f(), &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(where), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&f(), &drop);
  EXPECT_EQ(Find<ImageView>(f(), "ImageOrg")->Picture(), other);
  EXPECT_EQ(f().Image().ImageFileName(), "clipboard");
}

TEST_F(WindowClipboard, APastedFileListOpensItsFirstPictureAndTextIsNoPicture) {
  const QString path = h.WritePicture("copied.png", TestPicture(32, 16));
  auto* files = new QMimeData;
  files->setUrls({QUrl::fromLocalFile(path)});
  QGuiApplication::clipboard()->setMimeData(files);
  Find<QAction>(f(), "MPastePicture")->trigger();
  EXPECT_EQ(f().Image().ImageFileName(), "copied.png");

  QGuiApplication::clipboard()->setText("no picture here");
  Find<QAction>(f(), "MPastePicture")->trigger();
  EXPECT_EQ(f().Image().ImageFileName(), "copied.png");
  EXPECT_EQ(f().statusBar()->currentMessage(), "The clipboard holds no picture.");
}

}  // namespace
}  // namespace tessitype
