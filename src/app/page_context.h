#pragma once
// What the window's pages share: the window that parents their dialogs, the services it was
// given, the program's folders and the art font.

#include <QFont>
#include <string>

#include "app/program_folders.h"
#include "base/font_spec.h"

class QWidget;

namespace tessitype {

class Desktop;
class Dialogs;

struct PageContext {
  PageContext(QWidget* window, Dialogs& dialogs, Desktop& desktop, const ProgramFolders& folders)
      : window(window), dialogs(dialogs), desktop(desktop), folders(folders) {}

  // The art font as a QFont, for the views that show art.
  QFont ArtFont() const;
  // Where the save and load dialogs start.
  std::string SavesDir() const { return folders.savesDir; }

  QWidget* window;
  Dialogs& dialogs;
  Desktop& desktop;
  ProgramFolders folders;  // every folder filled in
  FontSpec artFont;        // the font dialog's choice; "Courier New" 8 points at every start
};

}  // namespace tessitype
