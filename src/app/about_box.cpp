#include "app/about_box.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QUrl>

#include "app/desktop.h"
#include "app/layout_helpers.h"
#include "base/version.h"
#include "i18n/language_keys.h"

namespace tessitype {

namespace {

QLabel* Label(QWidget* parent, const char* name, const QString& text, const QString& color,
              bool bold, QRect place) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  // A language file replaces the texts: markup in them must show, not act.
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  QFont font = label->font();
  font.setBold(bold);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor(color));
  label->setPalette(palette);
  label->setGeometry(place);
  return label;
}

}  // namespace

bool IsWebAddress(const QString& text) {
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  return scheme == "http" || scheme == "https";
}

TFormAbout::TFormAbout(Desktop& desktop, QWidget* parent) : QDialog(parent), desktop_(desktop) {
  setObjectName("FormAbout");
  setWindowTitle("About Program");
  setFixedSize(304, 198);
  setModal(true);
  setFont(layout::DesignFont(font()));

  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setLineWidth(2);
  Panel1->setGeometry(8, 8, 288, 182);

  ProgramIcon = new QLabel(Panel1);
  ProgramIcon->setObjectName("ProgramIcon");
  ProgramIcon->setGeometry(8, 8, 32, 32);
  ProgramIcon->setScaledContents(true);
  QIcon icon = QApplication::windowIcon();
  if (icon.isNull()) icon = style()->standardIcon(QStyle::SP_ComputerIcon);
  ProgramIcon->setPixmap(icon.pixmap(32, 32));

  LabelTitle = Label(Panel1, "LabelTitle", kProgramCaption, "navy", true, {48, 8, 232, 16});
  // Two lines, so that a longer translation wraps instead of being cut.
  LabelAbout = Label(Panel1, "LabelAbout", "creates ascii graphics from images and text", "maroon",
                     false, {48, 24, 232, 32});
  LabelAbout->setWordWrap(true);
  LabelAbout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  LabelAuthor = Label(Panel1, "LabelAuthor", kAboutAuthorText, "navy", true, {8, 88, 272, 16});
  LabelEmail =
      Label(Panel1, "LabelEmail", "Contact: through the web page", "teal", true, {8, 104, 272, 16});
  LabelEmail->setWordWrap(true);
  LabelSite = Label(Panel1, "LabelSite", kAboutSiteText, "blue", false, {8, 120, 272, 16});
  QFont link = LabelSite->font();
  link.setUnderline(true);
  LabelSite->setFont(link);
  LabelSite->setMouseTracking(true);
  LabelSite->installEventFilter(this);
  Panel1->setMouseTracking(true);
  Panel1->installEventFilter(this);

  OKButton = new QPushButton("OK", this);
  OKButton->setObjectName("OKButton");
  OKButton->setGeometry(95, 156, 74, 25);
  OKButton->setDefault(true);
  OKButton->raise();
  connect(OKButton, &QPushButton::clicked, this, &TFormAbout::OKButtonClick);
}

bool TFormAbout::eventFilter(QObject* watched, QEvent* event) {
  if (watched == LabelSite) {
    if (event->type() == QEvent::MouseMove) {
      LabelSiteMouseMove();
      return true;  // not on to Panel1, which would turn the link blue again
    }
    if (event->type() == QEvent::MouseButtonPress) {
      LabelSiteMouseDown();
      return true;
    }
  } else if (watched == Panel1 && event->type() == QEvent::MouseMove) {
    Panel1MouseMove();
  }
  return QDialog::eventFilter(watched, event);
}

void TFormAbout::SetLinkColor(const QColor& color) {
  QPalette palette = LabelSite->palette();
  palette.setColor(QPalette::WindowText, color);
  LabelSite->setPalette(palette);
}

void TFormAbout::LabelSiteMouseMove() {
  LabelSite->setCursor(Qt::PointingHandCursor);
  SetLinkColor(Qt::red);
}

void TFormAbout::Panel1MouseMove() {
  SetLinkColor(Qt::blue);
}

void TFormAbout::LabelSiteMouseDown() {
  const QString address = LabelSite->text();
  if (IsWebAddress(address)) desktop_.OpenDocument(address);
}

void TFormAbout::OKButtonClick() {
  accept();
}

}  // namespace tessitype
