#pragma once
// TFormAbout, the About box: the program's name, a line on what it does, the credit, a
// contact line and the web address.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace tessitype {

class TFormAbout : public QDialog {
  Q_OBJECT
 public:
  explicit TFormAbout(QWidget* parent = nullptr);

  QFrame* Panel1 = nullptr;
  QLabel* ProgramIcon = nullptr;
  QLabel* LabelTitle = nullptr;
  QLabel* LabelAbout = nullptr;
  QLabel* LabelAuthor = nullptr;
  QLabel* LabelEmail = nullptr;
  QLabel* LabelSite = nullptr;
  QPushButton* OKButton = nullptr;
};

}  // namespace tessitype
