#pragma once
// Saving the art picture for the raster types of the save dialog.

#include <string>

#include "convert/rgb_image.h"

namespace tessitype {

// The picture format for saving under `path` with save type `typeIndex` (4 to 7): the format
// the name's extension names when it names one that can be written (so "pic.gif" is a GIF
// whatever type was chosen), else the chosen type's own format. "" for a type that is no
// raster type.
std::string ArtPictureFormat(const std::string& path, int typeIndex);

// `picture` encoded in `format` ("PNG", "BMP3", ...) for the file `path`. Throws Error naming
// the file when the picture is empty, larger than the picture library may hold here (its
// resource policy; on Debian at most 16000 pixels a side), or cannot be encoded.
std::string EncodeArtPicture(const RgbImage& picture, const std::string& format,
                             const std::string& path);

// Saves `picture` under `path` as ArtPictureFormat says, atomically. Throws Error naming the
// file and the reason when the type is no raster type, EncodeArtPicture refuses, or the file
// cannot be written; an earlier file of that name is then left as it was.
void SaveArtPicture(const RgbImage& picture, const std::string& path, int typeIndex);

}  // namespace tessitype
