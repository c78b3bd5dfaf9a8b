// The Editor page's grid sizes and the on-screen keyboard's buttons.

#include <QButtonGroup>
#include <QFrame>
#include <QHeaderView>
#include <QTableView>
#include <QToolButton>

#include "app/canvas_model.h"
#include "app/main_window.h"
#include "app/text_bytes.h"
#include "editor/keyboard.h"

namespace tessitype {

void TForm1::ShowCanvasSize() {
  if (!gridModel) {
    gridModel = new CanvasModel(canvas, this);
    gridModel->SetFont(ArtFont());
    StringGrid1->setModel(gridModel);
  }
  canvas.setWidth(canvasWidth);
  canvas.setHeight(canvasHeight);
  gridModel->Reset();
  StringGrid1->horizontalHeader()->setDefaultSectionSize(ShownCellSize(cellWidth));
  StringGrid1->verticalHeader()->setDefaultSectionSize(ShownCellSize(cellHeight));
}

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
    button->setFocusPolicy(Qt::NoFocus);
    button->resize(kKeySize, kKeySize);
    keyGroup->addButton(button, i);
    keyButtons.push_back(button);
  }
  keyButtons[kStartKey]->setChecked(true);
  drawChar = keys[kStartKey].label;
}

void TForm1::PlaceKeyboard() {
  if (keyButtons.empty()) return;
  const std::vector<KeyPosition> places =
      tessitype::PlaceKeyboard(PanelKeyboard->width(), PanelKeyboard->height());
  const QFont font = ArtFont();
  for (size_t i = 0; i < keyButtons.size() && i < places.size(); ++i) {
    keyButtons[i]->setGeometry(places[i].left, places[i].top, kKeySize, kKeySize);
    keyButtons[i]->setFont(font);
  }
}

}  // namespace tessitype
