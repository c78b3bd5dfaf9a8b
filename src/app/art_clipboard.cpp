// The Image page and the clipboard: the art copied as text, HTML and a picture; a picture
// pasted or dropped as data.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QUrl>

#include "app/application.h"
#include "app/controls.h"
#include "app/editor_page.h"
#include "app/image_page.h"
#include "app/image_view.h"
#include "app/layout_helpers.h"
#include "app/text_bytes.h"
#include "app/translators.h"
#include "base/error.h"
#include "i18n/language_keys.h"
#include "render/art_renderer.h"

namespace tessitype {

void ImagePage::AddClipboardActions() {
  const auto action = [this](const char* name, const QKeySequence& keys, auto run) {
    auto* a = new QAction(
        QString::fromUtf8(FindLanguageKey((std::string(name) + "->Caption").c_str())->englishText),
        ImageASCII);
    a->setObjectName(name);
    a->setShortcut(keys);
    // While the page shows, whatever has the focus there; a text box keeps its own copy and
    // paste (it takes the keys first).
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, [this, run] {
      try {
        run(this);
      } catch (...) {
        ReportEscapedException();
      }
    });
    ImageASCII->addAction(a);
    return a;
  };
  action("MCopyArt", QKeySequence("Ctrl+C"), [](ImagePage* p) { p->CopyArt(Copied::kAll); });
  action("MCopyText", {}, [](ImagePage* p) { p->CopyArt(Copied::kText); });
  action("MCopyHtml", {}, [](ImagePage* p) { p->CopyArt(Copied::kHtml); });
  action("MCopyPicture", {}, [](ImagePage* p) { p->CopyArt(Copied::kPicture); });
  auto* line = new QAction(ImageASCII);
  line->setSeparator(true);
  ImageASCII->addAction(line);
  action("MPastePicture", QKeySequence("Ctrl+V"), [](ImagePage* p) { p->PastePicture(); });
  // The window connects it by name: the editor is not the page's to reach.
  auto* edit = new QAction(
      QString::fromUtf8(FindLanguageKey("MEditInEditor->Caption")->englishText), ImageASCII);
  edit->setObjectName("MEditInEditor");
  ImageASCII->addAction(edit);
  ImageASCII->setContextMenuPolicy(Qt::ActionsContextMenu);
}

std::vector<std::vector<CanvasCell>> ImagePage::ArtCanvasCells() const {
  std::vector<std::vector<CanvasCell>> rows;
  if (!layout_) return rows;
  const bool utf8 = artStyle_ == ArtStyle::kBlocks || artStyle_ == ArtStyle::kMosaic;
  const CellColor background = ToQColor(bgColor_).rgb() & 0xFFFFFFu;
  const RgbImage& picture = workView_.picture();
  rows.reserve(artLines_.size());
  for (size_t r = 0; r < artLines_.size(); ++r) {
    const int row = static_cast<int>(r);
    // The line's characters: bytes of the code page, or UTF-8 symbols.
    std::vector<std::uint32_t> chars;
    const std::string& line = artLines_[r];
    if (utf8) {
      const QString text = QString::fromStdString(line);
      for (char32_t cp : text.toUcs4()) chars.push_back(CanvasChar(cp));
    } else {
      for (char c : line) chars.push_back(static_cast<unsigned char>(c));
    }
    std::vector<CanvasCell>& cells = rows.emplace_back(chars.size());
    // Colours by character (blocks, mosaic, shapes), by cell of two characters (fill), or the
    // working picture's pixel on the background (text).
    const int perChar = fillText_.width() >= static_cast<int>(chars.size()) ? 1 : 2;
    for (size_t j = 0; j < chars.size(); ++j) {
      const int col = static_cast<int>(j) / perChar;
      CanvasCell& cell = cells[j];
      cell.ch = chars[j];
      if (fillText_.width() > 0 && row < fillText_.height() && col < fillText_.width()) {
        cell.fg = CanvasColorOf(fillText_.at(col, row));
        cell.bg = row < fillBox_.height() && col < fillBox_.width()
                      ? CanvasColorOf(fillBox_.at(col, row))
                      : background;
      } else {
        const int x = static_cast<int>(j) / 2;
        cell.fg = row < picture.height() && x < picture.width() ? CanvasColorOf(picture.at(x, row))
                                                                : kCanvasInk;
        cell.bg = background;
      }
    }
  }
  return rows;
}

void ImagePage::CopyArt(Copied what) {
  if (!layout_) return;  // no art yet: the clipboard keeps what it holds
  auto* data = new QMimeData;
  if (what == Copied::kAll || what == Copied::kText) {
    QStringList lines;
    // Block and mosaic lines are UTF-8, the others code page bytes.
    const bool utf8 = artStyle_ == ArtStyle::kBlocks || artStyle_ == ArtStyle::kMosaic;
    for (const std::string& line : artLines_)
      lines << (utf8 ? QString::fromStdString(line) : ShowBytes(line));
    data->setText(lines.join('\n'));
  }
  if (what == Copied::kAll || what == Copied::kHtml) data->setHtml(ArtHtmlFragment());
  if (what == Copied::kAll || what == Copied::kPicture)
    data->setImageData(ToQImage(ArtOwnPicture()));
  QGuiApplication::clipboard()->setMimeData(data);
}

void ImagePage::PastePicture() {
  if (!OpenPictureData(QGuiApplication::clipboard()->mimeData()))
    statusBar_->showMessage(ProgramMessage("Messages->NoPictureToPaste"));
}

bool ImagePage::OpenPictureData(const QMimeData* data) {
  if (!data) return false;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) {
      LoadSourcePicture(url.toLocalFile());
      return true;
    }
  if (!data->hasImage()) return false;
  const QImage picture = qvariant_cast<QImage>(data->imageData());
  if (picture.isNull()) return false;
  if (!pastedDir_ || !pastedDir_->isValid()) pastedDir_ = std::make_unique<QTemporaryDir>();
  // A name of its own each time: the picture open now stays readable if this one is refused.
  const QString path = pastedDir_->filePath(QString("pasted-%1.png").arg(++pastedCount_));
  if (!pastedDir_->isValid() || !picture.save(path, "PNG"))
    throw Error("The picture on the clipboard could not be kept in a temporary file");
  const std::string previous = picturePath_;
  try {
    LoadSourcePicture(path, QStringLiteral("clipboard"));
  } catch (...) {
    QFile::remove(path);
    throw;
  }
  // The pasted picture before it is no longer read.
  if (!previous.empty() && previous != picturePath_ &&
      QString::fromStdString(previous).startsWith(pastedDir_->path() + '/'))
    QFile::remove(QString::fromStdString(previous));
  return true;
}

}  // namespace tessitype
