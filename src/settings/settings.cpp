#include "settings/settings.h"

#include <filesystem>

#include "base/profile_file.h"

namespace tessitype {
namespace {
constexpr const char* kSection = "Options";
}  // namespace

std::string SettingsPathForExecutable(const std::string& exePath) {
  return std::filesystem::path(exePath).replace_extension(".ini").string();
}

Settings ReadSettings(const std::string& iniPath) {
  const ProfileFile file(iniPath);
  const Settings defaults;
  Settings s;
  s.languageName = file.readString(kSection, "Language", defaults.languageName);
  s.canvasWidth = file.readInteger(kSection, "canvasWidth", defaults.canvasWidth);
  s.canvasHeight = file.readInteger(kSection, "canvasHeight", defaults.canvasHeight);
  s.cellWidth = file.readInteger(kSection, "cellWidth", defaults.cellWidth);
  s.cellHeight = file.readInteger(kSection, "cellHeight", defaults.cellHeight);
  s.firstStart = file.readBool(kSection, "firstStart", defaults.firstStart);
  s.TextChar = file.readString(kSection, "TextChar", defaults.TextChar);
  s.TextCharBG = file.readString(kSection, "TextCharBG", defaults.TextCharBG);
  s.textType = file.readInteger(kSection, "textType", defaults.textType);
  s.artStyle = file.readString(kSection, "artStyle", defaults.artStyle);
  s.previewZoom = file.readInteger(kSection, "previewZoom", defaults.previewZoom);
  s.artZoom = file.readInteger(kSection, "artZoom", defaults.artZoom);
  s.ansiColors = file.readString(kSection, "ansiColors", defaults.ansiColors);
  return s;
}

void WriteSettings(const std::string& iniPath, const Settings& s) {
  // Loaded afresh, so that lines another instance or the user wrote meanwhile survive.
  ProfileFile file(iniPath);
  file.writeString(kSection, "Language", s.languageName);
  file.writeInteger(kSection, "canvasWidth", s.canvasWidth);
  file.writeInteger(kSection, "canvasHeight", s.canvasHeight);
  file.writeInteger(kSection, "cellWidth", s.cellWidth);
  file.writeInteger(kSection, "cellHeight", s.cellHeight);
  file.writeBool(kSection, "firstStart", s.firstStart);
  file.writeString(kSection, "TextChar", s.TextChar);
  file.writeString(kSection, "TextCharBG", s.TextCharBG);
  file.writeInteger(kSection, "textType", s.textType);
  file.writeString(kSection, "artStyle", s.artStyle);
  file.writeInteger(kSection, "previewZoom", s.previewZoom);
  file.writeInteger(kSection, "artZoom", s.artZoom);
  file.writeString(kSection, "ansiColors", s.ansiColors);
  file.save();
}

}  // namespace tessitype
