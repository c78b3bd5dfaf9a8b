// A screen reader finds every control of the three pages by a name in the window's language,
// the views describe themselves, and Tab goes through a page as it is laid out.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/controls.h"
#include "app/widget_texts.h"
#include "base/profile_file.h"
#include "editor/keyboard.h"
#include "window_test_support.h"

namespace tessitype {
namespace {

// The interfaces of the page's controls and tabs, found through the accessible tree as a
// screen reader walks it; a control's own parts (a list's entries, the grid's cells) and the
// tab row's arrows (Qt's, named in Qt's translation) are not walked.
void WalkControls(QAccessibleInterface* node, std::vector<QAccessibleInterface*>& controls,
                  std::vector<QAccessibleInterface*>& tabs) {
  const bool tabRow = qobject_cast<QTabBar*>(node->object()) != nullptr;
  for (int i = 0; i < node->childCount(); ++i) {
    QAccessibleInterface* child = node->child(i);
    if (!child) continue;
    auto* widget = qobject_cast<QWidget*>(child->object());
    if (tabRow) {
      if (child->role() == QAccessible::PageTab) tabs.push_back(child);
    } else if (widget && Interactive(widget)) {
      controls.push_back(child);
    } else {
      WalkControls(child, controls, tabs);
    }
  }
}

// The name a screen reader gives the control. Qt on Linux reports a combo box's entry as its
// name and its label by relation, as the desktop's screen readers expect.
QString SpokenName(QAccessibleInterface* control) {
  if (control->role() != QAccessible::ComboBox) return control->text(QAccessible::Name);
  for (const auto& relation : control->relations(QAccessible::Label))
    return relation.first->text(QAccessible::Name);
  return qobject_cast<QWidget*>(control->object())->accessibleName();
}

// The first clause of a hint, which names a control that shows no text.
QString Clause(const std::string& hint) {
  const QString text = QString::fromStdString(hint);
  qsizetype end = 0;
  while (end < text.size() && !QStringLiteral(".:;\u061B").contains(text[end])) ++end;
  return text.left(end).trimmed();
}

// What the control's name is in the language of `file`: its caption or list entry, the caption
// of the label beside it, or its hint's first clause; a key's character and code.
QString ExpectedName(QWidget* w, const ProfileFile& file, const std::vector<QToolButton*>& keys) {
  const auto text = [&](const std::string& key) {
    return QString::fromStdString(file.readString("Interface", key, ""));
  };
  const std::string name = w->objectName().toStdString();
  QWidget* parent = w->parentWidget();
  if (const auto key = std::find(keys.begin(), keys.end(), w); key != keys.end()) {
    const size_t index = static_cast<size_t>(key - keys.begin());
    const int code = static_cast<unsigned char>(KeyboardKeys()[index].label[0]);
    QString shown = (*key)->text().replace("&&", "&");
    if (code == ' ') shown = text("Messages->SpaceKey");
    if (shown.isEmpty()) shown = QStringLiteral("0x%1").arg(code, 2, 16, QChar('0'));
    return text("Messages->KeyName").arg(shown, QString::number(code));
  }
  if (auto* group = qobject_cast<RadioGroup*>(parent)) {
    for (int i = 0; i < group->Count(); ++i)
      if (group->Button(i) == w)
        return text(parent->objectName().toStdString() + "->Items->Strings[" + std::to_string(i) +
                    "]");
  }
  if (!text(name + "->Caption").isEmpty()) return text(name + "->Caption");
  if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().isEmpty())
    return button->text();  // a caption no language changes ("90")
  for (QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
    if (label->buddy() == w) return text(label->objectName().toStdString() + "->Caption");
  return Clause(file.readString("Interface", name + "->Hint", ""));
}

TEST(WindowAccessibility, EveryControlHasANameInTheWindowsLanguage) {
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
  TForm1& f = h.Start(true);
  const std::vector<QToolButton*> keys = KeyButtons(f);
  std::map<std::string, std::set<QString>> namesOfKeys;  // by language
  size_t walked = 0;
  for (const char* language : {"English", "Russian", "French", "Arabic"}) {
    SCOPED_TRACE(language);
    f.SetLanguage(language);
    QCoreApplication::processEvents();
    ProfileFile file(h.Dir() + "language/" + language + ".ini");
    for (const char* pageName : {"TabSheetImage", "TabSheetText", "TabSheetEditor"}) {
      QWidget* page = Find(f, pageName);
      std::vector<QAccessibleInterface*> controls, tabs;
      WalkControls(QAccessible::queryAccessibleInterface(page), controls, tabs);
      // A tab is named by its page's caption.
      for (QAccessibleInterface* tab : tabs) {
        auto* owner = qobject_cast<QTabWidget*>(tab->parent()->object()->parent());
        ASSERT_TRUE(owner);
        std::set<QString> captions;
        for (int i = 0; i < owner->count(); ++i)
          captions.insert(QString::fromStdString(file.readString(
              "Interface", owner->widget(i)->objectName().toStdString() + "->Caption", "")));
        EXPECT_EQ(captions.count(tab->text(QAccessible::Name)), 1u)
            << tab->text(QAccessible::Name).toStdString();
      }
      EXPECT_EQ(tabs.size(), std::string(pageName) == "TabSheetImage" ? 2u : 0u);
      // The walk reaches every control the page holds, and nothing else.
      std::set<QObject*> reached, held;
      for (QAccessibleInterface* control : controls) reached.insert(control->object());
      for (QWidget* w : InteractiveControls(page)) held.insert(w);
      EXPECT_EQ(reached, held) << pageName;
      walked += controls.size();
      for (QAccessibleInterface* control : controls) {
        auto* w = qobject_cast<QWidget*>(control->object());
        SCOPED_TRACE(w->objectName().toStdString());
        const QString spoken = SpokenName(control);
        EXPECT_FALSE(spoken.isEmpty());
        const QString expected = ExpectedName(w, file, keys);
        EXPECT_FALSE(expected.isEmpty()) << "no text in the language file names it";
        EXPECT_EQ(spoken, expected);
        // The description is the tip's text, never its markup.
        EXPECT_FALSE(control->text(QAccessible::Description).contains("<p"));
        if (w->parentWidget()->objectName() == "PanelKeyboard")
          namesOfKeys[language].insert(spoken);
      }
    }
  }
  // 26 controls of the Image page, 6 of the Text page, 240 of the Editor page (224 keys).
  EXPECT_EQ(walked, 4u * (26 + 6 + 240));
  for (const auto& [language, names] : namesOfKeys) EXPECT_EQ(names.size(), 224u) << language;
  EXPECT_EQ(namesOfKeys["English"].count("A, code 65"), 1u);
  EXPECT_EQ(namesOfKeys["English"].count("Space, code 32"), 1u);
  EXPECT_EQ(namesOfKeys["Russian"].count("Пробел, код 32"), 1u);
  EXPECT_EQ(namesOfKeys["Arabic"].count("A، الرمز 65"), 1u);
}

TEST(WindowAccessibility, TheGridAndTheSwatchesDescribeTheirState) {
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
  TForm1& f = h.Start(true);
  auto* grid = Find<CanvasGrid>(f, "StringGrid1");
  QAccessibleInterface* view = QAccessible::queryAccessibleInterface(grid);
  EXPECT_EQ(view->text(QAccessible::Name), "The canvas");
  Find<QSpinBox>(f, "CSpinEditCanvasWidth")->setValue(30);
  grid->setCurrentIndex(GridModel(f)->index(4, 7));
  const QString description = view->text(QAccessible::Description);
  EXPECT_TRUE(description.startsWith(Hint(grid))) << description.toStdString();
  EXPECT_TRUE(description.endsWith("Canvas Size 30 \u00D7 100, Col: 7, Row: 4"))
      << description.toStdString();
  f.SetLanguage("French");
  EXPECT_TRUE(view->text(QAccessible::Description)
                  .endsWith("Taille du canevas 30 \u00D7 100, Col. : 7, Ligne : 4"));
  EXPECT_EQ(view->text(QAccessible::Name), "La toile");

  auto* swatch = Find<ColorSwatch>(f, "EditorColorFG");
  swatch->SetColor(QColor(0x12, 0x34, 0x56));
  EXPECT_TRUE(QAccessible::queryAccessibleInterface(swatch)
                  ->text(QAccessible::Description)
                  .endsWith("\n#123456"));
}

// Without a mouse, a swatch reached by Tab opens its colour with Space or Enter.
TEST(WindowAccessibility, TheSwatchesOpenTheirColourFromTheKeyboard) {
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
  TForm1& f = h.Start(true);
  const struct {
    const char* swatch;
    Qt::Key key;
  } cases[] = {{"ImageColorBG", Qt::Key_Space},
               {"EditorColorFG", Qt::Key_Return},
               {"EditorColorBG", Qt::Key_Enter}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.swatch);
    auto* swatch = Find<ColorSwatch>(f, c.swatch);
    EXPECT_TRUE(swatch->focusPolicy() & Qt::TabFocus);
    const QColor chosen(0x20, 0x40, 0x60);
    h.dialogs.colorAnswers.push_back(chosen);
    const size_t asked = h.dialogs.colorRequests.size();
    QTest::keyClick(swatch, c.key);
    EXPECT_EQ(h.dialogs.colorRequests.size(), asked + 1);
    EXPECT_EQ(swatch->Color(), chosen);
  }
  // Another key leaves the dialog shut.
  const size_t asked = h.dialogs.colorRequests.size();
  QTest::keyClick(Find(f, "EditorColorFG"), Qt::Key_A);
  EXPECT_EQ(h.dialogs.colorRequests.size(), asked);
}

// The controls Tab stops at on the page now shown, in order, each by its control's name.
std::vector<std::string> TabStops(TForm1& f, QWidget* page) {
  std::vector<std::string> stops;
  QWidget* w = &f;
  do {
    w = w->nextInFocusChain();
    // As Tab takes them: a control that hands its focus to a part of it is passed over, the
    // part stands for it.
    if (!page->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() ||
        !w->isVisible() || !w->isEnabled())
      continue;
    // The part stands for its control; the tab row for its tab widget.
    QWidget* control = qobject_cast<QTabBar*>(w) ? w->parentWidget() : w;
    for (QWidget* a = w->parentWidget(); a != page; a = a->parentWidget())
      if (Interactive(a)) control = a;
    const std::string name = control->objectName().toStdString();
    if (stops.empty() || stops.back() != name) stops.push_back(name);
  } while (w != &f);
  return stops;
}

TEST(WindowAccessibility, TabFollowsTheLayout) {
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
  TForm1& f = h.Start(true);
  auto* pages = Find<QTabWidget>(f, "PageControl2");
  const struct {
    const char* page;
    std::vector<std::string> stops;
  } cases[] = {
      {"TabSheetImage",
       {"ImageOrg", "ButtonOpenImage", "ButtonSave", "ButtonEditInEditor", "PageControl1",
        "TrackBarBrightness", "TrackBarContrast", "TrackBarSaturation", "ComboBoxSet",
        "CheckBoxRandom", "ImageColorBG", "TrackBarSize", "EditImageSize", "ImageASCII",
        "CheckBoxCustom", "CheckBoxDither", "ComboBoxStyle"}},
      {"TabSheetText",
       {"EditText", "EditChar", "EditCharBG", "cmbTextType", "ButtonSaveText", "RichEditText"}},
      // The six tools are one group: Tab stops at one of them, the arrow keys move among them.
      {"TabSheetEditor",
       {"SpeedButtonDraw", "ButtonEditorClear", "ButtonEditorLoad", "ButtonEditorSave",
        "CSpinEditCanvasWidth", "CSpinEditCanvasHeight", "CSpinEditCellWidth",
        "CSpinEditCellHeight", "EditorColorFG", "EditorColorBG", "StringGrid1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    QWidget* page = Find(f, c.page);
    pages->setCurrentWidget(page);
    QCoreApplication::processEvents();
    EXPECT_EQ(TabStops(f, page), c.stops);
  }
}

}  // namespace
}  // namespace tessitype
