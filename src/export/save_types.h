#pragma once
// The save dialog's file types and the two name rules the Save command applies.

#include <optional>
#include <string>

#include "base/export.h"
#include "convert/picture_format.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

struct SaveType {
  int index;                            // 1-based position in the save dialog's list
  const char* shown;                    // the text the type list shows
  const char* extension;                // with its "."
  std::optional<PictureFormat> format;  // the picture format of a raster type
};

// The seven first are the program's from the start; the others follow them, so that a list
// position remembered from before means what it meant.
inline constexpr int kSaveTypeCount = 11;
inline constexpr int kSaveTypeHtml = 1, kSaveTypeText = 2, kSaveTypeRtf = 3, kSaveTypeBmp = 4,
                     kSaveTypeJpeg = 5, kSaveTypeGif = 6, kSaveTypePng = 7,
                     kSaveTypeCompactHtml = 8, kSaveTypeAnsiArt = 9, kSaveTypeTerminalAnsi = 10,
                     kSaveTypeSvg = 11;
// kSaveTypes[index - 1].
extern const SaveType kSaveTypes[kSaveTypeCount];
// The save dialog's filter: "HTML Files (*.htm)|*.htm|...|PNG Image (*.png)|*.png".
extern const char kSaveFilter[];

// The type for a 1-based index, or nullptr outside 1..kSaveTypeCount.
const SaveType* SaveTypeAt(int index);
// The type `name` asks for, letter case ignored: the picture type of the format its extension
// names (kPictureFileNames), else the type whose extension it ends in; nullptr for none.
const SaveType* SaveTypeForName(const std::string& name);

// The picture format for saving the art under `path` with save type `typeIndex` (4 to 7): the
// one the name's extension names (kPictureFileNames) when it names one, so "pic.gif" is a GIF
// whatever type was chosen, else the chosen type's own, whatever the name ("art.htm" of the
// PNG type is a PNG). nullopt for a type that is no raster type.
std::optional<PictureFormat> ArtPictureFormat(const std::string& path, int typeIndex);

// The extension rule: the extension of `name` is the part from the last "." after the last
// "/"; it is replaced by `extension` (with its "."), or `extension` is appended when there is
// none. An empty name gives `extension` alone.
std::string ChangeExtension(const std::string& name, const std::string& extension);

// The title rule: the name without its folder, cut before its first "."; "" when the name
// has no ".".
std::string TitleFromFileName(const std::string& name);

}  // namespace tessitype
TESSITYPE_EXPORT_END
