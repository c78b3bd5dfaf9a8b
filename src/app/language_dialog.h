#pragma once
// TFormLanguage: the small dialog of the first start that asks for the interface language.
// Whichever way it closes (its button, the close box, Escape), the selected language is
// handed to the window, which sets and applies it.

#include <QDialog>
#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;

namespace tessitype {

class TFormLanguage : public QDialog {
  Q_OBJECT
 public:
  // `choose` receives the selected language name ("English" or "Russian") at every close.
  explicit TFormLanguage(std::function<void(const std::string&)> choose, QWidget* parent = nullptr);

  QLabel* LabelLang = nullptr;
  QComboBox* ComboBoxLang = nullptr;
  QPushButton* ButtonOk = nullptr;

  void FormShow();       // selects the first item, "English"
  void ButtonOkClick();  // closes the dialog; the close hands the choice over

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::function<void(const std::string&)> choose_;
};

}  // namespace tessitype
