#pragma once
// Applying a language file to the window's texts.
//
// How the window uses it: implement TextTargets over the real widgets (setText finds the
// widget of the key, see language_keys.h, and sets its caption, tool tip or list entry in
// place, keeping every selection). Then, for ApplyLanguage(exeDir, languageName, targets):
//   1. check the menu item LanguageMenuItems()[result.checkedMenuItem] and uncheck the other
//      three (all four unchecked when it is -1);
//   2. select the entry `textType` of cmbTextType again (none when textType is outside 0..3),
//      since the fill-mode list's selection must show the mode in use.
// Call it at start-up, on a menu or dialog choice, and before showing the About box; each call
// reads the file afresh. Nothing in it throws on a missing or odd file.

#include <string>
#include <string_view>

#include "base/code_page.h"
#include "base/export.h"
#include "i18n/language_keys.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

// The window's texts, addressed by their language-file key.
class TextTargets {
 public:
  virtual ~TextTargets() = default;
  // Replaces the target's text with `utf8` (possibly empty).
  virtual void setText(const LanguageKey& key, const std::string& utf8) = 0;
};

struct AppliedLanguage {
  // Index into LanguageMenuItems() of the item to check, or -1 when the name equals none of
  // the four (compared without regard to ASCII letter case, as the file is found).
  int checkedMenuItem = -1;
  // The language file found, or the one looked for when there is none; empty when the name
  // was refused.
  std::string file;
  // The file was read and its texts set.
  bool applied = false;
  // Why a file that exists was not read (larger than ProfileFile::kMaxFileBytes, say); ""
  // otherwise.
  std::string refusal;
};

// A language name may name a file: not empty, not "." or "..", without "/", "\" or NUL. The
// name comes from the settings file, so anything else could reach outside the folder.
bool IsSafeLanguageName(const std::string& name);

// exeDir + "language/" + name + ".ini" ("/" added to exeDir when missing); empty for an
// unsafe name.
std::string LanguageFilePath(const std::string& exeDir, const std::string& name);

// The language file of `name` in exeDir + "language/": LanguageFilePath when that names a
// regular file, else the folder's regular file whose name equals name + ".ini" without regard
// to ASCII letter case ("russian" finds "Russian.ini"); the first by byte order when several
// do. LanguageFilePath when none does; empty for an unsafe name.
std::string FindLanguageFile(const std::string& exeDir, const std::string& name);

// A value's bytes as UTF-8 for a widget: valid UTF-8 stays as it is, anything else is read in
// `codePage`. Cut to 2047 bytes first, at a character boundary for UTF-8.
std::string DecodeLanguageValue(std::string_view bytes, const CodePage& codePage);

// Sets every text whose key the file's section "Interface" holds, in key-table order; texts
// whose key is missing keep what they show (the previous language's text). Then sets every
// program text (ProgramTextKeys), to its English text where the file lacks its key. The file
// is found by FindLanguageFile. A missing or refused file, or an unsafe name, changes no
// text. The check mark is decided all the same.
AppliedLanguage ApplyLanguage(const std::string& exeDir, const std::string& name,
                              TextTargets& targets, const CodePage& codePage = CodePage::System());

}  // namespace tessitype
TESSITYPE_EXPORT_END
