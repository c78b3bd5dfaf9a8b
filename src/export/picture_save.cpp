#include "export/picture_save.h"

#include "base/atomic_file.h"
#include "base/error.h"
#include "convert/picture_file.h"
#include "export/save_types.h"

namespace tessitype {

std::string ArtPictureFormat(const std::string& path, int typeIndex) {
  const SaveType* type = SaveTypeAt(typeIndex);
  if (type == nullptr || type->format == nullptr) return "";
  std::string named = WritableFormatForName(path);
  // A missing or unknown extension still gets a picture: the one the chosen type stands for.
  return named.empty() ? type->format : named;
}

std::string EncodeArtPicture(const RgbImage& picture, const std::string& format,
                             const std::string& path) {
  try {
    return EncodePicture(picture, format);
  } catch (const Error& e) {
    const std::string what = e.what();
    if (what.rfind("Cannot write \"" + path + "\"", 0) == 0) throw;
    throw Error("Cannot write \"" + path + "\": " + what);
  }
}

void SaveArtPicture(const RgbImage& picture, const std::string& path, int typeIndex) {
  std::string format = ArtPictureFormat(path, typeIndex);
  if (format.empty())
    throw Error("Cannot write \"" + path + "\": save type " + std::to_string(typeIndex) +
                " is no picture type");
  WriteFileAtomically(path, EncodeArtPicture(picture, format, path));
}

}  // namespace tessitype
