// Where the program keeps its files, portable or installed, against real folders.

#include "app/program_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/safe_file.h"
#include "i18n/apply_language.h"
#include "support/temp_dir.h"

namespace tessitype {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

void WriteLanguage(const std::string& folder, const std::string& caption) {
  fs::create_directories(folder);
  WriteFileSafely(folder + "Russian.ini", "[Interface]\r\nMFile->Caption=" + caption + "\r\n");
}

// The File menu's caption the Russian language file of `dataDir` gives.
std::string RussianCaption(const std::string& dataDir) {
  struct Recorder : TextTargets {
    std::string caption;
    void setText(const LanguageKey& key, const std::string& utf8) override {
      if (std::string_view(key.key) == "MFile->Caption") caption = utf8;
    }
  } recorder;
  ApplyLanguage(dataDir, "Russian", recorder);
  return recorder.caption;
}

struct Layout {
  const char* name;
  bool languageBeside;  // a language/ folder beside the executable
  bool settingsBeside;  // a tessitype.ini beside the executable
  bool readOnlyBin;     // the executable's folder has no write bit
  bool installedData;   // bin/../share/tessitype exists
  bool readOnlyImages;  // share/tessitype/images has no write bit
  bool xdgSet;          // XDG_CONFIG_HOME and XDG_DATA_HOME set (else unset)
  bool installed;
};

TEST(ProgramFolders, PortableBesideTheExecutableElseInstalledInTheUsersFolders) {
  const std::vector<Layout> layouts = {
      {"build folder", true, false, false, false, false, false, false},
      {"writable folder without data", false, false, false, false, false, false, false},
      {"portable copy with settings", true, true, false, false, false, false, false},
      {"read-only portable copy", true, false, true, false, false, false, false},
      {"read-only portable copy beside installed data", true, false, true, true, false, true,
       false},
      {"read-only copy with settings beside installed data", false, true, true, true, false, true,
       false},
      {"read-only folder without data", false, false, true, false, false, false, true},
      {"installed, XDG unset", false, false, true, true, true, false, true},
      {"installed, XDG set", false, false, true, true, true, true, true},
      {"installed by root into a writable prefix", false, false, false, true, false, true, true},
  };
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.name);
    TempDir root;
    const std::string prefix = root / "usr";
    fs::create_directories(prefix + "/bin");
    const std::string exe = prefix + "/bin/tessitype";
    WriteFileSafely(exe, "program");
    if (l.settingsBeside) WriteFileSafely(prefix + "/bin/tessitype.ini", "[Options]\r\n");
    // Each data folder holds a language file of its own words, to tell which one is read.
    if (l.languageBeside) WriteLanguage(prefix + "/bin/language/", "beside");
    if (l.installedData) {
      fs::create_directories(prefix + "/share/tessitype/images");
      WriteLanguage(prefix + "/share/tessitype/language/", "installed");
    }
    if (l.readOnlyImages) chmod((prefix + "/share/tessitype/images").c_str(), 0555);
    if (l.readOnlyBin) chmod((prefix + "/bin").c_str(), 0555);

    UserEnvironment env;
    env.home = root / "home";
    env.pictures = root / "home/Pictures";
    if (l.xdgSet) {
      env.configHome = root / "config";
      env.dataHome = root / "data";
    }
    const ProgramFolders folders = FindProgramFolders(exe, env);
    EXPECT_EQ(folders.installed, l.installed);
    EXPECT_EQ(folders.exeDir, prefix + "/bin/");
    if (l.installed ? l.installedData : l.languageBeside) {
      EXPECT_EQ(RussianCaption(folders.dataDir), l.installed ? "installed" : "beside");
    }
    if (!l.installed) {
      EXPECT_EQ(folders.dataDir, prefix + "/bin/");
      EXPECT_EQ(folders.userDir, prefix + "/bin/");
      EXPECT_EQ(folders.imagesDir, prefix + "/bin/images");
      EXPECT_EQ(folders.settingsFile, prefix + "/bin/tessitype.ini");
      EXPECT_EQ(folders.savesDir, prefix + "/bin/saves");
      continue;
    }
    const std::string config = l.xdgSet ? root / "config" : root / "home/.config";
    const std::string data = l.xdgSet ? root / "data" : root / "home/.local/share";
    EXPECT_EQ(folders.settingsFile, config + "/tessitype/tessitype.ini");
    EXPECT_EQ(folders.userDir, data + "/tessitype/");
    // Saves start in the user's pictures, not in a hidden folder.
    EXPECT_EQ(folders.savesDir, root / "home/Pictures");
    if (l.installedData) {
      EXPECT_EQ(folders.dataDir, prefix + "/share/tessitype/");
    }
    if (l.installedData && !l.readOnlyImages)
      EXPECT_EQ(folders.imagesDir, prefix + "/share/tessitype/images");
    else
      EXPECT_EQ(folders.imagesDir, root / "home/Pictures");

    // The folders the program writes into are made at start.
    MakeUserFolders(folders);
    EXPECT_TRUE(fs::is_directory(config + "/tessitype"));
    EXPECT_TRUE(fs::is_directory(data + "/tessitype"));
  }
}

TEST(ProgramFolders, RelativeXdgFoldersAndAMissingPicturesFolderFallBackToHome) {
  TempDir root;
  fs::create_directories(root / "bin");
  const std::string exe = root / "bin/tessitype";
  WriteFileSafely(exe, "program");
  chmod((root / "bin").c_str(), 0555);
  UserEnvironment env;
  env.home = root / "home";
  env.configHome = "relative/config";
  env.dataHome = "relative/data";
  const ProgramFolders folders = FindProgramFolders(exe, env);
  ASSERT_TRUE(folders.installed);
  EXPECT_EQ(folders.settingsFile, root / "home/.config/tessitype/tessitype.ini");
  EXPECT_EQ(folders.userDir, root / "home/.local/share/tessitype/");
  EXPECT_EQ(folders.imagesDir, root / "home");
  EXPECT_EQ(folders.savesDir, root / "home/Pictures");
}

}  // namespace
}  // namespace tessitype
