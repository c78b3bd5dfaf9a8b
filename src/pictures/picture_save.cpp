#include "pictures/picture_save.h"

#include "base/safe_file.h"
#include "export/save_types.h"
#include "pictures/picture_encode.h"

namespace tessitype {

std::optional<PictureFormat> ArtPictureFormat(const std::string& path, int typeIndex) {
  const SaveType* type = SaveTypeAt(typeIndex);
  if (type == nullptr || !type->format) return std::nullopt;
  const std::optional<PictureFormat> named = PictureFormatForName(path);
  return named ? named : type->format;
}

void CheckArtPictureSize(const std::string& name, PictureFormat format, int width, int height) {
  const std::string limit = PictureSizeLimit(format, width, height);
  if (!limit.empty())
    RefuseWrite(name, limit + "; this art picture would be " + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels");
}

void SaveArtPicture(PictureRows& picture, const std::string& path, int typeIndex) {
  const std::optional<PictureFormat> format = ArtPictureFormat(path, typeIndex);
  if (!format) RefuseWrite(path, "save type " + std::to_string(typeIndex) + " is no picture type");
  if (picture.width() <= 0 || picture.height() <= 0)
    RefuseWrite(path, "there is no picture to save");
  CheckArtPictureSize(path, *format, picture.width(), picture.height());
  WriteFileSafely(path, [&](ByteSink& sink) { EncodePicture(picture, *format, path, sink); });
}

void SaveArtPicture(const RgbImage& picture, const std::string& path, int typeIndex) {
  const std::optional<PictureFormat> format = ArtPictureFormat(path, typeIndex);
  if (!format) RefuseWrite(path, "save type " + std::to_string(typeIndex) + " is no picture type");
  if (picture.empty()) RefuseWrite(path, "there is no picture to save");
  CheckArtPictureSize(path, *format, picture.width(), picture.height());
  WriteFileSafely(path, [&](ByteSink& sink) { EncodePicture(picture, *format, path, sink); });
}

}  // namespace tessitype
