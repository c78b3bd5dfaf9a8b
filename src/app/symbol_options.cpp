// The Image page's symbol options, the background colour, and the conversion they all end in.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTextDocument>
#include <QTextEdit>

#include "app/application.h"
#include "app/controls.h"
#include "app/image_page.h"
#include "app/image_view.h"
#include "app/page_context.h"
#include "app/text_bytes.h"
#include "app/translators.h"
#include "app/widget_texts.h"
#include "base/error.h"
#include "convert/converter.h"
#include "render/art_renderer.h"
#include "render/shape_masks.h"
#include "settings/settings.h"

namespace tessitype {

namespace {

// The art as the view sees it: painted a region at a time from the laid-out cells.
class ArtViewPicture : public ViewPicture {
 public:
  explicit ArtViewPicture(std::shared_ptr<const ArtLayout> layout) : layout_(std::move(layout)) {}
  QSize Size() const override { return QSize(layout_->Extent().width, layout_->Extent().height); }
  QRect Content() const override {
    return QRect(0, 0, layout_->CellExtent().width, layout_->CellExtent().height);
  }
  RgbImage Region(const QRect& r) const override {
    return layout_->PaintRegion(r.x(), r.y(), r.width(), r.height());
  }
  // The cells again, their glyphs rasterised at the ratio.
  std::shared_ptr<const ViewPicture> AtRatio(double ratio) const override {
    return std::make_shared<ArtViewPicture>(std::make_shared<const ArtLayout>(*layout_, ratio));
  }

 private:
  std::shared_ptr<const ArtLayout> layout_;
};

}  // namespace

const std::vector<StyleEntry>& StyleEntries() {
  static const std::vector<StyleEntry> entries = {
      {ArtStyle::kText, "text", "ComboBoxStyle->Items->Strings[0]"},
      {ArtStyle::kFill, "fill", "ComboBoxStyle->Items->Strings[1]"},
      {ArtStyle::kBlocks, "blocks", "ComboBoxStyle->Items->Strings[2]"},
      {ArtStyle::kMosaic, "mosaic", "ComboBoxStyle->Items->Strings[3]"},
      {ArtStyle::kShapes, "shapes", "ComboBoxStyle->Items->Strings[4]"},
  };
  return entries;
}

void ImagePage::RandomClicked() {
  ConvertImage();
}

void ImagePage::CustomClicked() {
  ConvertImage();
}

void ImagePage::ShowOptionsInUse() {
  // The style and the symbol mode decide it; the texts and the picture do not.
  ConvertOptions options;
  options.custom = CheckBoxCustom->isChecked();
  options.customMode = RadioGroupCustom->ItemIndex() == 1 ? kCustomSentence : kCustomSymbols;
  options.preset = CheckBoxRandom->isChecked();
  const int style = ComboBoxStyle->currentIndex();
  options.style = style >= 0 ? StyleEntries()[static_cast<size_t>(style)].style : ArtStyle::kText;
  const OptionsInUse used = UsedOptions(options);
  CheckBoxCustom->setEnabled(used.custom);
  CheckBoxRandom->setEnabled(used.preset);
  ComboBoxSet->setEnabled(used.presetText);
  EditSymbol->setEnabled(used.fixedSymbol);
  RadioGroupCustom->setEnabled(used.customMode);
  EditSymbols->setEnabled(used.customText);
  CheckBoxDither->setEnabled(used.dither);
}

void ImagePage::CustomModeClicked() {
  const std::string& text =
      RadioGroupCustom->ItemIndex() == kCustomSentence ? kDefaultSentence : DefaultSymbolAlphabet;
  EditSymbols->setText(ShowBytes(text));
  EditSymbols->setCursorPosition(0);  // the set shows from its start, not scrolled to its end
  ConvertImage();
}

void ImagePage::CustomSymbolsChanged() {
  // Only typing converts; emptying the box keeps the last art.
  if (EditSymbols->hasFocus() && !EditSymbols->text().isEmpty()) ConvertImage();
}

void ImagePage::StyleChanged() {
  const int index = ComboBoxStyle->currentIndex();
  try {
    CheckMosaicWidth(imageSize_, GatherConvertOptions());
  } catch (const Error&) {
    // The drop-down goes back to the style the art has.
    const QSignalBlocker quiet(ComboBoxStyle);
    for (size_t i = 0; i < StyleEntries().size(); ++i)
      if (StyleEntries()[i].style == artStyle_) ComboBoxStyle->setCurrentIndex(static_cast<int>(i));
    throw;
  }
  if (index >= 0) styleSetting_ = StyleEntries()[index].settingName;
  ConvertImage();
}

void ImagePage::ShowStyleChoices() {
  // Shapes has nothing to choose among with a fixed symbol or a sentence: the art is then the
  // text style's, and the entry says why it is greyed.
  auto* model = qobject_cast<QStandardItemModel*>(ComboBoxStyle->model());
  if (!model) return;
  ConvertOptions options = GatherConvertOptions();
  options.style = ArtStyle::kShapes;
  const bool choice = EffectiveStyle(options) == ArtStyle::kShapes;
  for (size_t i = 0; i < StyleEntries().size(); ++i) {
    if (StyleEntries()[i].style != ArtStyle::kShapes) continue;
    QStandardItem* item = model->item(static_cast<int>(i));
    if (!item) continue;
    item->setEnabled(choice);
    item->setToolTip(choice ? QString() : ProgramMessage("Messages->ShapesNoChoice"));
  }
  SetToolTipNote(ComboBoxStyle,
                 artStyle_ == ArtStyle::kText && !choice && ComboBoxStyle->currentIndex() >= 0 &&
                         StyleEntries()[static_cast<size_t>(ComboBoxStyle->currentIndex())].style ==
                             ArtStyle::kShapes
                     ? ProgramMessage("Messages->ShapesNoChoice")
                     : QString());
}

void ImagePage::StoreSettings(Settings& settings) const {
  settings.artStyle = styleSetting_;
  settings.previewZoom = ImageOrg->ZoomSetting();
  settings.artZoom = ImageASCII->ZoomSetting();
  settings.ansiColors = ansiColors_;
}

void ImagePage::BackgroundSwatchHovered() {
  ImageColorBG->setCursor(Qt::PointingHandCursor);
}

void ImagePage::ChooseBackground() {
  const std::optional<QColor> color =
      context_.dialogs.ChooseColor(context_.window, ToQColor(ColorDialog1));
  if (!color) return;
  ColorDialog1 = ToTColorValue(*color);
  bgColor_ = ColorDialog1;
  ImageColorBG->SetColor(ToQColor(bgColor_));
  ConvertImage();
}

ConvertOptions ImagePage::GatherConvertOptions() const {
  ConvertOptions options;
  options.custom = CheckBoxCustom->isChecked();
  options.customMode = RadioGroupCustom->ItemIndex() == 1 ? kCustomSentence : kCustomSymbols;
  options.customText = TakeBytes(EditSymbols->text());
  options.preset = CheckBoxRandom->isChecked();
  options.presetText = TakeBytes(ComboBoxSet->currentText());
  options.fixedSymbol = TakeBytes(EditSymbol->text());
  options.bgColor = bgColor_;
  options.fontSize = fontSize_;
  options.dither = CheckBoxDither->isChecked();
  const int style = ComboBoxStyle->currentIndex();
  options.style = style >= 0 ? StyleEntries()[style].style : ArtStyle::kText;
  if (EffectiveStyle(options) == ArtStyle::kShapes)
    options.shapeGlyphs = ShapeGlyphsFor(context_.artFont, ChooseSymbolSet(options));
  return options;
}

void ImagePage::ConvertImage() {
  // The art is at least the size of the view that shows it: the view's whole area, not what
  // the previous art's scroll bars left of it. Where the new art needs a scroll bar, a side
  // filled out to the whole area would reach under it, and the art is laid out again (made
  // again, rarely: the cells move into their layout) for the room the scroll bar leaves.
  // Before the conversion: one that is refused leaves the controls as the mode wants them.
  ShowOptionsInUse();
  QSize view = ImageASCII->maximumViewportSize();
  for (int pass = 0; pass < 2; ++pass) {
    ConvertResult result = tessitype::ConvertImage(ArtSource(), GatherConvertOptions());
    artLines_ = std::move(result.artLines);
    artStyle_ = result.style;
    fillText_ = std::move(result.foreground);
    fillBox_ = std::move(result.background);
    // The cells are laid out once; the view paints the part it shows, when it shows it.
    layout_ = std::make_shared<const ArtLayout>(std::move(result.cells), context_.artFont, bgColor_,
                                                view.width(), view.height());
    const QSize art(layout_->Extent().width, layout_->Extent().height);
    const QSize shown = ImageASCII->ViewportFor(art);
    const bool underBar = (art.width() == view.width() && shown.width() < view.width()) ||
                          (art.height() == view.height() && shown.height() < view.height());
    if (!underBar) break;
    view = shown;
  }
  // The rich text copy is filled when it is needed, never on the way of a slider.
  richEditCurrent_ = false;

  ImageOrg->SetBackground(bgColor_);
  ImageASCII->SetBackground(bgColor_);
  ImageASCII->SetSource(std::make_shared<ArtViewPicture>(layout_));
  ShowStyleChoices();
  ShowArtNotice();
}

void ImagePage::ShowArtNotice() {
  if (layout_ && layout_->Extent().clipped) {
    statusBar_->showMessage(ProgramMessage("Messages->ArtClipped").arg(kMaxArtSide));
  } else {
    statusBar_->clearMessage();
  }
}

void ImagePage::ArtFontChanged() {
  RichEdit1->setFont(context_.ArtFont());
  fontSize_ = context_.artFont.pointSize;
  ConvertImage();
}

void ImagePage::UpdateRichEdit1() {
  if (richEditCurrent_) return;
  std::string text;
  for (size_t i = 0; i < artLines_.size(); ++i) {
    if (i) text += '\n';
    text += artLines_[i];
  }
  RichEdit1->clear();
  RichEdit1->setCurrentFont(context_.ArtFont());
  RichEdit1->document()->setDefaultFont(context_.ArtFont());
  // Block and mosaic lines are UTF-8, the others (shapes too) code page bytes.
  RichEdit1->setPlainText(artStyle_ == ArtStyle::kBlocks || artStyle_ == ArtStyle::kMosaic
                              ? QString::fromStdString(text)
                              : ShowBytes(text));
  richEditCurrent_ = true;
}

}  // namespace tessitype
