#pragma once
// The menu commands that reach beyond one page: Exit, Set Font, Set On Desktop, Print and
// Contents.

#include <QObject>
#include <string>

namespace tessitype {

class EditorPage;
class ImagePage;
class TextPage;
struct PageContext;

class DesktopCommands : public QObject {
  Q_OBJECT

 public:
  DesktopCommands(PageContext& context, ImagePage& image, TextPage& text, EditorPage& editor,
                  QObject* parent = nullptr);

  void Exit();
  // The font dialog; a chosen font becomes the art font of every page.
  void SetFont();
  // Saves the art as the wallpaper picture and asks the desktop to show it; the window stays
  // usable meanwhile (the command greyed, a busy pointer). A message says when no way worked.
  void SetWallpaper();
  void Print();
  // The manual of the language `languageName` (the English one for a language without one).
  // Where it is missing, or no program can show it, a message names its file.
  void OpenContents(const std::string& languageName);

 private:
  PageContext& context_;
  ImagePage& image_;
  TextPage& text_;
  EditorPage& editor_;
  std::string helpFileEn_;
  std::string helpFileRu_;
};

}  // namespace tessitype
