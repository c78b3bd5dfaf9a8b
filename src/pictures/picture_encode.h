#pragma once
// Pictures out. BMP, JPEG (libjpeg) and PNG (libpng) are encoded row by row straight from the
// RgbImage, so they know no picture library's size limits and hold no copy of the picture;
// GIF goes through ImageMagick, within its resource policy. Every encoder hands its bytes to
// a ByteSink as it makes them.

#include <string>

#include "base/export.h"
#include "base/safe_file.h"
#include "convert/picture_format.h"
#include "convert/rgb_image.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

// The limit a width × height picture (pixels) exceeds when written as `format` here, or ""
// when it can be written: "GIF pictures can be written up to 16000 pixels a side here". Only
// GIF has such limits, ImageMagick's resource policy as it is set on this machine (which the
// library enforces by aborting the process, not by reporting). Cheap: check it before a
// picture is drawn.
std::string PictureSizeLimit(PictureFormat format, long long width, long long height);

// A picture handed over a row at a time, top to bottom, so that a picture drawn as it is
// written never needs to exist whole.
class PictureRows {
 public:
  virtual ~PictureRows() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Row y (width() pixels), asked for in order from the top; valid until the next call.
  virtual const Rgb* row(int y) = 0;
};

// Encodes `image` as `format` into `sink`; `name` is the destination as messages call it
// (see RefuseWrite). Throws Error through RefuseWrite when the picture is empty, exceeds
// PictureSizeLimit, or cannot be encoded; the sink's own errors pass on unchanged.
void EncodePicture(const RgbImage& image, PictureFormat format, const std::string& name,
                   ByteSink& sink);
// The same from rows: PNG and JPEG take them as they come; BMP (bottom row first) and GIF
// gather the whole picture first.
void EncodePicture(PictureRows& rows, PictureFormat format, const std::string& name,
                   ByteSink& sink);

// EncodePicture into WriteFileSafely(path): on any failure an earlier file stays as it was.
void SavePictureAs(const RgbImage& image, const std::string& path, PictureFormat format);

// SavePictureAs in the format PictureFormatForName(path) gives. Throws Error naming the file
// when its extension names no picture format.
void SavePicture(const RgbImage& image, const std::string& path);

}  // namespace tessitype
TESSITYPE_EXPORT_END
