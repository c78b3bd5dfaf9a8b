#pragma once
// Saving the art picture for the raster types of the save dialog.

#include <optional>
#include <string>

#include "base/export.h"
#include "convert/picture_format.h"
#include "convert/rgb_image.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

class PictureRows;

// The picture format for saving under `path` with save type `typeIndex` (4 to 7): the one
// the name's extension names when it is a picture extension (so "pic.gif" is a GIF whatever
// type was chosen), else the chosen type's own, whatever the name ("art.htm" of the PNG
// type is a PNG). nullopt for a type that is no raster type.
std::optional<PictureFormat> ArtPictureFormat(const std::string& path, int typeIndex);

// Refuses, before the art picture is drawn, an art picture of width × height pixels that
// cannot be written as `format` here (PictureSizeLimit): throws Error("Cannot write \"name\":
// <the limit>; this art picture would be W x H pixels"). `name` as for RefuseWrite.
void CheckArtPictureSize(const std::string& name, PictureFormat format, int width, int height);

// Saves `picture` under `path` as ArtPictureFormat says, streaming into WriteFileSafely.
// Throws Error naming the file and the reason when the type is no raster type, the picture
// is empty or too large for its format here, or the file cannot be written; an earlier file
// of that name is then left as it was.
void SaveArtPicture(const RgbImage& picture, const std::string& path, int typeIndex);
// The same from rows (pictures/picture_encode.h), which PNG and JPEG take as they come.
void SaveArtPicture(PictureRows& picture, const std::string& path, int typeIndex);

}  // namespace tessitype
TESSITYPE_EXPORT_END
