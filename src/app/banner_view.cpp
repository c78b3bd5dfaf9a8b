// The Text page: the banner drawn in the art font, scanned into lines, shown in RichEditText,
// and saved from there as rich text.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include "app/application.h"
#include "app/controls.h"
#include "app/main_window.h"
#include "app/text_bytes.h"
#include "base/code_page.h"
#include "export/rtf_file.h"
#include "render/banner_raster.h"
#include "render/qt_font.h"

namespace tessitype {

void TForm1::ConnectTextPage() {
  SaveDialog3.filters = ParseFilterText("Rich Text Files (*.rtf)|*.rtf");
  connect(EditText, &QLineEdit::textChanged, this, Guarded(this, &TForm1::EditTextChange));
  connect(EditChar, &QLineEdit::textChanged, this, Guarded(this, &TForm1::EditCharChange));
  connect(EditCharBG, &QLineEdit::textChanged, this, Guarded(this, &TForm1::EditCharBGChange));
  connect(cmbTextType, &QComboBox::currentIndexChanged, this,
          Guarded(this, &TForm1::cmbTextTypeChange));
  connect(ButtonSaveText, &QPushButton::clicked, this, Guarded(this, &TForm1::ButtonSaveTextClick));
}

void TForm1::BuildTextBanner() {
  BannerOptions options;
  options.fillChar = TextChar;
  options.backgroundChar = TextCharBG;
  // The mode is the list's selection; none selected fills with TextChar.
  options.mode = cmbTextType->currentIndex() >= 0 ? cmbTextType->currentIndex() : textType;
  const RgbImage raster = RasterizeBannerText(TakeBytes(EditText->text()), FontDialog1);
  const std::vector<std::string> lines = tessitype::BuildTextBanner(raster, options, bannerRandom);
  TextCharBG = options.backgroundChar;
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) text += '\n';
    text += ReplaceControlCodes(lines[i]);
  }
  RichEditText->setPlainText(ShowBytes(text));
}

void TForm1::EditTextChange() {
  // Only what the user types or pastes rebuilds the banner.
  if (EditText->hasFocus()) BuildTextBanner();
}

void TForm1::EditCharChange() {
  TextChar = TakeBytes(EditChar->text());
  BuildTextBanner();
}

void TForm1::EditCharBGChange() {
  TextCharBG = TakeBytes(EditCharBG->text());
  BuildTextBanner();
}

void TForm1::cmbTextTypeChange() {
  textType = cmbTextType->currentIndex();
  BuildTextBanner();
}

std::vector<std::string> TForm1::BannerViewLines() const {
  std::vector<std::string> lines;
  for (QTextBlock block = RichEditText->document()->begin(); block.isValid();
       block = block.next()) {
    // A line break typed inside a paragraph starts a line of its own in the file, too.
    for (const QString& line : block.text().split(QChar::LineSeparator))
      lines.push_back(TakeBytes(line));
  }
  return lines;
}

void TForm1::ButtonSaveTextClick() {
  SaveDialog3.initialDir = QString::fromStdString(exeDir + "saves");
  SaveDialog3.fileName = "ascii.rtf";
  const std::optional<FileChoice> choice = dialogs_.SaveFile(this, SaveDialog3, {});
  if (!choice) return;
  // The view's own font: its family, and its pixel height as points on a 96-dpi screen.
  const QFont viewFont = RichEditText->font();
  FontSpec font;
  font.family = viewFont.family().toStdString();
  font.pointSize = FontPointSize(viewFont);
  SaveRtf(choice->path.toStdString(), BannerViewLines(), font, CodePage::System().number());
}

}  // namespace tessitype
