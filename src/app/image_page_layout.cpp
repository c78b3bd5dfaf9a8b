// The Image page's controls, and the hidden RTF page.

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <utility>

#include "app/controls.h"
#include "app/image_page.h"
#include "app/image_view.h"
#include "app/layout_helpers.h"
#include "app/widget_texts.h"
#include "convert/art_plan.h"
#include "convert/converter.h"
#include "i18n/language_keys.h"

namespace tessitype {

namespace {

using layout::Label;
using layout::Named;

// Makes a named push button. An invalid rectangle, such as the {} every caller here passes, leaves
// its geometry to the layout it is added to.
QPushButton* Button(QWidget* parent, const char* name, const QString& text, QRect place) {
  auto* button = Named(new QPushButton(text, parent), name);
  if (place.isValid()) button->setGeometry(place);
  return button;
}

// Makes a named horizontal slider. Ticks are hidden, but their interval is still set; arrow keys
// move it by 1 and page keys by 2. For example, TrackBarBrightness runs from -100 to 512 and
// starts at 0.
QSlider* TrackBar(QWidget* parent, const char* name, int min, int max, int position, int frequency,
                  QRect place) {
  auto* slider = Named(new QSlider(Qt::Horizontal, parent), name);
  slider->setRange(min, max);
  slider->setValue(position);
  slider->setTickPosition(QSlider::NoTicks);
  slider->setTickInterval(frequency);
  slider->setSingleStep(1);
  slider->setPageStep(2);
  if (place.isValid()) slider->setGeometry(place);
  return slider;
}

// Makes a named frame. It is drawn as a raised panel only when `bevel` is set, and is flat
// otherwise.
QFrame* Panel(QWidget* parent, const char* name, bool bevel) {
  auto* panel = Named(new QFrame(parent), name);
  if (bevel) panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  return panel;
}

}  // namespace

// Lays the page out on a grid: the fixed-width options panel in column 0, the art view in column 1
// and the symbols strip across both in row 1. statusBar_ is used further down, so it must be set
// before this runs.
void ImagePage::BuildControls() {
  auto* page = layout::PageContent(this);
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);

  // Options panel on the left. Labels and their controls share layouts, so that a longer
  // translated caption moves its control instead of being cut.
  PanelOptions = Panel(page, "PanelOptions", true);
  // 233 is the preview's 217 pixels, plus 7-pixel margins on each side, plus a one-pixel frame on
  // each side: 217 + 14 + 2.
  PanelOptions->setFixedWidth(233);
  grid->addWidget(PanelOptions, 0, 0);
  // The gaps put each control where the design has it (the panel's frame is one pixel).
  auto* column = new QVBoxLayout(PanelOptions);
  column->setContentsMargins(7, 7, 7, 7);
  column->setSpacing(0);
  BuildPictureControls(column);
  BuildAdjustmentTabs(column);
  BuildSymbolSetRow(column);
  BuildOptionsGroup(column);

  // The art view fills the rest. Tab goes through the controls in the order they were made:
  // the options, the art beside them, the strip below.
  ImageASCII = Named(new ImageView(page), "ImageASCII");
  ImageASCII->setMinimumSize(100, 100);
  grid->addWidget(ImageASCII, 0, 1);
  // Only column 1 and row 0 stretch, so the options panel keeps its fixed width and the strip its
  // fixed height, while the art view takes every spare pixel.
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(0, 1);

  BuildSymbolsStrip(page, grid);
  // This runs only after both views exist: ImageOrg is made in BuildPictureControls and ImageASCII
  // above.
  for (ImageView* view : {ImageOrg, ImageASCII}) NameFromHint(view);

  AddSliderTips();
  AddZoomKeys();
  AddClipboardActions();
  // The zoom label sits permanently at the right of the status bar and starts hidden.
  LabelZoom = Named(new QLabel(statusBar_), "LabelZoom");
  statusBar_->addPermanentWidget(LabelZoom);
  LabelZoom->hide();
  // Either view's zoom change goes to the same ShowZoom slot.
  for (ImageView* view : {ImageOrg, ImageASCII})
    connect(view, &ImageView::ZoomChanged, this, &ImagePage::ShowZoom);
}

void ImagePage::BuildPictureControls(QVBoxLayout* column) {
  PanelPreview = Panel(PanelOptions, "PanelPreview", true);
  // The panel is sized so the preview has an 8-pixel border all round: 8 + 201 + 8 = 217 across
  // and 8 + 145 + 8 = 161 down.
  PanelPreview->setFixedSize(217, 161);
  ImageOrg = Named(new ImageView(PanelPreview), "ImageOrg");
  // The preview view is placed by geometry inside its panel, not by a layout.
  ImageOrg->setGeometry(8, 8, 201, 145);
  column->addWidget(PanelPreview);

  PanelSize = Named(new TextPanel(PanelOptions), "PanelSize");
  PanelSize->setFixedHeight(17);
  column->addWidget(PanelSize);
  column->addSpacing(6);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(7);
  ButtonOpenImage = Button(PanelOptions, "ButtonOpenImage", "Open", {});
  ButtonSave = Button(PanelOptions, "ButtonSave", "Save", {});
  for (QPushButton* b : {ButtonOpenImage, ButtonSave}) {
    // The height of 25 matches the 25 by 25 pencil button, so the three buttons line up in one
    // row.
    b->setFixedHeight(25);
    buttons->addWidget(b);
  }
  // The editor's pencil, so that Open and Save keep their room in every language; its caption
  // is its accessible text.
  ButtonEditInEditor = Named(new QToolButton(PanelOptions), "ButtonEditInEditor");
  // The key is dereferenced without a check, so "ButtonEditInEditor->Caption" must exist among the
  // language keys.
  ButtonEditInEditor->setText(
      QString::fromUtf8(FindLanguageKey("ButtonEditInEditor->Caption")->englishText));
  ButtonEditInEditor->setToolButtonStyle(Qt::ToolButtonIconOnly);
  ButtonEditInEditor->setIcon(layout::ToolIcon(false));
  ButtonEditInEditor->setIconSize(QSize(20, 20));
  ButtonEditInEditor->setFixedSize(25, 25);
  buttons->addWidget(ButtonEditInEditor);
  column->addLayout(buttons);
  column->addSpacing(7);
}

void ImagePage::BuildAdjustmentTabs(QVBoxLayout* column) {
  PageControl1 = Named(new QTabWidget(PanelOptions), "PageControl1");
  // The tab widget's height is fixed, so the column below it keeps its positions whichever tab is
  // showing.
  PageControl1->setFixedHeight(137);
  column->addWidget(PageControl1);
  column->addSpacing(7);
  // The tab pages are made without a parent; addTab below reparents them to the tab widget.
  TabSheetColor = Named(new QWidget, "TabSheetColor");
  TabSheetRotation = Named(new QWidget, "TabSheetRotation");
  PageControl1->addTab(TabSheetColor, "Color");
  PageControl1->addTab(TabSheetRotation, "Rotation");

  auto* sliders = new QGridLayout(TabSheetColor);
  sliders->setContentsMargins(8, 12, 8, 8);
  sliders->setVerticalSpacing(6);
  LabelBrightness = Label(TabSheetColor, "LabelBrightness", "Brightness:", 0, 0);
  LabelContrast = Label(TabSheetColor, "LabelContrast", "Contrast:", 0, 0);
  LabelSaturation = Label(TabSheetColor, "LabelSaturation", "Saturation:", 0, 0);
  // Brightness runs from -100 to 512, while contrast and saturation run from -100 to 100; all
  // three start at 0.
  TrackBarBrightness = TrackBar(TabSheetColor, "TrackBarBrightness", -100, 512, 0, 5, {});
  TrackBarContrast = TrackBar(TabSheetColor, "TrackBarContrast", -100, 100, 0, 1, {});
  TrackBarSaturation = TrackBar(TabSheetColor, "TrackBarSaturation", -100, 100, 0, 1, {});
  const std::pair<QLabel*, QSlider*> rows[] = {{LabelBrightness, TrackBarBrightness},
                                               {LabelContrast, TrackBarContrast},
                                               {LabelSaturation, TrackBarSaturation}};
  // Row i puts the label in column 0 and its slider in column 1. The buddy makes the label's
  // mnemonic move focus to the slider.
  for (int i = 0; i < 3; ++i) {
    rows[i].first->setBuddy(rows[i].second);
    sliders->addWidget(rows[i].first, i, 0);
    sliders->addWidget(rows[i].second, i, 1);
    // A long caption widens the panel rather than squeezing the slider beside it.
    rows[i].second->setMinimumWidth(80);
  }
  sliders->setColumnStretch(1, 1);
  // The empty fourth row takes the spare height, so the three slider rows stay at the top of the
  // tab.
  sliders->setRowStretch(3, 1);

  auto* turns = new QGridLayout(TabSheetRotation);
  turns->setContentsMargins(8, 8, 8, 8);
  turns->setSpacing(7);
  ButtonFlipH = Button(TabSheetRotation, "ButtonFlipH", "Flip H", {});
  ButtonRotate90 = Button(TabSheetRotation, "ButtonRotate90", "90", {});
  ButtonFlipV = Button(TabSheetRotation, "ButtonFlipV", "Flip V", {});
  Button180 = Button(TabSheetRotation, "Button180", "180", {});
  ButtonRotateFree = Button(TabSheetRotation, "ButtonRotateFree", "Free", {});
  ButtonRotate270 = Button(TabSheetRotation, "ButtonRotate270", "270", {});
  // The buttons are laid out in three rows: Flip H and 90, Flip V and 180, then Free and 270.
  QPushButton* const grid3x2[3][2] = {
      {ButtonFlipH, ButtonRotate90}, {ButtonFlipV, Button180}, {ButtonRotateFree, ButtonRotate270}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c) turns->addWidget(grid3x2[r][c], r, c);
}

void ImagePage::BuildSymbolSetRow(QVBoxLayout* column) {
  auto* setRow = new QHBoxLayout;
  LabelSet = Label(PanelOptions, "LabelSet", "Symbols:", 0, 0);
  ComboBoxSet = Named(new QComboBox(PanelOptions), "ComboBoxSet");
  ComboBoxSet->setEditable(true);
  // The typed text is the set: no completion rewriting it, no typed set joining the list.
  ComboBoxSet->setCompleter(nullptr);
  ComboBoxSet->setInsertPolicy(QComboBox::NoInsert);
  // The preset sets are listed in kPresetSymbolSets order and read as Latin-1; the first one
  // starts selected.
  for (const char* set : kPresetSymbolSets) ComboBoxSet->addItem(QString::fromLatin1(set));
  ComboBoxSet->setCurrentIndex(0);
  ComboBoxSet->setMinimumWidth(100);
  LabelSet->setBuddy(ComboBoxSet);
  setRow->addWidget(LabelSet);
  // A stretch factor of 1 gives the combo box the row's spare width, beyond its 100-pixel minimum.
  setRow->addWidget(ComboBoxSet, 1);
  column->addLayout(setRow);
  column->addSpacing(6);
}

void ImagePage::BuildOptionsGroup(QVBoxLayout* column) {
  // The group's height is fixed; the stretch added after it takes any leftover height at the
  // bottom of the column, so every control above keeps its place.
  GroupBoxOptions = Named(new QGroupBox(" Options: ", PanelOptions), "GroupBoxOptions");
  GroupBoxOptions->setFixedHeight(125);
  column->addWidget(GroupBoxOptions);
  column->addStretch(1);
  auto* options = new QGridLayout(GroupBoxOptions);
  options->setContentsMargins(8, 8, 8, 8);
  options->setVerticalSpacing(6);
  LabelSymbol = Label(GroupBoxOptions, "LabelSymbol", "Symbol:", 0, 0);
  EditSymbol = Named(new LimitedEdit(1, GroupBoxOptions), "EditSymbol");
  // The single symbol starts as "@" and disabled, while Random starts checked.
  EditSymbol->setText("@");
  EditSymbol->setEnabled(false);
  EditSymbol->setFixedWidth(33);
  CheckBoxRandom = Named(new QCheckBox("Random", GroupBoxOptions), "CheckBoxRandom");
  CheckBoxRandom->setChecked(true);
  LabelBG = Label(GroupBoxOptions, "LabelBG", "BG:", 0, 0);
  ImageColorBG = Named(new ColorSwatch(GroupBoxOptions), "ImageColorBG");
  ImageColorBG->setFixedSize(33, 20);
  LabelFontSize = Label(GroupBoxOptions, "LabelFontSize", "Size:", 0, 0);
  TrackBarSize =
      TrackBar(GroupBoxOptions, "TrackBarSize", kMinArtWidth, kMaxWindowArtWidth, 60, 10, {});
  // The width may be typed: digits only, taken on Enter or when the box is left.
  EditImageSize = Named(new LimitedEdit(3, GroupBoxOptions), "EditImageSize");
  // The validator limits only the form of the text: up to three digits, with empty text allowed.
  // It does not hold the slider's range.
  EditImageSize->setValidator(
      new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), EditImageSize));
  EditImageSize->setFixedWidth(36);
  LabelSymbol->setBuddy(EditSymbol);
  LabelBG->setBuddy(ImageColorBG);
  LabelFontSize->setBuddy(TrackBarSize);
  // The box beside the slider has no label of its own.
  NameFromHint(EditImageSize);
  options->addWidget(LabelSymbol, 0, 0);
  options->addWidget(EditSymbol, 0, 1);
  // Random spans columns 2 and 3 of row 0.
  options->addWidget(CheckBoxRandom, 0, 2, 1, 2);
  options->addWidget(LabelBG, 1, 0);
  options->addWidget(ImageColorBG, 1, 1);
  options->addWidget(LabelFontSize, 2, 0);
  // The size slider spans columns 1 and 2, leaving column 3 for the typed width. Column 2 is the
  // one that stretches.
  options->addWidget(TrackBarSize, 2, 1, 1, 2);
  options->addWidget(EditImageSize, 2, 3);
  options->setColumnStretch(2, 1);
}

void ImagePage::BuildSymbolsStrip(QWidget* page, QGridLayout* grid) {
  // Symbols strip along the bottom.
  PanelSymbols = Panel(page, "PanelSymbols", false);
  // The strip is a flat frame of fixed height 40, spanning both grid columns in row 1.
  PanelSymbols->setFixedHeight(40);
  grid->addWidget(PanelSymbols, 1, 0, 1, 2);
  auto* strip = new QHBoxLayout(PanelSymbols);
  strip->setContentsMargins(8, 2, 8, 2);
  strip->setSpacing(8);
  CheckBoxCustom = Named(new QCheckBox("Custom:", PanelSymbols), "CheckBoxCustom");
  strip->addWidget(CheckBoxCustom);
  RadioGroupCustom =
      Named(new RadioGroup({"symbols", "sentence"}, 2, PanelSymbols), "RadioGroupCustom");
  RadioGroupCustom->setFixedSize(193, 33);
  // The radio group starts on "symbols" and disabled.
  RadioGroupCustom->SetItemIndex(0);
  RadioGroupCustom->setEnabled(false);
  for (int i = 0; i < RadioGroupCustom->Count(); ++i) ShareParentHint(RadioGroupCustom->Button(i));
  strip->addWidget(RadioGroupCustom);
  EditSymbols = Named(new QLineEdit(PanelSymbols), "EditSymbols");
  EditSymbols->setEnabled(false);
  NameFromHint(EditSymbols);
  // A stretch factor of 1 gives the custom-symbols edit all spare width in the strip.
  strip->addWidget(EditSymbols, 1);
  // Dithering changes how symbols are chosen, so it sits with them, and the style with both.
  CheckBoxDither = Named(new QCheckBox("Dither", PanelSymbols), "CheckBoxDither");
  strip->addWidget(CheckBoxDither);
  LabelStyle = Label(PanelSymbols, "LabelStyle", "Style:", 0, 0);
  strip->addWidget(LabelStyle);
  ComboBoxStyle = Named(new QComboBox(PanelSymbols), "ComboBoxStyle");
  // Items are added in StyleEntries() order, so combo index i is style entry i. Each caption key
  // is dereferenced unchecked, so it must exist.
  for (const StyleEntry& entry : StyleEntries())
    ComboBoxStyle->addItem(QString::fromUtf8(FindLanguageKey(entry.captionKey)->englishText));
  LabelStyle->setBuddy(ComboBoxStyle);
  strip->addWidget(ComboBoxStyle);
}

// sliderMoved is emitted only while the slider is held down, so keys and values set in code show
// no tip. For example, dragging brightness to 37 shows "37" at the cursor.
void ImagePage::AddSliderTips() {
  // A slider's value shows beside it while it is dragged.
  for (QSlider* slider : {TrackBarBrightness, TrackBarContrast, TrackBarSaturation, TrackBarSize})
    connect(slider, &QSlider::sliderMoved, slider, [slider](int value) {
      QToolTip::showText(QCursor::pos(), QString::number(value), slider);
    });
}

void ImagePage::AddZoomKeys() {
  // `zoom` is a plain function pointer; the captureless lambdas below convert to it.
  const auto add = [this](const QKeySequence& keys, void (*zoom)(ImageView*)) {
    auto* shortcut = new QShortcut(keys, this);
    // The shortcut belongs to the whole window, so it fires even while this page is hidden. The
    // isVisible check limits it to when the page shows.
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, zoom] {
      // The view under the mouse zooms when it is the preview; otherwise the art view zooms.
      if (isVisible()) zoom(ImageOrg->underMouse() ? ImageOrg : ImageASCII);
    });
  };
  const auto in = [](ImageView* view) { view->ZoomIn(); };
  const auto out = [](ImageView* view) { view->ZoomOut(); };
  add(QKeySequence::ZoomIn, in);
  // Plus is a shifted key on many keyboards; its unshifted key zooms too.
  add(QKeySequence("Ctrl+="), in);
  add(QKeySequence::ZoomOut, out);
  // Ctrl+0 fits the picture to the view (kFitZoom), not 100 %.
  add(QKeySequence("Ctrl+0"), [](ImageView* view) { view->SetZoom(kFitZoom); });
}

void ImagePage::BuildRtfSheet() {
  // The RTF page is a tab of the window that is never shown; it belongs to this page's save.
  TabSheetRTF = Named(new QWidget, "TabSheetRTF");
  auto* layout = new QGridLayout(TabSheetRTF);
  layout->setContentsMargins(0, 0, 0, 0);
  RichEdit1 = Named(new QTextEdit(TabSheetRTF), "RichEdit1");
  // The editor has no line wrapping, and rich text is accepted.
  RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
  RichEdit1->setAcceptRichText(true);
  layout->addWidget(RichEdit1);
}

}  // namespace tessitype
