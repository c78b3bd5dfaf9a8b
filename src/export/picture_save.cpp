#include "export/picture_save.h"

#include <Magick++.h>

#include <algorithm>

#include "base/atomic_file.h"
#include "base/error.h"
#include "convert/picture_file.h"
#include "export/save_types.h"

namespace tessitype {
namespace {

// ImageMagick aborts the process, instead of reporting, when a picture it is handed exceeds
// its resource policy; so the limits are checked first. A pixel takes 8 bytes in its cache,
// which lives in memory (up to the area limit), in a mapped file, or on disk.
void CheckPictureFitsMagick(const RgbImage& picture, const std::string& path) {
  const auto w = static_cast<MagickCore::MagickSizeType>(picture.width());
  const auto h = static_cast<MagickCore::MagickSizeType>(picture.height());
  const MagickCore::MagickSizeType bytes = w * h * 8;
  const MagickCore::MagickSizeType maxSide =
      std::min(Magick::ResourceLimits::width(), Magick::ResourceLimits::height());
  const bool inMemory =
      w * h <= Magick::ResourceLimits::area() && bytes <= Magick::ResourceLimits::memory();
  const bool fits = w <= Magick::ResourceLimits::width() && h <= Magick::ResourceLimits::height() &&
                    (inMemory || bytes <= Magick::ResourceLimits::map() ||
                     bytes <= Magick::ResourceLimits::disk());
  if (!fits)
    throw Error("Cannot write \"" + path + "\": the art picture of " +
                std::to_string(picture.width()) + " x " + std::to_string(picture.height()) +
                " pixels is larger than the picture library may hold here (at most " +
                std::to_string(maxSide) + " pixels a side); choose a smaller font or width");
}

}  // namespace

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
    if (!picture.empty()) CheckPictureFitsMagick(picture, path);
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
