// The Editor page's controls.

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <climits>
#include <utility>

#include "app/canvas_grid.h"
#include "app/controls.h"
#include "app/editor_page.h"
#include "app/layout_helpers.h"
#include "app/widget_texts.h"
#include "editor/keyboard.h"

namespace tessitype {

namespace {

using layout::Label;
using layout::Named;

// Makes a named CSpinEdit that takes any int, steps by one and starts at `value`. Every caller
// here passes an empty `place`, which leaves its geometry to the grid layout it is then added to.
QSpinBox* SpinEdit(QWidget* parent, const char* name, int value, QRect place) {
  auto* spin = Named(new CSpinEdit(parent), name);
  // The field clamps nothing: any int that is typed or stepped to reaches valueChanged unchanged.
  spin->setRange(INT_MIN, INT_MAX);  // no bounds
  spin->setSingleStep(1);
  spin->setValue(value);
  // The design width as its least: for the whole int range it would ask for more room than its
  // frame has, and squeeze the label beside it.
  spin->setMinimumWidth(49);
  // A default-constructed QRect is invalid because its right edge lies left of its left edge, so
  // `{}` skips setGeometry.
  if (place.isValid()) spin->setGeometry(place);
  return spin;
}

}  // namespace

// Paints the pencil or eraser as a 20 × 20 picture on a transparent pixmap, so only the drawn
// shapes show on the button.
QIcon layout::ToolIcon(bool eraser) {
  QPixmap pixmap(20, 20);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Moving the origin to the centre before the turn rotates the shapes about that centre. The
  // coordinates below therefore run from -10 to 10, and after the -45° turn their +x axis points
  // up and to the right.
  p.translate(10, 10);
  p.rotate(-45);
  // Two blocks along the turned axis: a pink one from x -8 to 1 and a blue one from 1 to 8,
  // meeting at x = 1.
  if (eraser) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(230, 120, 140));
    p.drawRect(QRectF(-8, -4, 9, 8));
    p.setBrush(QColor(90, 110, 200));
    p.drawRect(QRectF(1, -4, 7, 8));
  } else {
    // A body from x -6 to 7, a pink end from 7 to 10, and a pale triangle from -6 out to a point
    // at -10. After the turn, the point of the pencil lies towards the lower left.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(240, 200, 60));
    p.drawRect(QRectF(-6, -3, 13, 6));
    p.setBrush(QColor(230, 140, 150));
    p.drawRect(QRectF(7, -3, 3, 6));
    QPolygonF tip;
    tip << QPointF(-6, -3) << QPointF(-10, 0) << QPointF(-6, 3);
    p.setBrush(QColor(245, 225, 190));
    p.drawPolygon(tip);
  }
  return QIcon(pixmap);
}

namespace {

// A checkable, flat tool button with the pencil or eraser picture. Auto-exclusivity would tie it
// only to siblings with the same parent, so BuildControls turns it off and uses one QButtonGroup
// instead.
QToolButton* SpeedButton(QWidget* parent, const char* name, bool eraser, QRect place) {
  auto* button = Named(new QToolButton(parent), name);
  button->setCheckable(true);
  button->setAutoExclusive(true);
  button->setAutoRaise(true);
  button->setIcon(layout::ToolIcon(eraser));
  button->setIconSize(QSize(20, 20));
  button->setGeometry(place);
  return button;
}

// The pictures of the select, line, rectangle and fill tools.
QIcon ShapeToolIcon(EditorTool tool) {
  QPixmap pixmap(20, 20);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(Qt::black, 1.5);
  // The default branch paints the pail for every tool not named, fill among them.
  switch (tool) {
    case EditorTool::kSelect:
      // A one-pixel dashed line at half-pixel offsets (2.5, 4.5) falls on pixel centres, so it
      // stays sharp under antialiasing.
      pen.setStyle(Qt::DashLine);
      pen.setWidthF(1);
      p.setPen(pen);
      p.drawRect(QRectF(2.5, 4.5, 15, 11));
      break;
    case EditorTool::kLine:
      pen.setWidthF(2);
      p.setPen(pen);
      p.drawLine(QPointF(3, 17), QPointF(17, 3));
      break;
    case EditorTool::kRectangle:
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(3, 4, 14, 12));
      break;
    default: {
      // A tipped pail and the paint running out of it.
      p.setPen(QPen(Qt::black, 1));
      p.setBrush(QColor(200, 200, 210));
      QPolygonF pail;
      pail << QPointF(3, 8) << QPointF(10, 2) << QPointF(16, 8) << QPointF(9, 15);
      p.drawPolygon(pail);
      p.setBrush(QColor(40, 110, 220));
      p.setPen(Qt::NoPen);
      p.drawEllipse(QRectF(14, 11, 4, 6));
      break;
    }
  }
  return QIcon(pixmap);
}

}  // namespace

// Lays the page out on a two-column grid. The left panel fills column 0 over rows 0 and 1, the
// tool strip sits at row 0 above the canvas grid at row 1, and the keyboard spans both columns in
// row 2. Only column 1 and row 1 stretch, so the canvas grid alone grows with the window.
void EditorPage::BuildControls() {
  QWidget* page = layout::PageContent(this);
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);

  PanelEditorLeft = Named(new QFrame(page), "PanelEditorLeft");
  // Fixed at 153 because the controls inside are placed by absolute geometry, reaching x = 145 at
  // most (8 + 137, 80 + 65, 112 + 33).
  PanelEditorLeft->setFixedWidth(153);
  grid->addWidget(PanelEditorLeft, 0, 0, 2, 1);
  // The tools beyond draw and erase, in a strip over the grid.
  PanelEditorTools = Named(new QFrame(page), "PanelEditorTools");
  PanelEditorTools->setFixedHeight(30);
  grid->addWidget(PanelEditorTools, 0, 1);
  PanelKeyboard = Named(new QFrame(page), "PanelKeyboard");
  PanelKeyboard->setFixedHeight(169);
  // Every key stays reachable: a narrower window scrolls the page rather than cut keys off.
  PanelKeyboard->setMinimumWidth(kKeySize * kKeysPerRow);
  grid->addWidget(PanelKeyboard, 2, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(1, 1);

  SpeedButtonDraw = SpeedButton(PanelEditorLeft, "SpeedButtonDraw", false, {8, 8, 23, 22});
  // Draw starts checked, matching the kDraw that tool_ starts with.
  SpeedButtonDraw->setChecked(true);
  SpeedButtonErase = SpeedButton(PanelEditorLeft, "SpeedButtonErase", true, {40, 8, 23, 22});
  // One choice among all six tools, across the two panels.
  auto* choice = new QButtonGroup(this);
  choice->setExclusive(true);
  for (QToolButton* button : {SpeedButtonDraw, SpeedButtonErase}) {
    // Auto-exclusivity groups only buttons that share a parent, and these six sit in two panels.
    // It is switched off so the one exclusive QButtonGroup keeps a single tool checked.
    button->setAutoExclusive(false);
    choice->addButton(button);
  }
  ButtonEditorClear = Named(new QPushButton("Clear", PanelEditorLeft), "ButtonEditorClear");
  ButtonEditorClear->setGeometry(80, 8, 65, 25);
  ButtonEditorLoad = Named(new QPushButton("Load", PanelEditorLeft), "ButtonEditorLoad");
  ButtonEditorLoad->setGeometry(8, 40, 65, 25);
  ButtonEditorSave = Named(new QPushButton("Save", PanelEditorLeft), "ButtonEditorSave");
  ButtonEditorSave->setGeometry(80, 40, 65, 25);

  // Each frame lays its labels and fields out in a grid, so translated labels fit.
  auto frame = [this](const char* name, const char* title, int top, int height) {
    // Each box is 137 wide at x 8, stacked by `top` with a 7-pixel gap. Canvas starts at 80, cell
    // at 176 (80 + 89 + 7), and position at 272 (176 + 89 + 7). The last ends at 345, above the
    // colours row at 352.
    auto* box = Named(new QGroupBox(title, PanelEditorLeft), name);
    box->setGeometry(8, top, 137, height);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(1, 1);
    return std::make_pair(box, grid);
  };
  auto [canvasBox, canvasGrid] = frame("GroupBoxCanvas", " Canvas Size ", 80, 89);
  GroupBoxCanvas = canvasBox;
  LabelCanvasWidth = Label(GroupBoxCanvas, "LabelCanvasWidth", "Width:", 0, 0);
  LabelCanvasHeight = Label(GroupBoxCanvas, "LabelCanvasHeight", "Height:", 0, 0);
  // The fields start at a 100 × 100 canvas of 10 × 16 cells.
  CSpinEditCanvasWidth = SpinEdit(GroupBoxCanvas, "CSpinEditCanvasWidth", 100, {});
  CSpinEditCanvasHeight = SpinEdit(GroupBoxCanvas, "CSpinEditCanvasHeight", 100, {});
  canvasGrid->addWidget(LabelCanvasWidth, 0, 0);
  canvasGrid->addWidget(CSpinEditCanvasWidth, 0, 1);
  canvasGrid->addWidget(LabelCanvasHeight, 1, 0);
  canvasGrid->addWidget(CSpinEditCanvasHeight, 1, 1);

  auto [cellBox, cellGrid] = frame("GroupBoxCell", " Cell Size ", 176, 89);
  GroupBoxCell = cellBox;
  LabelCellWidth = Label(GroupBoxCell, "LabelCellWidth", "Width:", 0, 0);
  LabelCellHeight = Label(GroupBoxCell, "LabelCellHeight", "Height:", 0, 0);
  CSpinEditCellWidth = SpinEdit(GroupBoxCell, "CSpinEditCellWidth", 10, {});
  CSpinEditCellHeight = SpinEdit(GroupBoxCell, "CSpinEditCellHeight", 16, {});
  cellGrid->addWidget(LabelCellWidth, 0, 0);
  cellGrid->addWidget(CSpinEditCellWidth, 0, 1);
  cellGrid->addWidget(LabelCellHeight, 1, 0);
  cellGrid->addWidget(CSpinEditCellHeight, 1, 1);
  const std::pair<QLabel*, QWidget*> buddies[] = {{LabelCanvasWidth, CSpinEditCanvasWidth},
                                                  {LabelCanvasHeight, CSpinEditCanvasHeight},
                                                  {LabelCellWidth, CSpinEditCellWidth},
                                                  {LabelCellHeight, CSpinEditCellHeight}};
  // Ties each label to its field, so a mnemonic in the label's text moves focus to the field.
  for (const auto& [label, field] : buddies) label->setBuddy(field);

  auto [posBox, posGrid] = frame("GroupBoxPos", " Position ", 272, 73);
  GroupBoxPos = posBox;
  LabelPosColTitle = Label(GroupBoxPos, "LabelPosColTitle", "Col:", 0, 0);
  LabelPosRowTitle = Label(GroupBoxPos, "LabelPosRowTitle", "Row:", 0, 0);
  LabelPosCol = Named(new QLabel(GroupBoxPos), "LabelPosCol");
  LabelPosRow = Named(new QLabel(GroupBoxPos), "LabelPosRow");
  posGrid->addWidget(LabelPosColTitle, 0, 0);
  posGrid->addWidget(LabelPosCol, 0, 1);
  posGrid->addWidget(LabelPosRowTitle, 1, 0);
  posGrid->addWidget(LabelPosRow, 1, 1);
  // The values are plain labels that take no focus; the buddy link only pairs each title with its
  // number.
  LabelPosColTitle->setBuddy(LabelPosCol);
  LabelPosRowTitle->setBuddy(LabelPosRow);

  // The drawing colours: the character's and the cell's.
  LabelColors = Label(PanelEditorLeft, "LabelColors", "Colours:", 14, 354);
  EditorColorFG = Named(new ColorSwatch(PanelEditorLeft), "EditorColorFG");
  EditorColorBG = Named(new ColorSwatch(PanelEditorLeft), "EditorColorBG");
  // The swatches start from kCanvasInk and kCanvasPaper, the constants fg_ and bg_ start from, so
  // the shown and the drawing colours agree before any choice.
  EditorColorFG->SetColor(QColor::fromRgb(static_cast<QRgb>(kCanvasInk)));
  EditorColorBG->SetColor(QColor::fromRgb(static_cast<QRgb>(kCanvasPaper)));
  // The foreground swatch covers x 74 to 107 and the background 112 to 145, in one row with the
  // label at y 354.
  EditorColorFG->setGeometry(74, 352, 33, 20);
  EditorColorBG->setGeometry(112, 352, 33, 20);

  // The tools over the grid, then the grid, are made after the left panel's controls: Tab
  // goes through the controls in the order they were made.
  const std::pair<const char*, EditorTool> tools[] = {
      {"SpeedButtonSelect", EditorTool::kSelect},
      {"SpeedButtonLine", EditorTool::kLine},
      {"SpeedButtonRectangle", EditorTool::kRectangle},
      {"SpeedButtonFill", EditorTool::kFill}};
  // Pointers to the four members let the loop store each new button in its field. tools[i] and
  // strip[i] must stay in the same order.
  QToolButton** strip[] = {&SpeedButtonSelect, &SpeedButtonLine, &SpeedButtonRectangle,
                           &SpeedButtonFill};
  for (int i = 0; i < 4; ++i) {
    QToolButton* button =
        SpeedButton(PanelEditorTools, tools[i].first, false, {4 + 32 * i, 4, 23, 22});
    button->setAutoExclusive(false);
    // Replaces the pencil picture SpeedButton gave with the tool's own.
    button->setIcon(ShapeToolIcon(tools[i].second));
    choice->addButton(button);
    *strip[i] = button;
  }
  StringGrid1 = Named(new CanvasGrid(page), "StringGrid1");
  grid->addWidget(StringGrid1, 1, 1);

  // The tools show no text, and one label stands for both swatches: their hints' first words
  // name them, and the grid's names it.
  for (QWidget* control : std::initializer_list<QWidget*>{
           SpeedButtonDraw, SpeedButtonErase, SpeedButtonSelect, SpeedButtonLine,
           SpeedButtonRectangle, SpeedButtonFill, EditorColorFG, EditorColorBG, StringGrid1})
    NameFromHint(control);

  // A grid of cells: no headers, lines drawn, no editing by typing.
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();
  StringGrid1->setShowGrid(true);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  // A minimum section size of 1 lets columns and rows shrink to the small pitches that low zoom or
  // small cell sizes give.
  StringGrid1->horizontalHeader()->setMinimumSectionSize(1);
  StringGrid1->verticalHeader()->setMinimumSectionSize(1);
  // The pitches for the fields' starting cell size, 10 × 16.
  StringGrid1->horizontalHeader()->setDefaultSectionSize(GridPitch(10));
  StringGrid1->verticalHeader()->setDefaultSectionSize(GridPitch(16));
}

}  // namespace tessitype
