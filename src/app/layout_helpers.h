#pragma once
// Helpers the page layouts share: controls under their object names, placed as designed.

#include <QLabel>
#include <QString>
#include <QWidget>

namespace tessitype::layout {

// Gives `widget` its object name (the name the language files and tests address it by).
template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// A label at (x, y), as wide as its text, which it shows as plain text.
inline QLabel* Label(QWidget* parent, const char* name, const QString& text, int x, int y) {
  auto* label = Named(new QLabel(parent), name);
  // A language file replaces the text: markup in it must show, not act.
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  label->move(x, y);
  label->adjustSize();
  return label;
}

}  // namespace tessitype::layout
