/*
 * A fixed-size modal dialog with a label, a two-item language list and an Ok button. Every close
 * goes through done, which closes the dialog and then passes the list's current text to the stored
 * callback. Each show the program requests resets the list to its first item.
 */
#include "app/language_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace tessitype {

TFormLanguage::TFormLanguage(std::function<void(const std::string&)> choose, QWidget* parent)
    : QDialog(parent), choose_(std::move(choose)) {
  setObjectName("FormLanguage");
  setWindowTitle("Select Language");
  setFixedSize(162, 92);
  setModal(true);

  LabelLang = new QLabel(this);
  LabelLang->setObjectName("LabelLang");
  LabelLang->setTextFormat(Qt::PlainText);
  LabelLang->setText("Select language:");
  LabelLang->move(8, 8);
  LabelLang->adjustSize();

  ComboBoxLang = new QComboBox(this);
  ComboBoxLang->setObjectName("ComboBoxLang");
  ComboBoxLang->addItems({"English", "Russian"});
  ComboBoxLang->setGeometry(8, 24, 145, 22);

  ButtonOk = new QPushButton("Ok", this);
  ButtonOk->setObjectName("ButtonOk");
  ButtonOk->setGeometry(40, 56, 75, 25);
  ButtonOk->setDefault(true);
  connect(ButtonOk, &QPushButton::clicked, this, &TFormLanguage::ButtonOkClick);
}

void TFormLanguage::FormShow() {
  ComboBoxLang->setCurrentIndex(0);
}

void TFormLanguage::ButtonOkClick() {
  accept();
}

void TFormLanguage::done(int result) {
  QDialog::done(result);
  // Runs after the base close, for accept and reject alike; an empty callback is skipped.
  if (choose_) choose_(ComboBoxLang->currentText().toStdString());
}

void TFormLanguage::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous shows come from the window system, such as a restore, and keep the current choice.
  if (!event->spontaneous()) FormShow();
}

}  // namespace tessitype
