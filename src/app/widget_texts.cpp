#include "app/widget_texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QStringList>
#include <QTabWidget>
#include <cstring>

#include "app/controls.h"
#include "app/translators.h"

namespace tessitype {

QString PlainToolTip(const QString& plain) {
  if (plain.isEmpty()) return {};
  return "<p style=\"white-space:pre-wrap\">" + plain.toHtmlEscaped() + "</p>";
}

namespace {

constexpr char kHint[] = "tessitypeHint";
constexpr char kCutCaption[] = "tessitypeCutCaption";
constexpr char kNote[] = "tessitypeToolTipNote";
constexpr char kSharesHint[] = "tessitypeSharesHint";
constexpr char kState[] = "tessitypeAccessibleState";
constexpr char kNamedByHint[] = "tessitypeNamedByHint";

void ShowToolTip(QWidget* control) {
  QStringList lines;
  for (const QString& line : {control->property(kCutCaption).toString(), Hint(control),
                              control->property(kNote).toString()})
    if (!line.isEmpty()) lines << line;
  control->setToolTip(PlainToolTip(lines.join('\n')));
  // Without its own, the description would be the tip's markup.
  const QString state = control->property(kState).toString();
  if (!state.isEmpty()) lines << state;
  control->setAccessibleDescription(lines.join('\n'));
  if (control->property(kNamedByHint).toBool())
    control->setAccessibleName(HintClause(Hint(control)));
}

}  // namespace

void SetHint(QWidget* control, const QString& hint) {
  control->setProperty(kHint, hint);
  ShowToolTip(control);
  for (QWidget* child : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->property(kSharesHint).toBool()) ShowToolTip(child);
}

QString Hint(const QWidget* control) {
  if (control->property(kSharesHint).toBool() && control->parentWidget())
    return Hint(control->parentWidget());
  return control->property(kHint).toString();
}

void SetCutCaptionTip(QWidget* control, const QString& wholeCaption) {
  control->setProperty(kCutCaption, wholeCaption);
  ShowToolTip(control);
}

void SetToolTipNote(QWidget* control, const QString& note) {
  control->setProperty(kNote, note);
  ShowToolTip(control);
}

void ShareParentHint(QWidget* control, const QString& note) {
  control->setProperty(kSharesHint, true);
  SetToolTipNote(control, note);
}

void SetAccessibleState(QWidget* control, const QString& state) {
  control->setProperty(kState, state);
  ShowToolTip(control);
}

void NameFromHint(QWidget* control) {
  control->setProperty(kNamedByHint, true);
  ShowToolTip(control);
}

QString HintClause(const QString& hint) {
  // The Arabic semicolon ends a clause as the Latin one does.
  static const QString ends = QStringLiteral(".:;\u061B");
  qsizetype end = 0;
  while (end < hint.size() && !ends.contains(hint[end])) ++end;
  return hint.left(end).trimmed();
}

WidgetTextTargets::WidgetTextTargets(QWidget* mainForm, QWidget* aboutForm,
                                     MessageTranslator* messages)
    : mainForm_(mainForm), aboutForm_(aboutForm), messages_(messages) {}

QObject* WidgetTextTargets::Find(const LanguageKey& key) const {
  QWidget* form = std::strcmp(key.form, "FormAbout") == 0 ? aboutForm_.data() : mainForm_.data();
  if (!form) return nullptr;
  if (key.control[0] == '\0') return form;
  return form->findChild<QObject*>(QString::fromLatin1(key.control));
}

namespace {

// A tab page's caption lives in the tab widget that holds it.
QTabWidget* TabOwner(QWidget* page, int* index) {
  for (QWidget* p = page->parentWidget(); p; p = p->parentWidget()) {
    if (auto* tabs = qobject_cast<QTabWidget*>(p)) {
      *index = tabs->indexOf(page);
      if (*index >= 0) return tabs;
    }
  }
  return nullptr;
}

// The Language menu item a caption key names, or LanguageMenuItems().size() for another key.
size_t LanguageItemIndex(const LanguageKey& key) {
  const auto& items = LanguageMenuItems();
  size_t i = 0;
  if (key.kind != TextKind::Caption || std::strcmp(key.form, "Form1") != 0) return items.size();
  while (i < items.size() && std::strcmp(key.control, items[i].menuItem) != 0) ++i;
  return i;
}

}  // namespace

void WidgetTextTargets::setText(const LanguageKey& key, const std::string& utf8) {
  if (key.kind == TextKind::Message) {
    if (messages_) messages_->SetText(key.key, QString::fromStdString(utf8));
    return;
  }
  QObject* target = Find(key);
  if (!target) return;
  QString text = QString::fromStdString(utf8);
  const size_t item = LanguageItemIndex(key);
  if (item < LanguageMenuItems().size())
    text = QString::fromStdString(LanguageMenuText(item, utf8));
  switch (key.kind) {
    case TextKind::Hint:
      if (auto* w = qobject_cast<QWidget*>(target)) SetHint(w, text);
      return;
    case TextKind::Item:
      if (auto* group = qobject_cast<RadioGroup*>(target)) {
        if (key.item >= 0 && key.item < group->Count()) group->SetItemText(key.item, text);
      } else if (auto* combo = qobject_cast<QComboBox*>(target)) {
        if (key.item >= 0 && key.item < combo->count()) combo->setItemText(key.item, text);
      }
      return;
    case TextKind::Caption:
    case TextKind::Message:
      break;
  }
  if (auto* action = qobject_cast<QAction*>(target)) {
    action->setText(text);
  } else if (auto* menu = qobject_cast<QMenu*>(target)) {
    menu->setTitle(text);
  } else if (auto* group = qobject_cast<QGroupBox*>(target)) {
    group->setTitle(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(target)) {
    button->setText(text);
  } else if (auto* label = qobject_cast<QLabel*>(target)) {
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
  } else if (auto* widget = qobject_cast<QWidget*>(target)) {
    int index = -1;
    if (widget->isWindow()) {
      widget->setWindowTitle(text);
    } else if (QTabWidget* tabs = TabOwner(widget, &index)) {
      tabs->setTabText(index, text);
    }
  }
}

QString WidgetTextTargets::text(const LanguageKey& key) const {
  if (key.kind == TextKind::Message) return ProgramMessage(key.key);
  QObject* target = Find(key);
  if (!target) return {};
  if (key.kind == TextKind::Hint) {
    auto* w = qobject_cast<QWidget*>(target);
    return w ? Hint(w) : QString();
  }
  if (key.kind == TextKind::Item) {
    if (auto* group = qobject_cast<RadioGroup*>(target))
      return key.item < group->Count() ? group->ItemText(key.item) : QString();
    if (auto* combo = qobject_cast<QComboBox*>(target)) return combo->itemText(key.item);
    return {};
  }
  if (auto* action = qobject_cast<QAction*>(target)) return action->text();
  if (auto* menu = qobject_cast<QMenu*>(target)) return menu->title();
  if (auto* group = qobject_cast<QGroupBox*>(target)) return group->title();
  if (auto* button = qobject_cast<QAbstractButton*>(target)) return button->text();
  if (auto* label = qobject_cast<QLabel*>(target)) return label->text();
  if (auto* widget = qobject_cast<QWidget*>(target)) {
    int index = -1;
    if (widget->isWindow()) return widget->windowTitle();
    if (QTabWidget* tabs = TabOwner(widget, &index)) return tabs->tabText(index);
  }
  return {};
}

}  // namespace tessitype
