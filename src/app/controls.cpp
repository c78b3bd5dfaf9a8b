#include "app/controls.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QValidator>

#include "app/widget_texts.h"
#include "convert/rgb_image.h"

namespace tessitype {

ColorSwatch::ColorSwatch(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  // Reached by Tab, so that the colour can be chosen without a mouse.
  setFocusPolicy(Qt::TabFocus);
  SetAccessibleState(this, color_.name());
}

void ColorSwatch::SetColor(const QColor& color) {
  color_ = color;
  SetAccessibleState(this, color_.name());
  update();
}

void ColorSwatch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), color_);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect().adjusted(2, 2, -2, -2);
    focus.backgroundColor = color_;
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

void ColorSwatch::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        emit clicked();
        return;
      }
      break;
    default:
      break;
  }
  QWidget::keyPressEvent(event);
}

void ColorSwatch::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit clicked();
}

void ColorSwatch::mouseMoveEvent(QMouseEvent*) {
  emit mouseMoved();
}

RadioGroup::RadioGroup(const QStringList& items, int columns, QWidget* parent) : QGroupBox(parent) {
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(6, 2, 6, 2);
  layout->setSpacing(2);
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    group_.addButton(button, i);
    layout->addWidget(button, i / columns, i % columns);
    buttons_.push_back(button);
  }
  connect(&group_, &QButtonGroup::idClicked, this, [this](int index) {
    if (index == chosen_) return;
    chosen_ = index;
    emit itemClicked(index);
  });
}

int RadioGroup::ItemIndex() const {
  return group_.checkedId();
}

void RadioGroup::SetItemIndex(int index) {
  if (index < 0 || index >= Count()) return;
  buttons_[index]->setChecked(true);
  chosen_ = index;
}

QString RadioGroup::ItemText(int index) const {
  return buttons_[index]->text();
}

void RadioGroup::SetItemText(int index, const QString& text) {
  buttons_[index]->setText(text);
}

namespace {

// Judges a typed or pasted text against the text the edit holds before the change.
class TypingLimit : public QValidator {
 public:
  TypingLimit(LimitedEdit* edit) : QValidator(edit), edit_(edit) {}
  State validate(QString& input, int&) const override {
    if (input.size() <= edit_->MaxTyped() || input.size() <= edit_->AcceptedText().size())
      return Acceptable;
    return Invalid;
  }

 private:
  LimitedEdit* edit_;
};

}  // namespace

LimitedEdit::LimitedEdit(int maxTyped, QWidget* parent) : QLineEdit(parent), maxTyped_(maxTyped) {
  // The edit's own text() already holds the changed text while it is judged, so the text
  // before the change is kept here.
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { accepted_ = text; });
  setValidator(new TypingLimit(this));
}

void LimitedEdit::setText(const QString& text) {
  // Judged against itself, a program's text of any length counts as valid input, and the
  // user's next key is judged against it.
  accepted_ = text;
  QLineEdit::setText(text);
}

CSpinEdit::CSpinEdit(QWidget* parent) : QSpinBox(parent) {}

QValidator::State CSpinEdit::validate(QString&, int&) const {
  // Any text may be typed: what is no number counts as 0 (valueFromText).
  return QValidator::Acceptable;
}

int CSpinEdit::valueFromText(const QString& text) const {
  QString copy = text;
  int pos = 0;
  return QSpinBox::validate(copy, pos) == QValidator::Acceptable ? QSpinBox::valueFromText(text)
                                                                 : 0;
}

TextPanel::TextPanel(QWidget* parent) : QLabel(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setAlignment(Qt::AlignCenter);
  setTextFormat(Qt::PlainText);
}

QColor ToQColor(unsigned int tcolor) {
  const Rgb c = FromTColor(tcolor);
  return QColor(c.r, c.g, c.b);
}

unsigned int ToTColorValue(const QColor& color) {
  return ToTColor(Rgb{static_cast<uint8_t>(color.red()), static_cast<uint8_t>(color.green()),
                      static_cast<uint8_t>(color.blue())});
}

}  // namespace tessitype
