// The Image page's Save command: the save dialog with its seven types, and the art written in
// the chosen one.

#include <QLabel>
#include <QPushButton>

#include "app/about_box.h"
#include "app/application.h"
#include "app/main_window.h"
#include "app/text_bytes.h"
#include "base/code_page.h"
#include "export/html_writer.h"
#include "export/plain_text_writer.h"
#include "export/rtf_file.h"
#include "export/save_types.h"
#include "pictures/picture_save.h"

namespace tessitype {

void TForm1::ConnectSave() {
  SaveDialog1.filters = ParseFilterText(kSaveFilter);
  connect(ButtonSave, &QPushButton::clicked, this, Guarded(this, &TForm1::ButtonSaveClick));
}

void TForm1::ButtonSaveClick() {
  docLines.clear();
  SaveDialog1.initialDir = QString::fromStdString(exeDir + "saves");
  // The picture's name with the extension of the type chosen last time (".htm" at first).
  std::string proposed = imageFileName;
  if (const SaveType* type = SaveTypeAt(SaveDialog1.filterIndex))
    proposed = ChangeExtension(proposed, type->extension);
  SaveDialog1.fileName = QString::fromStdString(proposed);
  const std::optional<FileChoice> choice =
      dialogs_.SaveFile(this, SaveDialog1, [this](int filterIndex, const QString& nameText) {
        return SaveDialog1TypeChange(filterIndex, nameText);
      });
  if (!choice) return;
  SaveDialog1.filterIndex = choice->filterIndex;
  SaveDialog1.fileName = choice->path;
  const std::string path = choice->path.toStdString();
  artTitle = TakeBytes(QString::fromStdString(TitleFromFileName(path)));
  SaveArt(path, choice->filterIndex);
}

QString TForm1::SaveDialog1TypeChange(int filterIndex, const QString& nameText) {
  const SaveType* type = SaveTypeAt(filterIndex);
  if (!type) return nameText;
  return QString::fromStdString(ChangeExtension(nameText.toStdString(), type->extension));
}

std::string TForm1::WebAddress() const {
  if (FormAbout) return TakeBytes(FormAbout->LabelSite->text());
  return kProgramWebAddress;
}

void TForm1::SaveArt(const std::string& path, int typeIndex) {
  const std::string caption = TakeBytes(windowTitle());
  switch (typeIndex) {
    case kSaveTypeHtml: {
      HtmlPageTexts texts;
      texts.title = artTitle;
      texts.bgColor = bgColor;
      texts.fontSize = fontSize;
      texts.caption = caption;
      texts.address = WebAddress();
      SaveHtml(path, workView.picture(), artLines, texts);
      break;
    }
    case kSaveTypeText:
      SavePlainText(path, artLines, caption, WebAddress());
      break;
    case kSaveTypeRtf:
      // RichEdit1 holds the art lines in the art font; the file is made from the same lines.
      UpdateRichEdit1();
      SaveRtf(path, artLines, FontDialog1, CodePage::System().number());
      break;
    case kSaveTypeBmp:
    case kSaveTypeJpeg:
    case kSaveTypeGif:
    case kSaveTypePng:
      SaveArtPicture(ArtPicture(), path, typeIndex);
      break;
    default:
      break;
  }
}

}  // namespace tessitype
