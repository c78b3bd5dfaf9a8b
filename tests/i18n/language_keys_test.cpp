#include "i18n/language_keys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/code_page.h"
#include "base/error.h"
#include "base/profile_file.h"
#include "base/safe_file.h"

namespace tessitype {
namespace {

const char* const kShippedLanguages[] = {"English", "Russian", "Arabic", "French"};

// The key spelled from the structured fields, as the window maps it to a widget.
std::string SpellKey(const LanguageKey& k) {
  if (k.kind == TextKind::Message) return std::string(k.form) + "->" + k.control;
  std::string owner = std::string(k.form) == "FormAbout" ? "FormAbout" : "";
  std::string control = k.control;
  std::string prefix = owner.empty() ? control : (control.empty() ? owner : owner + "->" + control);
  switch (k.kind) {
    case TextKind::Caption:
      return prefix + "->Caption";
    case TextKind::Hint:
      return prefix + "->Hint";
    case TextKind::Item:
      return prefix + "->Items->Strings[" + std::to_string(k.item) + "]";
    case TextKind::Message:
      break;
  }
  return {};
}

TEST(LanguageKeys, UniqueKeysWhoseFieldsSpellThem) {
  const auto& keys = LanguageKeys();
  std::set<std::string> seen;
  for (const LanguageKey& k : keys) {
    EXPECT_TRUE(seen.insert(k.key).second) << k.key;
    EXPECT_EQ(SpellKey(k), k.key);
    EXPECT_EQ(k.kind == TextKind::Item, k.item >= 0) << k.key;
    EXPECT_TRUE(std::string(k.form) == "Form1" || std::string(k.form) == "FormAbout");
    EXPECT_EQ(FindLanguageKey(k.key), &k);
  }
  EXPECT_EQ(seen.size(), kLanguageKeyCount);
  EXPECT_STREQ(keys.front().key, "MFile->Caption");
  EXPECT_STREQ(keys[22].englishText, " Options: ");
  EXPECT_STREQ(keys[25].key, "ImageColorBG->Hint");
  EXPECT_STREQ(keys[47].key, "cmbTextType->Items->Strings[3]");
  EXPECT_STREQ(keys[60].key, "FormAbout->LabelSite->Caption");
  // The controls' hints follow the About box's texts.
  for (size_t i = 61; i < keys.size(); ++i) EXPECT_EQ(keys[i].kind, TextKind::Hint) << keys[i].key;
  EXPECT_STREQ(keys.back().key, "PanelKeyboard->Hint");
  EXPECT_EQ(FindLanguageKey("mfile->caption"), nullptr);

  // The program's own texts: further keys, none of the table's, spelled the same way; a message
  // lives under "Messages".
  for (const LanguageKey& k : ProgramTextKeys()) {
    EXPECT_TRUE(seen.insert(k.key).second) << k.key;
    EXPECT_EQ(SpellKey(k), k.key);
    EXPECT_EQ(k.kind == TextKind::Message, std::string(k.form) == "Messages") << k.key;
    EXPECT_EQ(FindLanguageKey(k.key), &k);
  }
  EXPECT_EQ(seen.size(), kLanguageKeyCount + kProgramTextCount);

  // The Language menu's item captions are keys of the table.
  for (const LanguageMenuItem& item : LanguageMenuItems())
    EXPECT_NE(FindLanguageKey(std::string(item.menuItem) + "->Caption"), nullptr);
}

// How often "%1" occurs: a translated message must keep the English one's number slot.
int Placeholders(std::string_view text) {
  int count = 0;
  for (size_t at = text.find("%1"); at != std::string_view::npos; at = text.find("%1", at + 2))
    ++count;
  return count;
}

// Every line of a shipped file is a comment, the one section header, or a key of the table or
// of the program's own texts, in that order.
TEST(ShippedLanguageFiles, HoldEveryKeyOnceAndNothingElse) {
  std::vector<const LanguageKey*> allKeys;
  for (const LanguageKey& k : LanguageKeys()) allKeys.push_back(&k);
  for (const LanguageKey& k : ProgramTextKeys()) allKeys.push_back(&k);

  for (const char* language : kShippedLanguages) {
    SCOPED_TRACE(language);
    const std::string source = std::string(TESSITYPE_LANGUAGE_SOURCE) + "/" + language + ".ini";
    const std::string bytes = ReadWholeFile(source);
    EXPECT_TRUE(IsValidUtf8(bytes));
    EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF");

    std::vector<std::string> fileKeys;
    int sections = 0;
    size_t start = 0;
    while (start < bytes.size()) {
      size_t end = bytes.find('\n', start);
      std::string line = bytes.substr(start, end - start);
      start = end == std::string::npos ? bytes.size() : end + 1;
      if (line.empty() || line[0] == ';') continue;
      if (line == "[Interface]") {
        ++sections;
        continue;
      }
      size_t eq = line.find('=');
      ASSERT_NE(eq, std::string::npos) << line;
      fileKeys.push_back(line.substr(0, eq));
    }
    EXPECT_EQ(sections, 1);
    ASSERT_EQ(fileKeys.size(), allKeys.size());
    for (size_t i = 0; i < allKeys.size(); ++i) EXPECT_EQ(fileKeys[i], allKeys[i]->key);

    // Values read back whole: quotes keep the frames' blanks, nothing is empty or too long.
    ProfileFile file(source);
    for (const LanguageKey* k : allKeys) {
      std::string value = file.readString("Interface", k->key, "");
      EXPECT_FALSE(value.empty()) << k->key;
      EXPECT_EQ(value.front() == ' ', k->englishText[0] == ' ') << k->key;
      EXPECT_EQ(Placeholders(value), Placeholders(k->englishText)) << k->key;
      if (std::string(language) == "English") {
        EXPECT_EQ(value, k->englishText);
      } else if (k->kind == TextKind::Message) {
        EXPECT_NE(value, k->englishText) << k->key;  // translated, not copied
      }
    }

    // The build put the same file beside the executables.
    EXPECT_EQ(ReadWholeFile(std::string(TESSITYPE_BUILD_DIR) + "/language/" + language + ".ini"),
              bytes);
  }
}

// Every kind and reason of the engine's refusals has a program text whose English is the
// engine's own, so that the English window shows the command line's messages.
TEST(LanguageKeys, EachKindAndReasonOfARefusalHasATextWithTheEnginesEnglish) {
  std::vector<std::pair<const char*, const char*>> texts;  // key, engine's English
  for (int i = 1; i <= static_cast<int>(ErrorKind::kShapesTooManySamples); ++i)
    texts.emplace_back(ErrorKindKey(static_cast<ErrorKind>(i)),
                       EnglishText(static_cast<ErrorKind>(i)));
  for (int i = 1; i <= static_cast<int>(ErrorReason::kReadOnlyFileSystem); ++i)
    texts.emplace_back(ErrorReasonKey(static_cast<ErrorReason>(i)),
                       EnglishText(static_cast<ErrorReason>(i)));
  for (const auto& [key, english] : texts) {
    ASSERT_NE(key, nullptr) << english;
    const LanguageKey* entry = FindLanguageKey(key);
    ASSERT_NE(entry, nullptr) << key;
    EXPECT_STREQ(entry->englishText, english) << key;
    EXPECT_STRNE(english, "") << key;
  }
  EXPECT_EQ(ErrorKindKey(ErrorKind::kOther), nullptr);
  EXPECT_EQ(ErrorReasonKey(ErrorReason::kOther), nullptr);
}

TEST(LanguageMenuText, TheCaptionThenTheLanguagesOwnNameIsolatedOnceUnlessTheyAreOne) {
  const std::string open = "\u2068", close = "\u2069";
  const struct {
    size_t item;
    std::string caption, shown;
  } cases[] = {
      {1, "Russian", "Russian (" + open + "Русский" + close + ")"},
      {1, "الروسية", "الروسية (" + open + "Русский" + close + ")"},
      {2, "Arabic", "Arabic (" + open + "العربية" + close + ")"},
      {3, "Anglais", "Anglais (" + open + "Français" + close + ")"},
      {0, "English", "English"},
      {2, "العربية", "العربية"},
      {1, "", "Русский"},
      {4, "Deutsch", "Deutsch"},
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageMenuText(c.item, c.caption), c.shown) << c.caption;

  // Each shipped file names its own language by the own name, so its item shows it once.
  for (size_t i = 0; i < LanguageMenuItems().size(); ++i) {
    const LanguageMenuItem& item = LanguageMenuItems()[i];
    ProfileFile file(std::string(TESSITYPE_LANGUAGE_SOURCE) + "/" + item.languageName + ".ini");
    EXPECT_EQ(file.readString("Interface", std::string(item.menuItem) + "->Caption", ""),
              item.ownName);
  }
}

}  // namespace
}  // namespace tessitype
