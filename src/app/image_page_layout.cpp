// The Image page's controls, and the hidden RTF page.

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTextEdit>

#include "app/controls.h"
#include "app/image_view.h"
#include "app/main_window.h"
#include "convert/converter.h"

namespace tessitype {

namespace {

template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text, int x, int y) {
  auto* label = Named(new QLabel(text, parent), name);
  label->move(x, y);
  label->adjustSize();
  return label;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text, QRect place) {
  auto* button = Named(new QPushButton(text, parent), name);
  button->setGeometry(place);
  return button;
}

QSlider* TrackBar(QWidget* parent, const char* name, int min, int max, int position, int frequency,
                  QRect place) {
  auto* slider = Named(new QSlider(Qt::Horizontal, parent), name);
  slider->setRange(min, max);
  slider->setValue(position);
  slider->setTickPosition(QSlider::NoTicks);
  slider->setTickInterval(frequency);
  slider->setSingleStep(1);
  slider->setPageStep(2);
  slider->setGeometry(place);
  return slider;
}

QFrame* Panel(QWidget* parent, const char* name, bool bevel) {
  auto* panel = Named(new QFrame(parent), name);
  if (bevel) panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  return panel;
}

}  // namespace

void TForm1::BuildImagePage() {
  auto* page = TabSheetImage;
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);

  // Options panel on the left.
  PanelOptions = Panel(page, "PanelOptions", true);
  PanelOptions->setFixedWidth(233);
  PanelOptions->setMinimumHeight(525);
  grid->addWidget(PanelOptions, 0, 0);

  PanelPreview = Panel(PanelOptions, "PanelPreview", true);
  PanelPreview->setGeometry(8, 8, 217, 161);
  ImageOrg = Named(new ImageView(PanelPreview), "ImageOrg");
  ImageOrg->setGeometry(8, 8, 201, 145);

  PanelSize = Named(new TextPanel(PanelOptions), "PanelSize");
  PanelSize->setGeometry(8, 170, 217, 17);

  ButtonOpenImage = Button(PanelOptions, "ButtonOpenImage", "Open", {8, 192, 105, 25});
  ButtonSave = Button(PanelOptions, "ButtonSave", "Save", {120, 192, 105, 25});

  PageControl1 = Named(new QTabWidget(PanelOptions), "PageControl1");
  PageControl1->setGeometry(8, 224, 217, 137);
  TabSheetColor = Named(new QWidget, "TabSheetColor");
  TabSheetRotation = Named(new QWidget, "TabSheetRotation");
  PageControl1->addTab(TabSheetColor, "Color");
  PageControl1->addTab(TabSheetRotation, "Rotation");

  LabelBrightness = Label(TabSheetColor, "LabelBrightness", "Brightness:", 8, 20);
  LabelContrast = Label(TabSheetColor, "LabelContrast", "Contrast:", 8, 44);
  LabelSaturation = Label(TabSheetColor, "LabelSaturation", "Saturation:", 8, 68);
  TrackBarBrightness =
      TrackBar(TabSheetColor, "TrackBarBrightness", -100, 512, 0, 5, {88, 18, 113, 21});
  TrackBarContrast =
      TrackBar(TabSheetColor, "TrackBarContrast", -100, 100, 0, 1, {88, 42, 113, 21});
  TrackBarSaturation =
      TrackBar(TabSheetColor, "TrackBarSaturation", -100, 100, 0, 1, {88, 66, 113, 21});

  ButtonFlipH = Button(TabSheetRotation, "ButtonFlipH", "Flip H", {16, 8, 89, 25});
  ButtonRotate90 = Button(TabSheetRotation, "ButtonRotate90", "90", {112, 8, 81, 25});
  ButtonFlipV = Button(TabSheetRotation, "ButtonFlipV", "Flip V", {16, 40, 89, 25});
  Button180 = Button(TabSheetRotation, "Button180", "180", {112, 40, 81, 25});
  ButtonRotateFree = Button(TabSheetRotation, "ButtonRotateFree", "Free", {16, 72, 89, 25});
  ButtonRotate270 = Button(TabSheetRotation, "ButtonRotate270", "270", {112, 72, 81, 25});

  LabelSet = Label(PanelOptions, "LabelSet", "Symbols:", 8, 372);
  ComboBoxSet = Named(new QComboBox(PanelOptions), "ComboBoxSet");
  ComboBoxSet->setEditable(true);
  // The typed text is the set: no completion rewriting it, no typed set joining the list.
  ComboBoxSet->setCompleter(nullptr);
  ComboBoxSet->setInsertPolicy(QComboBox::NoInsert);
  for (const char* set : kPresetSymbolSets) ComboBoxSet->addItem(QString::fromLatin1(set));
  ComboBoxSet->setCurrentIndex(0);
  ComboBoxSet->setGeometry(64, 366, 161, 22);

  GroupBoxOptions = Named(new QGroupBox(" Options: ", PanelOptions), "GroupBoxOptions");
  GroupBoxOptions->setGeometry(8, 396, 217, 125);
  LabelSymbol = Label(GroupBoxOptions, "LabelSymbol", "Symbol:", 8, 24);
  EditSymbol = Named(new LimitedEdit(1, GroupBoxOptions), "EditSymbol");
  EditSymbol->setText("@");
  EditSymbol->setEnabled(false);
  EditSymbol->setGeometry(72, 20, 33, 21);
  CheckBoxRandom = Named(new QCheckBox("Random", GroupBoxOptions), "CheckBoxRandom");
  CheckBoxRandom->setChecked(true);
  CheckBoxRandom->move(112, 22);
  CheckBoxRandom->adjustSize();
  LabelBG = Label(GroupBoxOptions, "LabelBG", "BG:", 8, 48);
  ImageColorBG = Named(new ColorSwatch(GroupBoxOptions), "ImageColorBG");
  ImageColorBG->setGeometry(72, 45, 33, 20);
  ImageColorBG->setToolTip("Brush Color");
  LabelFontSize = Label(GroupBoxOptions, "LabelFontSize", "Size:", 24, 92);
  TrackBarSize = TrackBar(GroupBoxOptions, "TrackBarSize", 10, 300, 60, 10, {64, 88, 81, 25});
  EditImageSize = Named(new LimitedEdit(2, GroupBoxOptions), "EditImageSize");
  EditImageSize->setEnabled(false);
  EditImageSize->setGeometry(152, 90, 33, 21);

  // Symbols strip along the bottom.
  PanelSymbols = Panel(page, "PanelSymbols", false);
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
  RadioGroupCustom->SetItemIndex(0);
  RadioGroupCustom->setEnabled(false);
  strip->addWidget(RadioGroupCustom);
  EditSymbols = Named(new QLineEdit(PanelSymbols), "EditSymbols");
  EditSymbols->setEnabled(false);
  strip->addWidget(EditSymbols, 1);

  // The art view fills the rest.
  ImageASCII = Named(new ImageView(page), "ImageASCII");
  ImageASCII->setMinimumSize(100, 100);
  grid->addWidget(ImageASCII, 0, 1);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(0, 1);
}

void TForm1::BuildRtfPage() {
  auto* layout = new QGridLayout(TabSheetRTF);
  layout->setContentsMargins(0, 0, 0, 0);
  RichEdit1 = Named(new QTextEdit(TabSheetRTF), "RichEdit1");
  RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
  RichEdit1->setAcceptRichText(true);
  layout->addWidget(RichEdit1);
}

}  // namespace tessitype
