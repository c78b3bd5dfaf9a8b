#pragma once
// Helpers the page layouts share: controls under their object names, placed as designed.

#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QLabel>
#include <QScrollArea>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

namespace tessitype::layout {

// Gives `widget` its object name (the name the language files and tests address it by).
template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// The interface's design font, SimSun at 12 pixels. Where SimSun is missing, `fallback`'s
// family at that size: fontconfig would otherwise substitute a serif face for the name.
inline QFont DesignFont(QFont fallback) {
  if (QFontDatabase::families().contains("SimSun")) fallback.setFamily("SimSun");
  fallback.setPixelSize(12);
  return fallback;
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

// The widget a page's controls go on: it fills the page, but never shrinks below what its
// controls need; a smaller page shows scroll bars instead of pushing the controls together.
inline QWidget* PageContent(QWidget* page) {
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(page);
  scroll->setFrameShape(QFrame::NoFrame);
  // A frame around the controls, not a stop of its own on the way through them by Tab.
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setWidgetResizable(true);
  column->addWidget(scroll);
  auto* content = new QWidget;
  scroll->setWidget(content);
  return content;
}

// The editor's tool pictures, 20 × 20: a pencil, or an eraser.
QIcon ToolIcon(bool eraser);

}  // namespace tessitype::layout
