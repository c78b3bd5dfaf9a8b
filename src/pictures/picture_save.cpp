#include "pictures/picture_save.h"

#include "base/safe_file.h"
#include "pictures/picture_encode.h"

namespace tessitype {

void CheckArtPictureSize(const std::string& name, PictureFormat format, int width, int height) {
  const std::string limit = PictureSizeLimit(format, width, height);
  if (!limit.empty())
    RefuseWrite(name, limit + "; this art picture would be " + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels");
}

void SaveArtPicture(PictureRows& picture, const std::string& path, PictureFormat format) {
  if (picture.width() <= 0 || picture.height() <= 0)
    RefuseWrite(path, {ErrorReason::kNothingToSave, {}});
  CheckArtPictureSize(path, format, picture.width(), picture.height());
  WriteFileSafely(path, [&](ByteSink& sink) { EncodePicture(picture, format, path, sink); });
}

void SaveArtPicture(const RgbImage& picture, const std::string& path, PictureFormat format) {
  if (picture.empty()) RefuseWrite(path, {ErrorReason::kNothingToSave, {}});
  CheckArtPictureSize(path, format, picture.width(), picture.height());
  WriteFileSafely(path, [&](ByteSink& sink) { EncodePicture(picture, format, path, sink); });
}

}  // namespace tessitype
