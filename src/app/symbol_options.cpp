// The Image page's symbol options, the background colour, and the conversion they all end in.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStatusBar>
#include <QTextDocument>
#include <QTextEdit>

#include "app/application.h"
#include "app/controls.h"
#include "app/image_view.h"
#include "app/main_window.h"
#include "app/text_bytes.h"
#include "convert/converter.h"
#include "render/art_renderer.h"

namespace tessitype {

void TForm1::ConnectSymbolOptions() {
  connect(ComboBoxSet, &QComboBox::editTextChanged, this,
          Guarded(this, &TForm1::ComboBoxSetChange));
  connect(EditSymbol, &QLineEdit::textChanged, this, Guarded(this, &TForm1::EditSymbolChange));
  connect(CheckBoxRandom, &QCheckBox::toggled, this, Guarded(this, &TForm1::CheckBoxRandomClick));
  connect(CheckBoxCustom, &QCheckBox::toggled, this, Guarded(this, &TForm1::CheckBoxCustomClick));
  connect(RadioGroupCustom, &RadioGroup::itemClicked, this,
          Guarded(this, &TForm1::RadioGroupCustomClick));
  connect(EditSymbols, &QLineEdit::textChanged, this, Guarded(this, &TForm1::EditSymbolsChange));
  connect(ImageColorBG, &ColorSwatch::mouseMoved, this,
          Guarded(this, &TForm1::ImageColorBGMouseMove));
  connect(ImageColorBG, &ColorSwatch::clicked, this, Guarded(this, &TForm1::ImageColorBGClick));
}

void TForm1::ComboBoxSetChange() {
  ConvertImage();
}

void TForm1::EditSymbolChange() {
  ConvertImage();
}

void TForm1::CheckBoxRandomClick() {
  ConvertImage();
  const bool preset = CheckBoxRandom->isChecked();
  ComboBoxSet->setEnabled(preset);
  EditSymbol->setEnabled(!preset);
}

void TForm1::CheckBoxCustomClick() {
  const bool custom = CheckBoxCustom->isChecked();
  RadioGroupCustom->setEnabled(custom);
  EditSymbols->setEnabled(custom);
  ConvertImage();
}

void TForm1::RadioGroupCustomClick() {
  const std::string& text =
      RadioGroupCustom->ItemIndex() == kCustomSentence ? kDefaultSentence : DefaultSymbolAlphabet;
  EditSymbols->setText(ShowBytes(text));
  ConvertImage();
}

void TForm1::EditSymbolsChange() {
  // Only typing converts; emptying the box keeps the last art.
  if (EditSymbols->hasFocus() && !EditSymbols->text().isEmpty()) ConvertImage();
}

void TForm1::ImageColorBGMouseMove() {
  ImageColorBG->setCursor(Qt::PointingHandCursor);
}

void TForm1::ImageColorBGClick() {
  const std::optional<QColor> color = dialogs_.ChooseColor(this, ToQColor(ColorDialog1));
  if (!color) return;
  ColorDialog1 = ToTColorValue(*color);
  bgColor = ColorDialog1;
  ImageColorBG->SetColor(ToQColor(bgColor));
  ConvertImage();
}

ConvertOptions TForm1::GatherConvertOptions() const {
  ConvertOptions options;
  options.custom = CheckBoxCustom->isChecked();
  options.customMode = RadioGroupCustom->ItemIndex() == 1 ? kCustomSentence : kCustomSymbols;
  options.customText = TakeBytes(EditSymbols->text());
  options.preset = CheckBoxRandom->isChecked();
  options.presetText = TakeBytes(ComboBoxSet->currentText());
  options.fixedSymbol = TakeBytes(EditSymbol->text());
  options.bgColor = bgColor;
  options.fontSize = fontSize;
  return options;
}

void TForm1::ConvertImage() {
  ConvertResult result = tessitype::ConvertImage(workView.picture(), GatherConvertOptions());
  artLines = std::move(result.artLines);
  symbolSet = std::move(result.symbolSet);
  // The rich text copy is filled when it is needed, never on the way of a slider.
  richEditCurrent_ = false;

  ImageOrg->SetBackground(bgColor);
  const QSize view = ImageASCII->viewport()->size();
  RenderedArt art = RenderArt(result.cells, FontDialog1, bgColor, view.width(), view.height());
  artPicture_ = std::make_shared<const RgbImage>(std::move(art.picture));
  ImageASCII->SetBackground(bgColor);
  ImageASCII->SetPicture(artPicture_);
  if (art.clipped) {
    StatusBar1->showMessage(
        QString("The art picture is cut at %1 pixels on a side; the saved text holds it all.")
            .arg(kMaxArtSide));
  } else {
    StatusBar1->clearMessage();
  }
}

void TForm1::UpdateRichEdit1() {
  if (richEditCurrent_) return;
  std::string text;
  for (size_t i = 0; i < artLines.size(); ++i) {
    if (i) text += '\n';
    text += artLines[i];
  }
  RichEdit1->clear();
  RichEdit1->setCurrentFont(ArtFont());
  RichEdit1->document()->setDefaultFont(ArtFont());
  RichEdit1->setPlainText(ShowBytes(text));
  richEditCurrent_ = true;
}

}  // namespace tessitype
