// Where the program keeps its files, portable or installed, against real folders.

#include "app/program_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/safe_file.h"
#include "support/temp_dir.h"

namespace tessitype {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

struct Layout {
  const char* name;
  bool settingsBeside;  // a tessitype.ini beside the executable
  bool readOnlyBin;     // the executable's folder has no write bit
  bool installedData;   // bin/../share/tessitype exists
  bool readOnlyImages;  // share/tessitype/images has no write bit
  bool xdgSet;          // XDG_CONFIG_HOME and XDG_DATA_HOME set (else unset)
  bool installed;
};

TEST(ProgramFolders, PortableBesideTheExecutableElseInstalledInTheUsersFolders) {
  const std::vector<Layout> layouts = {
      {"build folder", false, false, false, false, false, false},
      {"portable copy with settings", true, false, false, false, false, false},
      {"read-only portable copy with settings", true, true, true, false, true, false},
      {"read-only folder", false, true, false, false, false, true},
      {"installed, XDG unset", false, true, true, true, false, true},
      {"installed, XDG set", false, true, true, true, true, true},
      {"installed by root into a writable prefix", false, false, true, false, true, true},
  };
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.name);
    TempDir root;
    const std::string prefix = root / "usr";
    fs::create_directories(prefix + "/bin");
    const std::string exe = prefix + "/bin/tessitype";
    WriteFileSafely(exe, "program");
    if (l.settingsBeside) WriteFileSafely(prefix + "/bin/tessitype.ini", "[Options]\r\n");
    if (l.installedData) fs::create_directories(prefix + "/share/tessitype/images");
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
    if (!l.installed) {
      EXPECT_EQ(folders.dataDir, prefix + "/bin/");
      EXPECT_EQ(folders.userDir, prefix + "/bin/");
      EXPECT_EQ(folders.imagesDir, prefix + "/bin/images");
      EXPECT_EQ(folders.settingsFile, prefix + "/bin/tessitype.ini");
      continue;
    }
    const std::string config = l.xdgSet ? root / "config" : root / "home/.config";
    const std::string data = l.xdgSet ? root / "data" : root / "home/.local/share";
    EXPECT_EQ(folders.settingsFile, config + "/tessitype/tessitype.ini");
    EXPECT_EQ(folders.userDir, data + "/tessitype/");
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
    EXPECT_TRUE(fs::is_directory(data + "/tessitype/saves"));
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
}

}  // namespace
}  // namespace tessitype
