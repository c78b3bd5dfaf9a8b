#include "app/program_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QSettings>
#include <QStandardPaths>
#include <cerrno>
#include <cstdlib>

#include "base/version.h"
#include "settings/settings.h"

namespace tessitype {

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Writable for this user, and not marked read-only by its owner's write bit (which root's
// access check would ignore), as the program judges files it writes.
bool IsWritableFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_IWUSR) != 0 &&
         access(path.c_str(), W_OK) == 0;
}

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// An XDG variable counts only when it is an absolute path.
std::string BaseFolder(const std::string& variable, const std::string& home, const char* fallback) {
  if (!variable.empty() && variable.front() == '/') return WithSlash(variable);
  return WithSlash(WithSlash(home) + fallback);
}

void MakeFolders(const std::string& path) {
  for (size_t slash = 1; slash != std::string::npos;) {
    slash = path.find('/', slash + 1);
    const std::string part = path.substr(0, slash);
    if (!part.empty() && mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return;
  }
}

}  // namespace

ProgramFolders ProgramFolders::Portable(const std::string& exeDir,
                                        const std::string& settingsFile) {
  ProgramFolders folders;
  folders.exeDir = folders.dataDir = folders.userDir = exeDir;
  folders.imagesDir = exeDir + "images";
  folders.savesDir = exeDir + "saves";
  folders.settingsFile = settingsFile;
  return folders;
}

UserEnvironment UserEnvironment::OfThisProcess() {
  UserEnvironment env;
  env.home = Variable("HOME");
  env.configHome = Variable("XDG_CONFIG_HOME");
  env.dataHome = Variable("XDG_DATA_HOME");
  env.pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation).toStdString();
  return env;
}

ProgramFolders FindProgramFolders(const std::string& executablePath, const UserEnvironment& env) {
  ProgramFolders folders;
  const size_t slash = executablePath.rfind('/');
  folders.exeDir = slash == std::string::npos ? "./" : executablePath.substr(0, slash + 1);
  const std::string besideSettings = SettingsPathForExecutable(executablePath);
  const std::string installedData = folders.exeDir + kInstalledDataFromBin;
  // The program's own data beside it makes a portable copy, whatever the folder lets this user
  // do: a copy on a read-only medium still reads its languages, manual and samples.
  const bool dataBeside = IsFolder(folders.exeDir + "language");
  const bool noDataAnywhere = !IsFolder(installedData) && IsWritableFolder(folders.exeDir);
  if (dataBeside || IsFile(besideSettings) || noDataAnywhere)
    return ProgramFolders::Portable(folders.exeDir, besideSettings);
  folders.installed = true;
  char* real = realpath(installedData.c_str(), nullptr);
  folders.dataDir = WithSlash(real ? real : installedData);
  std::free(real);
  folders.settingsFile =
      BaseFolder(env.configHome, env.home, ".config") + "tessitype/tessitype.ini";
  folders.userDir = BaseFolder(env.dataHome, env.home, ".local/share") + "tessitype/";
  folders.imagesDir = folders.dataDir + "images";
  folders.savesDir = !env.pictures.empty() ? env.pictures : env.home + "/Pictures";
  // Samples nobody may add to: the user's own pictures are the likelier start.
  if (!IsWritableFolder(folders.imagesDir))
    folders.imagesDir = !env.pictures.empty() ? env.pictures : env.home;
  return folders;
}

void PlaceQtSettings(const ProgramFolders& folders) {
  if (folders.installed) return;
  const QString folder = QString::fromStdString(folders.exeDir);
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, folder);
}

void MakeUserFolders(const ProgramFolders& folders) {
  if (!folders.installed) return;
  MakeFolders(folders.settingsFile.substr(0, folders.settingsFile.rfind('/')));
  MakeFolders(folders.userDir.substr(0, folders.userDir.size() - 1));
}

}  // namespace tessitype
