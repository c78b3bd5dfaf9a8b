#pragma once
// The language-file keys: every text of the main window and the About box that a language
// file replaces, in the order they are read, the program's own texts beyond them, and the four
// languages of the Language menu.
//
// How the window uses it: give each widget its design text from `englishText` (so the design
// texts live in one place and English.ini agrees with them), and map each key to its widget
// through `form`, `control`, `kind` and `item`: a caption (menu item title, tab title, button
// or label text, frame title, window title), a hint (tool tip), or one item of a list (radio
// group button or combo box entry).

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/error.h"
#include "base/export.h"
#include "base/version.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

enum class TextKind {
  Caption,  // the control's own text; for an empty `control`, the form's window title
  Hint,     // the control's tool tip
  Item,     // the `item`-th entry of a list control
  Message,  // a message or notice the program shows; `control` names it
};

struct LanguageKey {
  const char* key;      // e.g. "cmbTextType->Items->Strings[2]"
  const char* form;     // "Form1" (main window), "FormAbout", or "Messages" for a message
  const char* control;  // the control's object name; "" for the form itself
  TextKind kind;
  int item;                 // 0-based entry for TextKind::Item, else -1
  const char* englishText;  // UTF-8; also what shows when no language file applies
};

constexpr size_t kLanguageKeyCount = 101;

// All keys, in reading order.
const std::array<LanguageKey, kLanguageKeyCount>& LanguageKeys();

// Texts the program shows beyond the table above: its messages and notices, and captions of
// its own. Read after the table; a language file that lacks one of them shows its English text
// (not the previous language's), so that an older file never leaves a stale language behind.
// A message may hold "%1", "%2" ..., where the program puts a number or a name.
constexpr size_t kProgramTextCount = 92;
const std::array<LanguageKey, kProgramTextCount>& ProgramTextKeys();

// The program text (a key of ProgramTextKeys) that words an engine error's kind, or its reason,
// in the language in use; nullptr for ErrorKind::kOther, ErrorReason::kOther and any other
// without one, which keep the engine's English words.
const char* ErrorKindKey(ErrorKind kind);
const char* ErrorReasonKey(ErrorReason reason);

// The entry for a key (exact spelling) of either table, or nullptr.
const LanguageKey* FindLanguageKey(std::string_view key);

// A Language menu item, the language name it stands for, and that language's name for itself.
struct LanguageMenuItem {
  const char* menuItem;      // object name, e.g. "MLangRussian"
  const char* languageName;  // the name it sets, e.g. "Russian"
  const char* ownName;       // UTF-8, never translated, e.g. "Русский"
};

// MLangEnglish, MLangRussian, MLangArabic, MLangFrench, in menu order.
const std::array<LanguageMenuItem, 4>& LanguageMenuItems();

// What a Language menu item shows (UTF-8): the caption the language file gives, then the
// language's own name in parentheses, so that someone who cannot read the current language
// still finds theirs. The own name stands alone when the caption is it (the current language)
// or is empty. The own name is isolated (U+2068 ... U+2069), so that an Arabic name keeps its
// place in a left-to-right caption and a Latin or Cyrillic one in a right-to-left caption.
// `item` indexes LanguageMenuItems(); any other index gives the caption unchanged.
std::string LanguageMenuText(size_t item, const std::string& caption);

// The About box's texts that are ours to choose (the designer's credit and web address);
// the address is also what the saved documents' footers name.
inline constexpr const char* kAboutAuthorText = "Made by the Tessitype developers";
inline constexpr const char* kAboutSiteText = kProgramWebAddress;

}  // namespace tessitype
TESSITYPE_EXPORT_END
