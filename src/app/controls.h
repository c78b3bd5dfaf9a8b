#pragma once
// Small controls the window needs that Qt does not have as such: a colour swatch, a radio
// group with an item index, an edit that limits typing only, a one-line text panel, a number
// field whose text that is no number counts as 0.

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStringList>
#include <QWidget>
#include <vector>

class QRadioButton;

namespace tessitype {

// A box filled with one colour; a click on it, or Space or Enter while it has the focus, is
// reported. Assistive technology reads the colour in its description.
class ColorSwatch : public QWidget {
  Q_OBJECT
 public:
  explicit ColorSwatch(QWidget* parent = nullptr);
  void SetColor(const QColor& color);
  QColor Color() const { return color_; }

 signals:
  void clicked();
  void mouseMoved();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QColor color_ = Qt::white;
};

// A framed group of radio buttons in columns, addressed by item index.
class RadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  RadioGroup(const QStringList& items, int columns, QWidget* parent = nullptr);
  int ItemIndex() const;         // -1 when none is selected
  void SetItemIndex(int index);  // runs no handler
  int Count() const { return static_cast<int>(buttons_.size()); }
  QString ItemText(int index) const;
  void SetItemText(int index, const QString& text);
  QRadioButton* Button(int index) const { return buttons_[index]; }

 signals:
  // The user chose another item than the one selected: a click on that one changes nothing.
  void itemClicked(int index);

 private:
  QButtonGroup group_;
  int chosen_ = -1;
  std::vector<QRadioButton*> buttons_;
};

// A one-line edit whose length limit holds for typing and pasting only: a longer text set by
// the program is shown in full, and the user may still delete from it.
class LimitedEdit : public QLineEdit {
  Q_OBJECT
 public:
  LimitedEdit(int maxTyped, QWidget* parent = nullptr);
  int MaxTyped() const { return maxTyped_; }
  // Sets a text of any length (call it through LimitedEdit, not QLineEdit).
  void setText(const QString& text);
  // The text before the change being judged.
  const QString& AcceptedText() const { return accepted_; }

 private:
  int maxTyped_;
  QString accepted_;
};

// A whole-number field with arrows. Any text may be typed; a text that is no number (empty, a
// lone sign, letters) is taken at once as the value 0, and shows as "0" once the user finishes
// editing (Enter or leaving the field); QSpinBox itself would refuse letters and put the
// previous value back.
class CSpinEdit : public QSpinBox {
  Q_OBJECT
 public:
  explicit CSpinEdit(QWidget* parent = nullptr);

 protected:
  QValidator::State validate(QString& input, int& pos) const override;
  int valueFromText(const QString& text) const override;
};

// A sunken one-line panel showing plain text.
class TextPanel : public QLabel {
  Q_OBJECT
 public:
  explicit TextPanel(QWidget* parent = nullptr);
};

// A QColor from a TColor value (red in the low byte) and back.
QColor ToQColor(unsigned int tcolor);
unsigned int ToTColorValue(const QColor& color);

}  // namespace tessitype
