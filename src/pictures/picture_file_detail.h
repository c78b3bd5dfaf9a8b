#pragma once
// Pieces the two picture readers share (ImageMagick's and Qt's). Not for other callers; what
// the ImageMagick module calls back is exported.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.h"
#include "base/export.h"
#include "base/safe_file.h"
#include "convert/rgb_image.h"

namespace tessitype::picture_detail {

// Throws Error("Cannot open the picture "path": reason"), with `limit` when a limit refused it.
[[noreturn]] TESSITYPE_EXPORT void Refuse(const std::string& path, const ErrorCause& reason,
                                          std::optional<unsigned long long> limit = std::nullopt);

// Refuses a picture of more than kMaxPicturePixels, or one whose art would have more than
// kMaxArtRows rows at every width.
TESSITYPE_EXPORT void CheckDimensions(const std::string& path, unsigned long long w,
                                      unsigned long long h);

// The ImageMagick reader for a file's first bytes: "PNG", "JPEG", "GIF", "TIFF" ... of the
// formats the open dialog lists; for TGA and WBMP, which have no signature, the extension
// decides. "" when none fits.
std::string DetectPictureFormat(std::string_view head, const std::string& path);

// How much of a picture is read before its header is judged.
constexpr size_t kPictureHeadBytes = 4096;

// Refuses a picture whose first bytes (`head`, up to kPictureHeadBytes) are not the start of
// a `format` picture (DetectPictureFormat) or claim a size CheckDimensions refuses, and a
// format only an outside program could read (video, camera raw). `fileSize` is -1 for a
// stream. Judges only what `head` holds.
void CheckPictureHead(const std::string& path, const std::string& format, std::string_view head,
                      long long fileSize);

// The format of the picture in `file` (DetectPictureFormat), refused as ReadPictureFile
// refuses it, from its size and first bytes alone.
std::string CheckPictureFile(RegularFile& file);

// A picture's dimensions for messages: "8000 x 5333".
TESSITYPE_EXPORT std::string PixelSize(unsigned long long w, unsigned long long h);
// Throws Error naming `path`: not enough memory to `doing` (such as "decode it").
[[noreturn]] TESSITYPE_EXPORT void RefuseForMemory(const std::string& path,
                                                   const std::string& doing);
// The same for what `doing` names (ErrorReason::kNoMemoryToDecode ...) to a picture of `w` × `h`
// pixels: "there is not enough memory to decode its 8000 x 5333 pixels".
[[noreturn]] TESSITYPE_EXPORT void RefuseForMemory(const std::string& path, ErrorReason doing,
                                                   unsigned long long w, unsigned long long h);

struct PictureBytes {
  std::string bytes;
  std::string format;  // as DetectPictureFormat names it
};

// A picture file's bytes: a regular file only, not empty, of a format DetectPictureFormat
// knows, at most kMaxPictureFileBytes; looked at before it is read whole.
PictureBytes ReadPictureFile(const std::string& path);
// The same for a file already open as "Cannot open the picture".
PictureBytes ReadPictureFile(RegularFile& file);

// Decodes through ImageMagick with the detected reader (loading it on first use). Throws
// Error naming the file for anything it cannot read, its resource policy's limits included.
RgbImage DecodeWithMagick(const std::string& path, PictureBytes picture);

// RGBA pixels to RGB, transparency over white; with `alpha`, each pixel's alpha there too.
TESSITYPE_EXPORT void CompositeOverWhite(const uint8_t* rgba, Rgb* out, size_t count,
                                         uint8_t* alpha = nullptr);

}  // namespace tessitype::picture_detail
