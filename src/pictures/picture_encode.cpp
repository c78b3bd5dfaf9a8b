#include "pictures/picture_encode.h"
#include "pictures/magick.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <vector>

#include "base/error.h"
#include "pictures/picture_file_detail.h"

namespace tessitype {
namespace {

// libpng and libjpeg leave a failed call through longjmp, which must not cross a C++ frame
// holding objects with destructors, nor may an exception cross their C frames. So their
// callbacks keep the sink's exception aside and jump; the function that set the jump point
// holds only plain values, and the exception is thrown again once the library is left. The
// structures are freed by guards in the callers, however the writing ends: a jump, or an
// exception from a row the picture could not give.

// Big enough that the sink passes most writes straight to the file.
constexpr size_t kChunkBytes = 1 << 18;

// Measured on 150-megapixel art pictures: level 3 with only the Sub and Up filters takes 2 to
// 3 seconds, and its files are no larger than with libpng's pick among all five filters, which
// takes half as long again. Higher levels save a tenth at best, for much more time.
constexpr int kPngLevel = 3;
constexpr int kPngFilters = PNG_FILTER_SUB | PNG_FILTER_UP;

constexpr int kJpegQuality = 92;

// ---- PNG ----

struct PngState {
  ByteSink* sink;
  std::exception_ptr sinkError;
  char message[200];
};

void PngFail(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngState*>(png_get_error_ptr(png));
  std::snprintf(state->message, sizeof state->message, "%s", message);
  png_longjmp(png, 1);
}

void PngWarn(png_structp, png_const_charp) {}

void PngWrite(png_structp png, png_bytep data, size_t size) {
  auto* state = static_cast<PngState*>(png_get_io_ptr(png));
  try {
    state->sink->write(data, size);
    return;
  } catch (...) {
    state->sinkError = std::current_exception();
  }
  png_error(png, "the bytes could not be written");
}

void PngFlush(png_structp) {}

// An RgbImage as rows.
class ImageRows : public PictureRows {
 public:
  explicit ImageRows(const RgbImage& image) : image_(image) {}
  int width() const override { return image_.width(); }
  int height() const override { return image_.height(); }
  const Rgb* row(int y) override { return image_.row(y); }

 private:
  const RgbImage& image_;
};

bool WritePngRows(png_structp png, png_infop info, PictureRows& image, PngState& state) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &state, PngWrite, PngFlush);
  png_set_compression_buffer_size(png, kChunkBytes);
  png_set_compression_level(png, kPngLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, kPngFilters);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()),
               static_cast<png_uint_32>(image.height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height(); ++y)
    png_write_row(png, reinterpret_cast<png_const_bytep>(image.row(y)));
  png_write_end(png, nullptr);
  return true;
}

struct PngWriteGuard {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngWriteGuard() { png_destroy_write_struct(&png, &info); }
};

void EncodePng(PictureRows& image, const std::string& name, ByteSink& sink) {
  PngState state{&sink, nullptr, ""};
  bool written = false;
  {
    PngWriteGuard guard;
    guard.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, PngFail, PngWarn);
    guard.info = guard.png ? png_create_info_struct(guard.png) : nullptr;
    written = guard.info && WritePngRows(guard.png, guard.info, image, state);
  }
  if (state.sinkError) std::rethrow_exception(state.sinkError);
  if (!written)
    RefuseWrite(name, std::string("the PNG encoder failed: ") +
                          (state.message[0] ? state.message : "not enough memory"));
}

// ---- JPEG ----

struct JpegState {
  jpeg_error_mgr errors;
  jpeg_destination_mgr destination;
  std::jmp_buf jump;
  ByteSink* sink;
  std::exception_ptr sinkError;
  std::vector<JOCTET> buffer;
  char message[JMSG_LENGTH_MAX];
};

JpegState& StateOf(j_common_ptr cinfo) {
  return *static_cast<JpegState*>(cinfo->client_data);
}

void JpegFail(j_common_ptr cinfo) {
  JpegState& state = StateOf(cinfo);
  (*cinfo->err->format_message)(cinfo, state.message);
  std::longjmp(state.jump, 1);
}

void JpegRemark(j_common_ptr) {}

void JpegPut(j_compress_ptr cinfo, size_t size) {
  JpegState& state = StateOf(reinterpret_cast<j_common_ptr>(cinfo));
  try {
    state.sink->write(state.buffer.data(), size);
    state.destination.next_output_byte = state.buffer.data();
    state.destination.free_in_buffer = state.buffer.size();
    return;
  } catch (...) {
    state.sinkError = std::current_exception();
  }
  std::longjmp(state.jump, 1);
}

void JpegStart(j_compress_ptr cinfo) {
  JpegState& state = StateOf(reinterpret_cast<j_common_ptr>(cinfo));
  state.destination.next_output_byte = state.buffer.data();
  state.destination.free_in_buffer = state.buffer.size();
}

boolean JpegBufferFull(j_compress_ptr cinfo) {
  JpegPut(cinfo, StateOf(reinterpret_cast<j_common_ptr>(cinfo)).buffer.size());
  return TRUE;
}

void JpegEnd(j_compress_ptr cinfo) {
  JpegState& state = StateOf(reinterpret_cast<j_common_ptr>(cinfo));
  JpegPut(cinfo, state.buffer.size() - state.destination.free_in_buffer);
}

bool WriteJpegRows(jpeg_compress_struct& cinfo, PictureRows& image, JpegState& state) {
  if (setjmp(state.jump)) return false;
  jpeg_create_compress(&cinfo);
  cinfo.dest = &state.destination;
  cinfo.image_width = static_cast<JDIMENSION>(image.width());
  cinfo.image_height = static_cast<JDIMENSION>(image.height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, kJpegQuality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  // One row per call: a row is valid only until the next is asked for.
  while (cinfo.next_scanline < cinfo.image_height) {
    // The library reads the row only; its interface is older than const.
    JSAMPROW row = const_cast<JSAMPROW>(
        reinterpret_cast<const JSAMPLE*>(image.row(static_cast<int>(cinfo.next_scanline))));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  return true;
}

struct CompressGuard {
  jpeg_compress_struct& cinfo;
  ~CompressGuard() { jpeg_destroy_compress(&cinfo); }
};

void EncodeJpeg(PictureRows& image, const std::string& name, ByteSink& sink) {
  JpegState state{};
  state.sink = &sink;
  state.buffer.resize(kChunkBytes);
  state.destination.init_destination = JpegStart;
  state.destination.empty_output_buffer = JpegBufferFull;
  state.destination.term_destination = JpegEnd;
  jpeg_compress_struct cinfo{};
  cinfo.err = jpeg_std_error(&state.errors);
  state.errors.error_exit = JpegFail;
  state.errors.output_message = JpegRemark;
  cinfo.client_data = &state;
  bool written = false;
  {
    CompressGuard guard{cinfo};
    written = WriteJpegRows(cinfo, image, state);
  }
  if (state.sinkError) std::rethrow_exception(state.sinkError);
  if (!written) RefuseWrite(name, std::string("the JPEG encoder failed: ") + state.message);
}

// ---- BMP ----

void PutLe(uint8_t* at, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The classic form every reader takes: a 40-byte information header, 24-bit pixels in blue,
// green, red order, rows from the bottom up, each padded to a multiple of 4 bytes.
void EncodeBmp(const RgbImage& image, const std::string& name, ByteSink& sink) {
  constexpr uint64_t kHeaderBytes = 14 + 40;
  const size_t w = static_cast<size_t>(image.width());
  const uint64_t stride = (3 * static_cast<uint64_t>(w) + 3) & ~uint64_t{3};
  const uint64_t pixelBytes = stride * static_cast<uint64_t>(image.height());
  if (kHeaderBytes + pixelBytes > UINT32_MAX)
    RefuseWrite(name, "a BMP file holds at most 4 GiB, and this picture of " +
                          std::to_string(image.width()) + " x " + std::to_string(image.height()) +
                          " pixels would take " + std::to_string(kHeaderBytes + pixelBytes) +
                          " bytes");
  uint8_t header[kHeaderBytes] = {'B', 'M'};
  PutLe(header + 2, kHeaderBytes + pixelBytes, 4);
  PutLe(header + 10, kHeaderBytes, 4);
  PutLe(header + 14, 40, 4);
  PutLe(header + 18, w, 4);
  PutLe(header + 22, static_cast<uint64_t>(image.height()), 4);
  PutLe(header + 26, 1, 2);   // planes
  PutLe(header + 28, 24, 2);  // bits a pixel; no compression, no resolution, no palette
  PutLe(header + 34, pixelBytes, 4);
  sink.write(header, sizeof header);

  const int rowsAtOnce = static_cast<int>(std::max<uint64_t>(1, kChunkBytes / stride));
  std::vector<uint8_t> block(static_cast<size_t>(stride) * rowsAtOnce, 0);
  for (int y = image.height(); y > 0;) {
    const int n = std::min(rowsAtOnce, y);
    for (int k = 0; k < n; ++k) {
      const Rgb* in = image.row(--y);
      uint8_t* out = block.data() + static_cast<size_t>(stride) * k;
      for (size_t x = 0; x < w; ++x, out += 3) {
        out[0] = in[x].b;
        out[1] = in[x].g;
        out[2] = in[x].r;
      }
    }
    sink.write(block.data(), static_cast<size_t>(stride) * n);
  }
}

// ---- GIF ----

void EncodeGif(const RgbImage& image, const std::string& name, ByteSink& sink) {
  picture_detail::Magick().encodeGif(image, name, sink);
}

}  // namespace

std::string PictureSizeLimit(PictureFormat format, long long width, long long height) {
  if (format != PictureFormat::kGif || width <= 0 || height <= 0) return "";
  return picture_detail::Magick().gifSizeLimit(width, height);
}

void CheckEncodable(PictureFormat format, const std::string& name, int width, int height) {
  if (width <= 0 || height <= 0) RefuseWrite(name, {ErrorReason::kNothingToSave, {}});
  const std::string limit = PictureSizeLimit(format, width, height);
  if (!limit.empty())
    RefuseWrite(name, limit + "; this picture has " + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels");
}

void EncodePicture(const RgbImage& image, PictureFormat format, const std::string& name,
                   ByteSink& sink) {
  CheckEncodable(format, name, image.width(), image.height());
  ImageRows rows(image);
  switch (format) {
    case PictureFormat::kBmp:
      return EncodeBmp(image, name, sink);
    case PictureFormat::kJpeg:
      return EncodeJpeg(rows, name, sink);
    case PictureFormat::kGif:
      return EncodeGif(image, name, sink);
    case PictureFormat::kPng:
      return EncodePng(rows, name, sink);
  }
}

void EncodePicture(PictureRows& rows, PictureFormat format, const std::string& name,
                   ByteSink& sink) {
  CheckEncodable(format, name, rows.width(), rows.height());
  if (format == PictureFormat::kJpeg) return EncodeJpeg(rows, name, sink);
  if (format == PictureFormat::kPng) return EncodePng(rows, name, sink);
  RgbImage whole(rows.width(), rows.height(), RgbImage::Unfilled{});
  for (int y = 0; y < whole.height(); ++y)
    std::memcpy(static_cast<void*>(whole.row(y)), rows.row(y),
                static_cast<size_t>(whole.width()) * sizeof(Rgb));
  EncodePicture(whole, format, name, sink);
}

void SavePictureAs(const RgbImage& image, const std::string& path, PictureFormat format) {
  WriteFileSafely(path, [&](ByteSink& sink) { EncodePicture(image, format, path, sink); });
}

void SavePicture(const RgbImage& image, const std::string& path) {
  const std::optional<PictureFormat> format = PictureFormatForName(path);
  if (!format) RefuseWrite(path, "its extension names no picture format (bmp, jpg, gif or png)");
  SavePictureAs(image, path, *format);
}

}  // namespace tessitype
