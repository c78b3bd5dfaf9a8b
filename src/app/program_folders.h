#pragma once
// Where the desktop program keeps its files. A portable copy (or the build folder) keeps
// everything beside its executable; an installed program reads its data from share/tessitype/
// and keeps the user's files in the user's own folders, as the XDG base directories say.

#include <string>

namespace tessitype {

// What the layout depends on besides the executable: the user's folders from the environment.
struct UserEnvironment {
  std::string home;        // $HOME
  std::string configHome;  // $XDG_CONFIG_HOME, "" when unset
  std::string dataHome;    // $XDG_DATA_HOME, "" when unset
  std::string pictures;    // the user's pictures folder, "" when unknown

  // This process's environment (the pictures folder as the desktop names it).
  static UserEnvironment OfThisProcess();
};

struct ProgramFolders {
  std::string exeDir;        // the executable's folder, ending in "/"
  std::string dataDir;       // language files, sample pictures, the manual; ending in "/"
  std::string userDir;       // wallpaper.bmp (and saves/ of a portable copy); ending in "/"
  std::string imagesDir;     // where the first picture open starts
  std::string settingsFile;  // the settings file's full path
  bool installed = false;
  // Where the save dialogs start: saves/ beside a portable copy; the user's pictures folder
  // (~/Pictures where the desktop names none) for an installed program, not a hidden folder.
  std::string savesDir;

  // Everything beside the executable in `exeDir` (ending in "/"): a portable copy.
  static ProgramFolders Portable(const std::string& exeDir, const std::string& settingsFile);
};

// The layout for the executable at `executablePath`. Portable when the program's data sits
// beside the executable (a language/ folder), or a settings file does, whatever the folder's
// permissions; also when its folder is writable and there is no installed data folder
// (bin/../share/tessitype) either. Installed otherwise. Installed, the settings file is
// $XDG_CONFIG_HOME/tessitype/tessitype.ini and the user's files are in $XDG_DATA_HOME/tessitype/
// (~/.config and ~/.local/share when unset or not absolute), and the first open starts in the
// user's pictures folder when the sample pictures' folder is read-only; saves start in the
// user's pictures folder.
ProgramFolders FindProgramFolders(const std::string& executablePath, const UserEnvironment& env);

// Points Qt's own settings (the file dialog's history and places, the colour dialog's custom
// colours: QtProject.conf) at the executable's folder for a portable copy, which then writes
// nothing outside its folder but the files the user chooses. An installed program leaves them
// where Qt keeps them for every program of the user.
void PlaceQtSettings(const ProgramFolders& folders);

// Makes the folders an installed program writes into (the settings file's and its data folder).
// Failures are left to the writes that need them, which report them.
void MakeUserFolders(const ProgramFolders& folders);

}  // namespace tessitype
