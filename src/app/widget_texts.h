#pragma once
// The language texts' targets on real widgets: each key's form and control name lead to the
// widget by its object name; captions, hints and list entries are replaced in place. Every
// text shows literally: markup in a language file is never obeyed. A Language menu item shows
// its caption with the language's own name (LanguageMenuText).

#include <QPointer>
#include <QWidget>

#include "i18n/apply_language.h"

namespace tessitype {

class MessageTranslator;

// A tool tip that shows `plain` literally, markup characters, runs of blanks and line breaks
// included (a tool tip would otherwise read a text that looks like markup as rich text);
// empty for an empty text, so that no tip shows.
QString PlainToolTip(const QString& plain);

// A control's tool tip is made of up to three lines, each kept apart so that setting one keeps
// the others: its caption in full where the caption is cut short, its hint (what the control
// does, from the language file) and a note on its state (why a choice is greyed). A control
// marked by ShareParentHint (a key of the on-screen keyboard, a button of a radio group) shows
// its parent's hint above a note of its own.
void SetHint(QWidget* control, const QString& hint);
QString Hint(const QWidget* control);
void SetCutCaptionTip(QWidget* control, const QString& wholeCaption);  // empty: not cut
void SetToolTipNote(QWidget* control, const QString& note);
void ShareParentHint(QWidget* control, const QString& note = {});

// Assistive technology reads a control's tool tip lines, as plain text, for its description,
// and below them a line on its state (SetAccessibleState) that the tip does not show: the
// grid's size and current cell, a swatch's colour.
void SetAccessibleState(QWidget* control, const QString& state);
// A control with neither caption nor label (an icon button, a swatch, a view) is named by its
// hint's first clause, "Draw" of "Draw: a click or a drag ...", so that its name follows the
// language as its hint does.
void NameFromHint(QWidget* control);
// The first clause of a hint: up to its first full stop, colon or semicolon, trimmed.
QString HintClause(const QString& hint);

class WidgetTextTargets : public TextTargets {
 public:
  // `mainForm` is the form named "Form1"; `aboutForm` the About box (may be null: its keys
  // then have no target); `messages` takes the program's messages (may be null).
  WidgetTextTargets(QWidget* mainForm, QWidget* aboutForm, MessageTranslator* messages = nullptr);

  void setText(const LanguageKey& key, const std::string& utf8) override;

  // The text a key's target shows now (empty when the key has no target).
  QString text(const LanguageKey& key) const;

 private:
  QObject* Find(const LanguageKey& key) const;

  QPointer<QWidget> mainForm_;
  QPointer<QWidget> aboutForm_;
  MessageTranslator* messages_;
};

}  // namespace tessitype
