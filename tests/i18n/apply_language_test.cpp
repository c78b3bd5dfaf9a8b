#include "i18n/apply_language.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "base/profile_file.h"
#include "base/safe_file.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace tessitype {
namespace {

// The window's texts as a map from key to text, starting with the design texts.
class FakeTargets : public TextTargets {
 public:
  FakeTargets() {
    for (const LanguageKey& k : LanguageKeys()) texts[k.key] = k.englishText;
    for (const LanguageKey& k : ProgramTextKeys()) texts[k.key] = k.englishText;
  }
  void setText(const LanguageKey& key, const std::string& utf8) override {
    texts[key.key] = utf8;
    ++sets;
  }
  std::map<std::string, std::string> texts;
  int sets = 0;
};

class ApplyLanguageTest : public ::testing::Test {
 protected:
  void WriteLanguage(const std::string& name, const std::string& bytes) {
    fs::create_directories(exeDir_ + "language");
    WriteFileSafely(exeDir_ + "language/" + name + ".ini", bytes);
  }
  test::TempDir temp_;
  std::string exeDir_ = temp_.path().string() + "/";
  FakeTargets targets_;
  const CodePage cp1251_{1251};
};

TEST_F(ApplyLanguageTest, WithoutLanguageFilesTheDesignTextsStay) {
  AppliedLanguage r = ApplyLanguage(exeDir_, "English", targets_, cp1251_);
  EXPECT_EQ(r.checkedMenuItem, 0);
  EXPECT_EQ(r.file, exeDir_ + "language/English.ini");
  EXPECT_EQ(targets_.sets, 0);
  EXPECT_EQ(targets_.texts["GroupBoxOptions->Caption"], " Options: ");
}

TEST_F(ApplyLanguageTest, CheckMarkForEqualNamesInAnyLetterCase) {
  const std::pair<const char*, int> cases[] = {{"English", 0},  {"Russian", 1}, {"Arabic", 2},
                                               {"French", 3},   {"english", 0}, {"RUSSIAN", 1},
                                               {"French ", -1}, {"German", -1}};
  for (const auto& [name, item] : cases)
    EXPECT_EQ(ApplyLanguage(exeDir_, name, targets_, cp1251_).checkedMenuItem, item) << name;
}

// A name typed by hand finds its file whatever the letter case of either.
TEST_F(ApplyLanguageTest, ANameFindsItsFileInAnyLetterCase) {
  WriteLanguage("Russian", "[Interface]\nMFile->Caption=Файл\n");
  WriteLanguage("klingon", "[Interface]\nMFile->Caption=De'\n");
  fs::create_directories(exeDir_ + "language/Folder.ini");
  const struct {
    const char* name;
    const char* file;  // in language/; "" for none
    const char* caption;
  } cases[] = {{"Russian", "Russian.ini", "Файл"},
               {"russian", "Russian.ini", "Файл"},
               {"RUSSIAN", "Russian.ini", "Файл"},
               {"Klingon", "klingon.ini", "De'"},
               {"folder", "", "File"},
               {"Russia", "", "File"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTargets targets;
    const AppliedLanguage r = ApplyLanguage(exeDir_, c.name, targets, cp1251_);
    EXPECT_EQ(r.applied, *c.file != 0);
    if (*c.file) {
      EXPECT_EQ(r.file, exeDir_ + "language/" + c.file);
    }
    EXPECT_EQ(targets.texts["MFile->Caption"], c.caption);
  }
}

// A language file past ProfileFile::kMaxFileBytes is damaged: no text changes, and the
// refusal says why.
TEST_F(ApplyLanguageTest, ALanguageFileLargerThan1MiBChangesNoText) {
  WriteLanguage("Big", "[Interface]\r\nMFile->Caption=Big\r\n" + std::string(5u << 20, 'x'));
  const AppliedLanguage r = ApplyLanguage(exeDir_, "Big", targets_, cp1251_);
  EXPECT_FALSE(r.applied);
  EXPECT_THAT(r.refusal, ::testing::HasSubstr("1048576"));
  EXPECT_EQ(targets_.sets, 0);
}

TEST_F(ApplyLanguageTest, ShippedFilesSetEveryTextAndMissingKeysKeepThePreviousLanguage) {
  // The build folder holds the shipped files in language/, as beside the program.
  const std::string buildDir = std::string(TESSITYPE_BUILD_DIR) + "/";
  ASSERT_EQ(ApplyLanguage(buildDir, "Russian", targets_, cp1251_).checkedMenuItem, 1);
  EXPECT_EQ(targets_.sets, kLanguageKeyCount + kProgramTextCount);
  EXPECT_EQ(targets_.texts["MFile->Caption"], "Файл");
  EXPECT_EQ(targets_.texts["Messages->UnknownError"], "Неизвестная ошибка");
  EXPECT_EQ(targets_.texts["GroupBoxOptions->Caption"], " Параметры: ");
  EXPECT_EQ(targets_.texts["cmbTextType->Items->Strings[3]"], "случайно");

  // A language whose file lacks most keys, in another letter case: only its keys change.
  WriteLanguage("German",
                "[interface]\nMFILE->CAPTION=Datei\nMExit->Caption=\n"
                "GroupBoxOptions->Caption=  Optionen:  \n"
                "GroupBoxCell->Caption=\" Zellgröße \"\n[Other]\nMHelp->Caption=Hilfe\n");
  std::map<std::string, std::string> russian = targets_.texts;
  EXPECT_EQ(ApplyLanguage(exeDir_, "German", targets_, cp1251_).checkedMenuItem, -1);
  EXPECT_EQ(targets_.texts["MFile->Caption"], "Datei");
  EXPECT_EQ(targets_.texts["MExit->Caption"], "");  // present and empty: an empty text
  EXPECT_EQ(targets_.texts["GroupBoxOptions->Caption"], "Optionen:");
  EXPECT_EQ(targets_.texts["GroupBoxCell->Caption"], " Zellgröße ");
  int changed = 0;
  for (const LanguageKey& k : LanguageKeys()) changed += targets_.texts[k.key] != russian[k.key];
  EXPECT_EQ(changed, 4);
  EXPECT_EQ(targets_.texts["MHelp->Caption"], "Справка");
  // The program's own texts are not left in Russian: without their keys they are English.
  for (const LanguageKey& k : ProgramTextKeys()) EXPECT_EQ(targets_.texts[k.key], k.englishText);

  // Each call reads the file afresh.
  WriteLanguage("German",
                "[Interface]\nMFile->Caption=Akte\nMessages->UnknownError=Unbekannter Fehler\n");
  ApplyLanguage(exeDir_, "German", targets_, cp1251_);
  EXPECT_EQ(targets_.texts["MFile->Caption"], "Akte");
  EXPECT_EQ(targets_.texts["Messages->UnknownError"], "Unbekannter Fehler");

  // No file at all changes nothing, the program's own texts included.
  const std::map<std::string, std::string> german = targets_.texts;
  ApplyLanguage(exeDir_, "French", targets_, cp1251_);
  EXPECT_EQ(targets_.texts, german);
}

TEST_F(ApplyLanguageTest, ValuesShowAsUtf8OrThroughTheCodePage) {
  const std::string tooLongUtf8 = std::string(2046, 'a') + "ж";  // 2048 bytes
  const std::string tooLongCp = std::string(3000, '\xE0');       // "а" in Windows-1251
  WriteLanguage("Mixed",
                "[Interface]\nMFile->Caption=\xCF\xF0\xE8\xE2\xE5\xF2\n"
                "MExit->Caption=Привет\nMHelp->Caption=" +
                    tooLongUtf8 + "\nMAbout->Caption=" + tooLongCp + "\n");
  ApplyLanguage(exeDir_, "Mixed", targets_, cp1251_);
  EXPECT_EQ(targets_.texts["MFile->Caption"], "Привет");
  EXPECT_EQ(targets_.texts["MExit->Caption"], "Привет");
  EXPECT_EQ(targets_.texts["MHelp->Caption"], std::string(2046, 'a'));  // cut between characters
  std::string cyrillicA;
  for (int i = 0; i < 2047; ++i) cyrillicA += "а";
  EXPECT_EQ(targets_.texts["MAbout->Caption"], cyrillicA);

  EXPECT_EQ(DecodeLanguageValue("caf\xE9", CodePage(1252)), "café");
  EXPECT_EQ(DecodeLanguageValue("café", CodePage(1252)), "café");
}

TEST_F(ApplyLanguageTest, UnsafeNamesReadNoFile) {
  // Files that each unsafe name would reach if it were used as it stands.
  const std::string evil = "[Interface]\nMFile->Caption=EVIL\n";
  WriteFileSafely(exeDir_ + "evil.ini", evil);
  WriteLanguage("", evil);    // language/.ini
  WriteLanguage(".", evil);   // language/..ini
  WriteLanguage("..", evil);  // language/...ini
  WriteLanguage("a\\b", evil);
  fs::create_directories(exeDir_ + "language/sub");
  WriteLanguage("sub/x", evil);

  for (const std::string& name : {std::string(""), std::string("."), std::string(".."),
                                  std::string("../evil"), std::string("a\\b"), std::string("sub/x"),
                                  std::string("..\\evil"), std::string("sub\0x", 5)}) {
    AppliedLanguage r = ApplyLanguage(exeDir_, name, targets_, cp1251_);
    EXPECT_EQ(r.checkedMenuItem, -1) << name;
    EXPECT_EQ(r.file, "") << name;
    EXPECT_FALSE(IsSafeLanguageName(name)) << name;
  }
  EXPECT_EQ(targets_.sets, 0);
  EXPECT_EQ(targets_.texts["MFile->Caption"], "File");

  // Names that merely look odd stay inside the folder and are read.
  WriteLanguage("...", "[Interface]\nMFile->Caption=Dots\n");
  ApplyLanguage(exeDir_, "...", targets_, cp1251_);
  EXPECT_EQ(targets_.texts["MFile->Caption"], "Dots");
  EXPECT_EQ(LanguageFilePath("/opt/t", "French"), "/opt/t/language/French.ini");
}

}  // namespace
}  // namespace tessitype
