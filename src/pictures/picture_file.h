#pragma once
// Picture files in, into an RgbImage: JPEG through libjpeg-turbo and PNG through libpng
// directly, every other format through ImageMagick. The window and tessitype-convert load
// pictures with the same functions, so they see the same pixels. Pictures out are in
// pictures/picture_encode.h.

#include <string>

#include "base/export.h"
#include "convert/art_plan.h"
#include "convert/rgb_image.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

// Pictures larger than kMaxPicturePixels (convert/art_plan.h) are refused, before decoding
// when the header tells.
// Picture files larger than this many bytes are refused before they are read.
constexpr long long kMaxPictureFileBytes = 1LL << 30;

// Loads the first frame of a picture file as 8-bit RGB, always through ImageMagick;
// transparency is composited over white. The format comes from the file's first bytes, among
// the formats the open dialog lists; the name never picks a reader. Throws Error naming the
// file and the reason: missing, empty, a folder, a pipe or device, not a picture, damaged or
// truncated, more than kMaxPictureFileBytes, more than kMaxPicturePixels, or so tall that its
// art would pass kMaxArtRows at any width. Never returns a partial picture.
// Transparency is also kept beside the colours, as their coverage (RgbImage::alpha).
RgbImage LoadPictureWithMagick(const std::string& path);

// As LoadPictureWithMagick, with the same checks and errors, but a JPEG of 1 or 3 components
// that ends properly goes through libjpeg-turbo and a PNG through libpng (several times
// faster); the rest through ImageMagick.
RgbImage LoadPicture(const std::string& path);

// As LoadPicture, for a picture's bytes that come from elsewhere (standard input): the format
// from the first bytes, `name` in the messages.
RgbImage LoadPictureFromBytes(const std::string& name, std::string bytes);

// A picture as the work on it needs it: a reduced copy when the picture is far larger than art
// of `columns` columns can show, and the picture's own size.
struct WorkingPicture {
  RgbImage picture;
  int width = 0, height = 0;  // the picture's own size
};

// As LoadPicture, but a picture more than twice kWorkingDetail × columns wide comes reduced to
// at least that width: a JPEG is decoded at 1/2, 1/4 or 1/8 of its size in the DCT domain,
// other formats are reduced after decoding. Smaller pictures come whole, as LoadPicture gives
// them.
WorkingPicture LoadPictureForWork(const std::string& path, int columns);
// Whether LoadPictureForWork(path, columns) and LoadPictureForWork(path, otherColumns) give
// the same copy of a picture `fullWidth` pixels wide (its own width): read whole by both, or
// reduced alike (a JPEG at one DCT scale, a large PNG by one row factor, other pictures to
// one width). Reads only the file's first bytes; when they cannot be read, only copies made
// for the same columns or both whole count as the same. Throws nothing.
bool SameWorkingCopy(const std::string& path, int fullWidth, int columns, int otherColumns);
// The same for a picture's bytes from elsewhere, as LoadPictureFromBytes takes them.
WorkingPicture LoadPictureForWorkFromBytes(const std::string& name, std::string bytes, int columns);
// Reads from `fd` until `count` bytes are in `out` or the stream ends; throws Error naming
// `name` when it cannot be read.
void ReadUpTo(int fd, const std::string& name, std::string& out, size_t count);
// The same as LoadPictureForWorkFromBytes, reading the picture from the open descriptor `fd`
// (standard input, a pipe): its first kilobytes are judged before the rest is read, so a stream
// that is no picture, or whose header is broken, is refused after them; a PNG is decoded as it
// arrives. Throws Error naming `name` when the descriptor cannot be read, and as
// LoadPictureFromBytes. `head` is what the caller has read from the descriptor already.
WorkingPicture LoadPictureForWorkFromDescriptor(const std::string& name, int fd, int columns,
                                                std::string head = {});

}  // namespace tessitype
TESSITYPE_EXPORT_END
