// The Editor page: the grid over the canvas, the on-screen keyboard, the tools, the size
// fields, the pointer position, and loading and saving the canvas.

#include <QButtonGroup>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>

#include "app/application.h"
#include "app/canvas_grid.h"
#include "app/canvas_model.h"
#include "app/main_window.h"
#include "app/text_bytes.h"
#include "editor/canvas_file.h"
#include "editor/keyboard.h"

namespace tessitype {

namespace {
// One text-file filter serves both dialogs.
const char kCanvasFilter[] = "TXT files (*.txt)|*.txt";
}

// Connects each control to its handler through Guarded. The grid's cell signal gets the same try
// and report by hand, while pointer moves go straight through.
void TForm1::ConnectEditorPage() {
  OpenDialog1.filters = ParseFilterText(kCanvasFilter);
  SaveDialog2.filters = ParseFilterText(kCanvasFilter);
  connect(SpeedButtonDraw, &QToolButton::clicked, this,
          Guarded(this, &TForm1::SpeedButtonDrawClick));
  connect(SpeedButtonErase, &QToolButton::clicked, this,
          Guarded(this, &TForm1::SpeedButtonEraseClick));
  connect(ButtonEditorClear, &QPushButton::clicked, this,
          Guarded(this, &TForm1::ButtonEditorClearClick));
  connect(ButtonEditorLoad, &QPushButton::clicked, this,
          Guarded(this, &TForm1::ButtonEditorLoadClick));
  connect(ButtonEditorSave, &QPushButton::clicked, this,
          Guarded(this, &TForm1::ButtonEditorSaveClick));
  connect(CSpinEditCanvasWidth, &QSpinBox::valueChanged, this,
          Guarded(this, &TForm1::CSpinEditCanvasWidthChange));
  connect(CSpinEditCanvasHeight, &QSpinBox::valueChanged, this,
          Guarded(this, &TForm1::CSpinEditCanvasHeightChange));
  connect(CSpinEditCellWidth, &QSpinBox::valueChanged, this,
          Guarded(this, &TForm1::CSpinEditCellWidthChange));
  connect(CSpinEditCellHeight, &QSpinBox::valueChanged, this,
          Guarded(this, &TForm1::CSpinEditCellHeightChange));
  connect(StringGrid1, &CanvasGrid::cellSelected, this, [this](int col, int row) {
    try {
      StringGrid1SelectCell(col, row);
    } catch (...) {
      ReportEscapedException();
    }
  });
  connect(StringGrid1, &CanvasGrid::pointerMoved, this,
          [this](int x, int y) { StringGrid1MouseMove(x, y); });
}

void TForm1::ShowCanvasSize() {
  // The model is made on the first call, in the art font, and reused afterwards.
  if (!gridModel) {
    gridModel = new CanvasModel(canvas, this);
    gridModel->SetFont(ArtFont());
    StringGrid1->setModel(gridModel);
  }
  canvas.setWidth(canvasWidth);
  canvas.setHeight(canvasHeight);
  // Resetting makes the view re-read both counts after the canvas took its new size.
  gridModel->Reset();
  StringGrid1->horizontalHeader()->setDefaultSectionSize(GridPitch(cellWidth));
  StringGrid1->verticalHeader()->setDefaultSectionSize(GridPitch(cellHeight));
}

// One checkable button per KeyboardKeys entry, with its index as the group id. idClicked therefore
// hands KeyButtonClick the index into both keyButtons and KeyboardKeys.
void TForm1::CreateKeyboard() {
  keyGroup = new QButtonGroup(this);
  keyGroup->setExclusive(true);
  const std::vector<KeyboardKey>& keys = KeyboardKeys();
  for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
    auto* button = new QToolButton(PanelKeyboard);
    button->setObjectName(QString::fromStdString(keys[i].name));
    QString label = ShowBytes(keys[i].label);
    label.replace('&', "&&");  // a key label, not a mnemonic
    button->setText(label);
    button->setCheckable(true);
    // A click on a key leaves the keyboard focus where it was, e.g. on the grid.
    button->setFocusPolicy(Qt::NoFocus);
    button->resize(kKeySize, kKeySize);
    keyGroup->addButton(button, i);
    keyButtons.push_back(button);
  }
  // kStartKey starts down, and its label starts as the drawing character.
  keyButtons[kStartKey]->setChecked(true);
  drawChar = keys[kStartKey].label;
  connect(keyGroup, &QButtonGroup::idClicked, this, [this](int key) {
    try {
      KeyButtonClick(key);
    } catch (...) {
      ReportEscapedException();
    }
  });
}

void TForm1::PlaceKeyboard() {
  // Does nothing before CreateKeyboard. The loop stops at the shorter list, so a key without a
  // place keeps its old geometry and font.
  if (keyButtons.empty()) return;
  const std::vector<KeyPosition> places =
      tessitype::PlaceKeyboard(PanelKeyboard->width(), PanelKeyboard->height());
  const QFont font = ArtFont();
  for (size_t i = 0; i < keyButtons.size() && i < places.size(); ++i) {
    keyButtons[i]->setGeometry(places[i].left, places[i].top, kKeySize, kKeySize);
    keyButtons[i]->setFont(font);
  }
}

void TForm1::KeyButtonClick(int key) {
  // An id outside the buttons is ignored. Checking the button here also shows the key down when
  // the call does not come from a click.
  if (key < 0 || key >= static_cast<int>(keyButtons.size())) return;
  keyButtons[static_cast<size_t>(key)]->setChecked(true);
  drawChar = KeyboardKeys()[static_cast<size_t>(key)].label;
}

void TForm1::SpeedButtonDrawClick() {
  drawMode = true;
}

void TForm1::SpeedButtonEraseClick() {
  drawMode = false;
}

void TForm1::StringGrid1SelectCell(int col, int row) {
  // writeCell gets the draw mode and character, its returned text is kept in cellText, and only
  // that cell is refreshed.
  cellText = canvas.writeCell(col, row, drawMode, drawChar);
  gridModel->CellChanged(col, row);
}

void TForm1::ButtonEditorClearClick() {
  canvas.clear();
  gridModel->AllCellsChanged();
  // Focus goes back to the grid from the button.
  StringGrid1->setFocus();
}

void TForm1::CSpinEditCanvasWidthChange() {
  canvasWidth = CSpinEditCanvasWidth->value();
  // A canvas size change resizes the canvas and resets the model, while a cell size change below
  // only resets the pitch.
  ShowCanvasSize();
}

void TForm1::CSpinEditCanvasHeightChange() {
  canvasHeight = CSpinEditCanvasHeight->value();
  ShowCanvasSize();
}

void TForm1::CSpinEditCellWidthChange() {
  cellWidth = CSpinEditCellWidth->value();
  StringGrid1->horizontalHeader()->setDefaultSectionSize(GridPitch(cellWidth));
}

void TForm1::CSpinEditCellHeightChange() {
  cellHeight = CSpinEditCellHeight->value();
  StringGrid1->verticalHeader()->setDefaultSectionSize(GridPitch(cellHeight));
}

void TForm1::StringGrid1MouseMove(int x, int y) {
  GridGeometry grid;
  grid.columns = gridModel->columnCount();
  grid.rows = gridModel->rowCount();
  // Each pitch counts as a cell plus a one-pixel grid line; a pitch of 11 gives a 10-pixel cell.
  // The header offsets add the scrolled distance, so HoverCell maps viewport (x, y) to a cell.
  grid.cellWidth = GridPitch(cellWidth) - 1;
  grid.cellHeight = GridPitch(cellHeight) - 1;
  grid.gridLine = 1;
  grid.scrollX = StringGrid1->horizontalHeader()->offset();
  grid.scrollY = StringGrid1->verticalHeader()->offset();
  const GridCell cell = HoverCell(grid, x, y);
  hoverCol = cell.col;
  hoverRow = cell.row;
  LabelPosCol->setText(QString::number(hoverCol));
  LabelPosRow->setText(QString::number(hoverRow));
}

void TForm1::ButtonEditorLoadClick() {
  // The dialog opens at exeDir + "saves".
  OpenDialog1.initialDir = QString::fromStdString(exeDir + "saves");
  const std::optional<FileChoice> choice = dialogs_.OpenFile(this, OpenDialog1);
  if (!choice) return;
  // The name is kept even when the file then cannot be read.
  editorFileName = QFileInfo(choice->path).fileName().toStdString();
  LoadCanvasFile(canvas, choice->path.toStdString());
  gridModel->AllCellsChanged();
  StringGrid1->setFocus();
}

void TForm1::ButtonEditorSaveClick() {
  SaveDialog2.initialDir = QString::fromStdString(exeDir + "saves");
  // Suggests the last loaded file's name, else "ascii.txt".
  SaveDialog2.fileName =
      QString::fromStdString(editorFileName.empty() ? "ascii.txt" : editorFileName);
  const std::optional<FileChoice> choice = dialogs_.SaveFile(this, SaveDialog2, {});
  if (!choice) return;
  docLines.clear();
  try {
    SaveCanvasFile(canvas, choice->path.toStdString());
  } catch (...) {
    gridModel->AllCellsChanged();  // the blanks that went in before the failure
    throw;
  }
  // Saving can write blanks into the canvas, as the catch above notes, so the grid is refreshed
  // after a successful save too.
  gridModel->AllCellsChanged();
}

}  // namespace tessitype
