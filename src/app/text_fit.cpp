#include "app/text_fit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "app/widget_texts.h"

namespace tessitype {

namespace {

// The design values, kept on the widgets the first time they are fitted.
constexpr char kDesignGeometry[] = "tessitypeDesignGeometry";
constexpr char kDesignMinimum[] = "tessitypeDesignMinimumSize";
constexpr char kDesignMaximum[] = "tessitypeDesignMaximumSize";
constexpr char kDesignLayoutMinimum[] = "tessitypeDesignLayoutMinimum";

// A caption as it was set, and as it shows once elided.
constexpr char kWholeCaption[] = "tessitypeWholeCaption";
constexpr char kShownCaption[] = "tessitypeShownCaption";

void RecordDesign(QWidget* widget) {
  if (widget->property(kDesignGeometry).isValid()) return;
  widget->setProperty(kDesignGeometry, widget->geometry());
  widget->setProperty(kDesignMinimum, widget->minimumSize());
  widget->setProperty(kDesignMaximum, widget->maximumSize());
  if (widget->layout()) widget->setProperty(kDesignLayoutMinimum, widget->minimumSizeHint());
}

// What `widget`'s layout needs at least now (with a frame's title), less what it lacked
// already in the design size `designSize` with the design texts: the design stands as it was
// drawn, and grows by what longer texts add.
QSize LayoutNeed(const QWidget* widget, QSize designSize) {
  const QSize designNeed = widget->property(kDesignLayoutMinimum).toSize();
  const QSize lacked = (designNeed - designSize).expandedTo(QSize(0, 0));
  return widget->minimumSizeHint() - lacked;
}

QRect DesignGeometry(const QWidget* widget) {
  return widget->property(kDesignGeometry).toRect();
}

bool LayoutHolds(const QLayout* layout, const QWidget* widget) {
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (item->widget() == widget) return true;
    if (item->layout() && LayoutHolds(item->layout(), widget)) return true;
  }
  return false;
}

bool PlacedByHand(const QWidget* widget) {
  const QWidget* parent = widget->parentWidget();
  if (!parent || widget->isWindow()) return false;
  return !parent->layout() || !LayoutHolds(parent->layout(), widget);
}

bool IsTextControl(const QWidget* widget) {
  return qobject_cast<const QPushButton*>(widget) || qobject_cast<const QCheckBox*>(widget) ||
         qobject_cast<const QRadioButton*>(widget) || qobject_cast<const QLabel*>(widget);
}

// Grows `widget` to `needed` at least: a fixed dimension stays fixed at the larger size, a
// free one gets it as its minimum. Never below the design limits.
void GrowTo(QWidget* widget, QSize needed) {
  const QSize designMin = widget->property(kDesignMinimum).toSize();
  const QSize designMax = widget->property(kDesignMaximum).toSize();
  const int width = std::max(designMin.width(), needed.width());
  const int height = std::max(designMin.height(), needed.height());
  if (designMin.width() == designMax.width()) {
    if (widget->minimumWidth() != width || widget->maximumWidth() != width)
      widget->setFixedWidth(width);
  } else if (widget->minimumWidth() != width) {
    widget->setMinimumWidth(width);
  }
  if (designMin.height() == designMax.height()) {
    if (widget->minimumHeight() != height || widget->maximumHeight() != height)
      widget->setFixedHeight(height);
  } else if (widget->minimumHeight() != height) {
    widget->setMinimumHeight(height);
  }
}

bool Overlap(int a0, int a1, int b0, int b1) {
  return a0 <= b1 && b0 <= a1;
}

// The controls `parent` places by hand, at their design places grown to their texts, then
// moved along their rows and columns so that none overlaps the next; the parent grows to
// hold them with its design margins.
void FitPlacedByHand(QWidget* parent) {
  std::vector<QWidget*> placed;
  bool anyText = false;
  for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->isHidden() || !PlacedByHand(child)) continue;
    placed.push_back(child);
    anyText = anyText || IsTextControl(child);
  }
  // Panels whose children other code places (the keyboard) are left to it.
  if (!anyText) return;

  std::map<QWidget*, QRect> place;
  std::sort(placed.begin(), placed.end(),
            [](QWidget* a, QWidget* b) { return DesignGeometry(a).x() < DesignGeometry(b).x(); });
  for (size_t i = 0; i < placed.size(); ++i) {
    QWidget* w = placed[i];
    const QRect design = DesignGeometry(w);
    QSize size = design.size().expandedTo(TextNeed(w)).expandedTo(w->minimumSize());
    // A frame laid out inside (a group box) needs its layout's room and its title's.
    if (w->layout()) size = size.expandedTo(LayoutNeed(w, design.size()));
    int x = design.x();
    for (size_t j = 0; j < i; ++j) {
      const QRect before = DesignGeometry(placed[j]);
      if (before.right() < design.left() &&
          Overlap(before.top(), before.bottom(), design.top(), design.bottom()))
        x = std::max(x, place[placed[j]].right() + (design.left() - before.right()));
    }
    place[w] = QRect(QPoint(x, design.y()), size);
  }
  std::sort(placed.begin(), placed.end(),
            [](QWidget* a, QWidget* b) { return DesignGeometry(a).y() < DesignGeometry(b).y(); });
  for (size_t i = 0; i < placed.size(); ++i) {
    QWidget* w = placed[i];
    const QRect design = DesignGeometry(w);
    int y = design.y();
    for (size_t j = 0; j < i; ++j) {
      const QRect before = DesignGeometry(placed[j]);
      const QRect now = place[placed[j]];
      if (before.bottom() < design.top() &&
          Overlap(now.left(), now.right(), place[w].left(), place[w].right()))
        y = std::max(y, now.bottom() + (design.top() - before.bottom()));
    }
    place[w].moveTop(y);
  }

  QRect designExtent, extent;
  for (QWidget* w : placed) {
    designExtent |= DesignGeometry(w);
    extent |= place[w];
    if (w->geometry() != place[w]) w->setGeometry(place[w]);
  }
  // The design's margin on the far side where the parent's size is fixed; where a layout sizes
  // it, the margin on the near side again.
  const QSize designMin = parent->property(kDesignMinimum).toSize();
  const QSize designMax = parent->property(kDesignMaximum).toSize();
  const int marginRight = designMin.width() == designMax.width()
                              ? designMin.width() - 1 - designExtent.right()
                              : designExtent.left();
  const int marginBottom = designMin.height() == designMax.height()
                               ? designMin.height() - 1 - designExtent.bottom()
                               : designExtent.top();
  // A parent of fixed size asks for more than it had only for what reaches past the design;
  // one a layout sizes never gets less than its controls take, so that a small window scrolls
  // to them instead of cutting them off.
  const bool fixedWidth = designMin.width() == designMax.width();
  const bool fixedHeight = designMin.height() == designMax.height();
  const int width = !fixedWidth || extent.right() > designExtent.right()
                        ? extent.right() + 1 + std::max(0, marginRight)
                        : designMin.width();
  const int height = !fixedHeight || extent.bottom() > designExtent.bottom()
                         ? extent.bottom() + 1 + std::max(0, marginBottom)
                         : designMin.height();
  GrowTo(parent, QSize(width, height));
}

// The caption of a text control or a frame; nullopt for other widgets.
std::optional<QString> Caption(const QWidget* widget) {
  // A label that wraps its text takes more lines, not more width.
  if (const auto* label = qobject_cast<const QLabel*>(widget); label && label->wordWrap())
    return std::nullopt;
  if (!IsTextControl(widget) && !qobject_cast<const QGroupBox*>(widget)) return std::nullopt;
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  if (const auto* box = qobject_cast<const QGroupBox*>(widget)) return box->title();
  return std::nullopt;
}

void SetCaption(QWidget* widget, const QString& text) {
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(text);
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(text);
  } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
    box->setTitle(text);
  }
}

// The most a caption may take: the width the design gives the panel it sits in (the nearest
// one drawn at a set width), else the window's.
int CaptionPlace(const QWidget* widget) {
  for (const QWidget* a = widget->parentWidget(); a && !a->isWindow(); a = a->parentWidget()) {
    const QSize designMin = a->property(kDesignMinimum).toSize();
    const QSize designMax = a->property(kDesignMaximum).toSize();
    if (designMin.width() > 0 && designMin.width() == designMax.width()) return designMin.width();
  }
  return widget->window()->width();
}

// A caption too long for its place shows its start and "…", with the whole text as its tool
// tip; a caption set afresh (by a language) starts whole again.
void ElideCaption(QWidget* widget) {
  const std::optional<QString> caption = Caption(widget);
  if (!caption || caption->isEmpty()) return;
  const QVariant shown = widget->property(kShownCaption);
  const bool setAfresh = !shown.isValid() || shown.toString() != *caption;
  const QString whole = setAfresh ? *caption : widget->property(kWholeCaption).toString();
  const bool mnemonic = qobject_cast<const QAbstractButton*>(widget) != nullptr;
  const int flags = mnemonic ? Qt::TextShowMnemonic : 0;
  const QFontMetrics metrics = widget->fontMetrics();
  const int textWidth = metrics.size(flags, whole).width();
  // What the control adds around its text (a frame's title has a margin on each side).
  if (!setAfresh) SetCaption(widget, whole);
  const int chrome = qobject_cast<const QGroupBox*>(widget)
                         ? 2 * metrics.averageCharWidth()
                         : std::max(0, TextNeed(widget).width() - textWidth);
  const int room = CaptionPlace(widget) - chrome;
  const bool tooLong = textWidth > room;
  const QString text =
      tooLong ? metrics.elidedText(whole, Qt::ElideRight, std::max(room, 0), flags) : whole;
  if (text != whole) SetCaption(widget, text);
  SetCutCaptionTip(widget, tooLong ? whole : QString());
  widget->setProperty(kWholeCaption, whole);
  widget->setProperty(kShownCaption, text);
}

}  // namespace

QSize TextNeed(const QWidget* control) {
  if (const auto* button = qobject_cast<const QPushButton*>(control)) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    if (button->autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
    if (button->isDefault()) option.features |= QStyleOptionButton::DefaultButton;
    if (button->isFlat()) option.features |= QStyleOptionButton::Flat;
    // The frame and margins around the label, as the style draws the button at any size.
    option.rect = QRect(0, 0, 1000, 1000);
    const QStyle* style = button->style();
    const QRect label = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
    QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    if (!button->icon().isNull()) {
      text.rwidth() += button->iconSize().width() + 4;
      text.setHeight(std::max(text.height(), button->iconSize().height()));
    }
    return text + QSize(1000 - label.width() + margin, 1000 - label.height());
  }
  if (const auto* label = qobject_cast<const QLabel*>(control)) {
    return label->wordWrap() ? label->minimumSizeHint() : label->sizeHint();
  }
  if (qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control))
    return control->sizeHint();
  return {};
}

void RememberDesign(QWidget* page) {
  page->ensurePolished();
  RecordDesign(page);
  for (QWidget* w : page->findChildren<QWidget*>()) RecordDesign(w);
}

void FitTexts(QWidget* page) {
  RememberDesign(page);
  // Children come after their parents here; fitted in reverse, every panel is fitted after
  // what it holds, and grows to it.
  QList<QWidget*> widgets = page->findChildren<QWidget*>();
  widgets.prepend(page);
  for (QWidget* w : widgets) ElideCaption(w);
  for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
    QWidget* w = *it;
    // The sizes a layout keeps are those of the texts before: taken afresh, from the inside
    // out (a tab's page is in no layout of its tab widget's parent).
    w->updateGeometry();
    if (w->layout()) w->layout()->invalidate();
    FitPlacedByHand(w);
    const QSize designMin = w->property(kDesignMinimum).toSize();
    const QSize designMax = w->property(kDesignMaximum).toSize();
    const bool fixed =
        designMin.width() == designMax.width() || designMin.height() == designMax.height();
    if (w->layout() && fixed) GrowTo(w, LayoutNeed(w, designMin));
  }
}

}  // namespace tessitype
