#pragma once
// The settings file: thirteen values carried from one run to the next, section "Options".
//
// How the window uses it: at start-up, `Settings s = ReadSettings(SettingsPathForExecutable(
// exePath))` and copy the fields into the main window state (nothing is checked or clamped:
// a textType outside 0..3 stays as read and is written back unchanged). At close, fill a
// Settings from the main window state and call WriteSettings with the same path; let its
// Error reach the message box.

#include <string>

#include "base/export.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

// The thirteen values, with their defaults; the names are those of the main window state.
// Texts are bytes in the 8-bit code page, as the file holds them.
struct Settings {
  std::string languageName = "English";
  int canvasWidth = 100;   // cells
  int canvasHeight = 100;  // cells
  int cellWidth = 10;      // pixels
  int cellHeight = 16;     // pixels
  bool firstStart = true;  // the language dialog is still to be shown
  std::string TextChar = "@";
  std::string TextCharBG = " ";
  int textType = 0;  // banner fill mode, 0..3 when valid
  // The Image page's style, as --style names it ("text", "fill", "blocks" ...); kept as read.
  std::string artStyle = "text";
  // The preview's and the art view's zoom, in percent; 0 fits the view. Kept as read.
  int previewZoom = 100;
  int artZoom = 100;
  // The colours of the terminal ANSI save, as --colors names them ("truecolor", "256", "16",
  // "8", "none"); kept as read.
  std::string ansiColors = "truecolor";
};

// The executable's path with its extension replaced by ".ini", or ".ini" appended when it has
// none: "/opt/t/tessitype" gives "/opt/t/tessitype.ini", "prog.exe" gives "prog.ini".
std::string SettingsPathForExecutable(const std::string& exePath);

// Reads the thirteen keys, each with its default when the file, the section or the key is missing
// or a number does not read. Never throws.
Settings ReadSettings(const std::string& iniPath);

// Writes all thirteen keys in their order, keeping every other line of the file. Throws
// Error("Unable to write to <full path>") when the file cannot be written; the file on disk is
// then left as it was.
void WriteSettings(const std::string& iniPath, const Settings& settings);

}  // namespace tessitype
TESSITYPE_EXPORT_END
