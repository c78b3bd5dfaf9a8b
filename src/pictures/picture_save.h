#pragma once
// Saving the art picture in one of the art picture formats.

#include <string>

#include "base/export.h"
#include "convert/picture_format.h"
#include "convert/rgb_image.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

class PictureRows;

// Refuses, before the art picture is drawn, an art picture of width × height pixels that
// cannot be written as `format` here (PictureSizeLimit): throws Error("Cannot write \"name\":
// <the limit>; this art picture would be W x H pixels"). `name` as for RefuseWrite.
void CheckArtPictureSize(const std::string& name, PictureFormat format, int width, int height);

// Saves `picture` under `path` as `format`, whatever the name says, streaming into
// WriteFileSafely. Throws Error naming the file and the reason when the picture is empty or
// too large for its format here, or the file cannot be written; an earlier file of that name
// is then left as it was.
void SaveArtPicture(const RgbImage& picture, const std::string& path, PictureFormat format);
// The same from rows (pictures/picture_encode.h), which PNG and JPEG take as they come.
void SaveArtPicture(PictureRows& picture, const std::string& path, PictureFormat format);

}  // namespace tessitype
TESSITYPE_EXPORT_END
