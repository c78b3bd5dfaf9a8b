#include "pictures/jpeg_decode.h"

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "pictures/picture_file_detail.h"

namespace tessitype {

namespace {

// libjpeg leaves a failed call through longjmp, which must not cross a frame holding objects
// with destructors: the decoding function below holds only plain values and pointers.
struct DecodeState {
  jpeg_error_mgr errors;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool cutShort = false;
};

DecodeState& StateOf(j_common_ptr cinfo) {
  return *static_cast<DecodeState*>(cinfo->client_data);
}

void Fail(j_common_ptr cinfo) {
  DecodeState& state = StateOf(cinfo);
  (*cinfo->err->format_message)(cinfo, state.message);
  std::longjmp(state.jump, 1);
}

// A warning that the data ended early would leave grey rows: a cut-off picture is refused,
// as the other readers refuse it.
void Warn(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  DecodeState& state = StateOf(cinfo);
  if (cinfo->err->msg_code == JWRN_JPEG_EOF) state.cutShort = true;
}

// Decodes into `out`, made by `make` once the output size is known. False with
// state.message on failure; out is then unusable.
bool Decode(jpeg_decompress_struct& cinfo, DecodeState& state, const std::string& bytes,
            int denominator, RgbImage& out, const std::string& path) {
  if (setjmp(state.jump)) return false;
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  if (cinfo.num_components != 1 && cinfo.num_components != 3) {
    std::snprintf(state.message, sizeof state.message, "a JPEG of %d components",
                  cinfo.num_components);
    return false;
  }
  picture_detail::CheckDimensions(path, cinfo.image_width, cinfo.image_height);
  cinfo.out_color_space = JCS_RGB;
  cinfo.scale_num = 1;
  cinfo.scale_denom = static_cast<unsigned>(denominator);
  jpeg_start_decompress(&cinfo);
  out = RgbImage(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                 RgbImage::Unfilled{});
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(out.row(static_cast<int>(cinfo.output_scanline)));
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  return true;
}

}  // namespace

JpegHeader ReadJpegHeader(std::string_view data) {
  JpegHeader header;
  const auto* b = reinterpret_cast<const uint8_t*>(data.data());
  const size_t n = data.size();
  for (size_t i = 2; i + 9 < n;) {
    if (b[i] != 0xFF) break;
    const uint8_t marker = b[i + 1];
    if (marker == 0xFF) {
      ++i;
      continue;
    }
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      header.height = (b[i + 5] << 8) | b[i + 6];
      header.width = (b[i + 7] << 8) | b[i + 8];
      header.components = b[i + 9];
      break;
    }
    i += 2 + ((b[i + 2] << 8) | b[i + 3]);
  }
  size_t end = n;
  while (end > 2 &&
         (b[end - 1] == '\0' || b[end - 1] == '\n' || b[end - 1] == '\r' || b[end - 1] == ' '))
    --end;
  header.whole = end >= 4 && b[end - 2] == 0xFF && b[end - 1] == 0xD9;
  return header;
}

RgbImage DecodeJpegScaled(const std::string& path, const std::string& bytes, int denominator) {
  if (denominator != 1 && denominator != 2 && denominator != 4 && denominator != 8) denominator = 1;
  DecodeState state{};
  jpeg_decompress_struct cinfo{};
  cinfo.err = jpeg_std_error(&state.errors);
  state.errors.error_exit = Fail;
  state.errors.emit_message = Warn;
  cinfo.client_data = &state;
  RgbImage out;
  bool ok = false;
  try {
    ok = Decode(cinfo, state, bytes, denominator, out, path);
  } catch (...) {
    // CheckDimensions refused the size: the header is read, nothing else is held.
    jpeg_destroy_decompress(&cinfo);
    throw;
  }
  jpeg_destroy_decompress(&cinfo);
  if (!ok) picture_detail::Refuse(path, std::string("the file is damaged (") + state.message + ")");
  if (state.cutShort)
    picture_detail::Refuse(path, "the file is damaged or incomplete (the data ends early)");
  return out;
}

}  // namespace tessitype
