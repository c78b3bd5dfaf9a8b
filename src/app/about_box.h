#pragma once
// TFormAbout, the About box: the program's name, a line on what it does, the credit, a
// contact line and the web address, which opens in the browser on a mouse press.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace tessitype {

class Desktop;

// True for an address the About box may hand to the desktop: a valid http or https address
// with a host. The link's text comes from a language file, so anything else (a local file, a
// program, another scheme) is refused.
bool IsWebAddress(const QString& text);

class TFormAbout : public QDialog {
  Q_OBJECT
 public:
  // `desktop` opens the link; it must outlive the box.
  explicit TFormAbout(Desktop& desktop, QWidget* parent = nullptr);

  void LabelSiteMouseMove();  // hand pointer, link red
  void LabelSiteMouseDown();  // opens the link's text when IsWebAddress allows it
  void Panel1MouseMove();     // link blue again
  void OKButtonClick();

  QFrame* Panel1 = nullptr;
  QLabel* ProgramIcon = nullptr;
  QLabel* LabelTitle = nullptr;
  QLabel* LabelAbout = nullptr;
  QLabel* LabelAuthor = nullptr;
  QLabel* LabelEmail = nullptr;
  QLabel* LabelSite = nullptr;
  QPushButton* OKButton = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetLinkColor(const QColor& color);
  Desktop& desktop_;
};

}  // namespace tessitype
