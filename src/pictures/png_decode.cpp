#include "pictures/png_decode.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

#include "pictures/picture_file_detail.h"

namespace tessitype {

namespace {

// libpng leaves a failed call through longjmp, which must not cross a frame holding objects
// with destructors: the reading function below holds only plain values and pointers, and the
// refusals of CheckDimensions are kept aside and thrown once libpng is left.
struct ReadState {
  const std::string* bytes;
  size_t at = 0;
  char message[200] = "";
  std::exception_ptr refusal;
};

void Fail(png_structp png, png_const_charp message) {
  auto* state = static_cast<ReadState*>(png_get_error_ptr(png));
  std::snprintf(state->message, sizeof state->message, "%s", message);
  png_longjmp(png, 1);
}

void Warn(png_structp, png_const_charp) {}

void Read(png_structp png, png_bytep data, size_t size) {
  auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
  if (state->bytes->size() - state->at < size) png_error(png, "the data ends early");
  std::memcpy(data, state->bytes->data() + state->at, size);
  state->at += size;
}

// Decodes into `out` (RGBA rows in `rgba` first when the picture has transparency). False with
// state.message, or state.refusal, on failure.
bool Decode(png_structp png, png_infop info, ReadState& state, const std::string& path,
            RgbImage& out, std::vector<uint8_t>& rgba, std::vector<png_bytep>& rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &state, Read);
  png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  try {
    picture_detail::CheckDimensions(path, w, h);
  } catch (...) {
    state.refusal = std::current_exception();
    return false;
  }
  const int type = png_get_color_type(png, info);
  png_set_expand(png);  // palette to RGB, low-depth grey to 8 bits, tRNS to alpha
  png_set_scale_16(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const bool alpha = png_get_channels(png, info) == 4;
  out = RgbImage(static_cast<int>(w), static_cast<int>(h), RgbImage::Unfilled{});
  rows.resize(h);
  if (alpha) {
    rgba.resize(static_cast<size_t>(w) * h * 4);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = rgba.data() + static_cast<size_t>(y) * w * 4;
  } else {
    for (png_uint_32 y = 0; y < h; ++y)
      rows[y] = reinterpret_cast<png_bytep>(out.row(static_cast<int>(y)));
  }
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

RgbImage DecodePng(const std::string& path, const std::string& bytes) {
  ReadState state;
  state.bytes = &bytes;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, Fail, Warn);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  RgbImage out;
  std::vector<uint8_t> rgba;
  std::vector<png_bytep> rows;
  const bool ok = info && Decode(png, info, state, path, out, rgba, rows);
  png_destroy_read_struct(&png, &info, nullptr);
  if (state.refusal) std::rethrow_exception(state.refusal);
  if (!ok)
    picture_detail::Refuse(path, std::string("the file is damaged or incomplete (") +
                                     (state.message[0] ? state.message : "not enough memory") +
                                     ")");
  if (!rgba.empty()) {
    std::vector<uint8_t> alpha(out.pixels().size());
    for (int y = 0; y < out.height(); ++y)
      picture_detail::CompositeOverWhite(rgba.data() + static_cast<size_t>(y) * out.width() * 4,
                                         out.row(y), static_cast<size_t>(out.width()),
                                         alpha.data() + static_cast<size_t>(y) * out.width());
    out.setAlpha(std::move(alpha));
  }
  return out;
}

}  // namespace tessitype
