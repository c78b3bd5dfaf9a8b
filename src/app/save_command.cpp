// The Image page's Save command: the save dialog with its seven types, and the art written in
// the chosen one.

#include <QLabel>
#include <QPushButton>

#include "app/application.h"
#include "app/image_page.h"
#include "app/page_context.h"
#include "app/text_bytes.h"
#include "base/code_page.h"
#include "export/html_writer.h"
#include "export/plain_text_writer.h"
#include "export/rtf_file.h"
#include "export/save_types.h"
#include "pictures/picture_save.h"
#include "render/art_renderer.h"
#include "render/qt_font.h"

namespace tessitype {

void ImagePage::Save(const std::string& caption, const std::string& webAddress) {
  SaveDialog1.initialDir = QString::fromStdString(context_.SavesDir());
  // The picture's name with the extension of the type chosen last time (".htm" at first).
  std::string proposed = imageFileName_;
  if (const SaveType* type = SaveTypeAt(SaveDialog1.filterIndex))
    proposed = ChangeExtension(proposed, type->extension);
  SaveDialog1.fileName = QString::fromStdString(proposed);
  const std::optional<FileChoice> choice = context_.dialogs.SaveFile(
      context_.window, SaveDialog1, [this](int filterIndex, const QString& nameText) {
        return SaveTypeChange(filterIndex, nameText);
      });
  if (!choice) return;
  SaveDialog1.filterIndex = choice->filterIndex;
  SaveDialog1.fileName = choice->path;
  const std::string path = choice->path.toStdString();
  artTitle_ = TakeBytes(QString::fromStdString(TitleFromFileName(path)));
  const BusyCursor busy;
  SaveArt(path, choice->filterIndex, caption, webAddress);
}

QString ImagePage::SaveTypeChange(int filterIndex, const QString& nameText) const {
  const SaveType* type = SaveTypeAt(filterIndex);
  if (!type) return nameText;
  return QString::fromStdString(ChangeExtension(nameText.toStdString(), type->extension));
}

void ImagePage::SaveArt(const std::string& path, int typeIndex, const std::string& caption,
                        const std::string& webAddress) {
  switch (typeIndex) {
    case kSaveTypeHtml: {
      HtmlPageTexts texts;
      texts.title = artTitle_;
      texts.bgColor = bgColor_;
      texts.fontSize = fontSize_;
      texts.fontFamily = context_.artFont.family;
      texts.codePage = CodePage::System().number();
      texts.caption = caption;
      texts.address = webAddress;
      if (fillBox_.empty()) {
        SaveHtml(path, workView_.picture(), artLines_, texts);
      } else {
        HtmlCellBoxes boxes;
        boxes.colors = &fillBox_;
        boxes.blocks = artStyle_ == ArtStyle::kBlocks;
        SaveHtml(path, fillText_, artLines_, texts, &boxes);
      }
      break;
    }
    case kSaveTypeText:
      SavePlainText(path, artLines_, caption, webAddress);
      break;
    case kSaveTypeRtf: {
      // RichEdit1 holds the art lines in the art font; the file is made from the same lines.
      UpdateRichEdit1();
      const bool blocks = artStyle_ == ArtStyle::kBlocks;
      const RtfCellColors colors{&fillText_, &fillBox_, blocks};
      SaveRtf(path, artLines_, context_.artFont, CodePage::System().number(),
              blocks ? CharacterAdvanceMilliEm(context_.artFont, u'\u2580')
                     : WidestAdvanceMilliEm(context_.artFont, artLines_, CodePage::System()),
              fillBox_.empty() ? nullptr : &colors);
      break;
    }
    case kSaveTypeBmp:
    case kSaveTypeJpeg:
    case kSaveTypeGif:
    case kSaveTypePng: {
      const PictureFormat format = *ArtPictureFormat(path, typeIndex);
      if (layout_) {
        // Drawn band by band as the encoder takes the rows.
        ArtPictureRows rows(*layout_);
        SaveArtPicture(rows, path, format);
      } else {
        SaveArtPicture(ArtPicture(), path, format);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace tessitype
