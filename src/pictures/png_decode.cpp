#include "pictures/png_decode.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <vector>

#include "convert/art_plan.h"
#include "convert/image_ops.h"
#include "pictures/exif_orientation.h"
#include "pictures/picture_file_detail.h"

namespace tessitype {

namespace {

// libpng leaves a failed call through longjmp, which must not cross a frame holding objects
// with destructors: the reading function below holds only plain values and pointers, the
// refusals of CheckDimensions are kept aside and thrown once libpng is left, and the
// structures are freed by a guard in the caller, however the decoding ends.
struct ReadState {
  const PngRead* read;
  char message[200] = "";
  std::exception_ptr refusal;
  int orientation = 1;  // the eXIf chunk's, before the image data
};

void Fail(png_structp png, png_const_charp message) {
  auto* state = static_cast<ReadState*>(png_get_error_ptr(png));
  std::snprintf(state->message, sizeof state->message, "%s", message);
  png_longjmp(png, 1);
}

void Warn(png_structp, png_const_charp) {}

void Read(png_structp png, png_bytep data, size_t size) {
  auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
  while (size > 0) {
    const long n = (*state->read)(data, size);
    if (n < 0) png_error(png, "the file cannot be read");
    if (n == 0) png_error(png, "the data ends early");
    data += n;
    size -= static_cast<size_t>(n);
  }
}

// Frees libpng's structures however the decoding ends.
struct ReadGuard {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~ReadGuard() { png_destroy_read_struct(&png, &info, nullptr); }
};

// Pictures from this many pixels are reduced as their rows arrive; smaller ones are decoded
// whole (at most about 12 MB) and resampled, as every other format is.
constexpr unsigned long long kReduceRowsFromPixels = 4'000'000;

// A picture reduced k times as its rows arrive: each k × k block of pixels (fewer at the
// right and bottom edges) averaged, colours and coverage alike.
struct Reduction {
  int factor = 1;
  int width = 0;               // of the source
  std::vector<uint64_t> sums;  // red, green, blue and coverage of each output pixel's block
  std::vector<uint8_t> alpha;  // the output's coverage
  int rowsSummed = 0;
};

// Adds one source row (RGB, and its coverage when `cover` is not null) to the sums, and writes
// the output row when its block is complete or `last`.
void AddRow(Reduction& r, const Rgb* row, const uint8_t* cover, bool last, RgbImage& out,
            int outY) {
  const int k = r.factor, outWidth = out.width();
  for (int cx = 0, x = 0; cx < outWidth; ++cx) {
    uint64_t* sum = &r.sums[static_cast<size_t>(cx) * 4];
    for (const int end = std::min(x + k, r.width); x < end; ++x) {
      sum[0] += row[x].r;
      sum[1] += row[x].g;
      sum[2] += row[x].b;
      sum[3] += cover ? cover[x] : 255u;
    }
  }
  if (++r.rowsSummed < k && !last) return;
  Rgb* to = out.row(outY);
  for (int cx = 0; cx < outWidth; ++cx) {
    uint64_t* sum = &r.sums[static_cast<size_t>(cx) * 4];
    const uint64_t count =
        static_cast<uint64_t>(std::min(k, r.width - cx * k)) * static_cast<unsigned>(r.rowsSummed);
    auto mean = [&](uint64_t s) { return static_cast<uint8_t>((s + count / 2) / count); };
    to[cx] = Rgb{mean(sum[0]), mean(sum[1]), mean(sum[2])};
    if (!r.alpha.empty()) r.alpha[static_cast<size_t>(outY) * outWidth + cx] = mean(sum[3]);
    std::fill(sum, sum + 4, 0);
  }
  r.rowsSummed = 0;
}

// What the caller gives the reading function: plain storage it owns, so that a jump out of
// libpng leaves nothing to destroy.
struct Buffers {
  std::vector<uint8_t> rgba;  // the whole picture in RGBA, or one row of it when reducing
  std::vector<png_bytep> rows;
  std::vector<Rgb> rgbRow;  // one composited row when reducing
  std::vector<uint8_t> coverRow;
  Reduction reduction;
};

// Decodes into `out`, reduced when `detail` asks for it and the picture is not interlaced.
// False with state.message, or state.refusal, on failure.
bool Decode(png_structp png, png_infop info, ReadState& state, const std::string& path, int detail,
            RgbImage& out, Buffers& b, png_uint_32& w, png_uint_32& h) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &state, Read);
  png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
  png_read_info(png, info);
  w = png_get_image_width(png, info);
  h = png_get_image_height(png, info);
#ifdef PNG_eXIf_SUPPORTED
  png_uint_32 exifBytes = 0;
  png_bytep exif = nullptr;
  if (png_get_eXIf_1(png, info, &exifBytes, &exif) && exif)
    state.orientation =
        TiffOrientation(std::string_view(reinterpret_cast<const char*>(exif), exifBytes));
#endif
  // Every size rule goes by the picture upright.
  const bool swaps = OrientationSwapsSides(state.orientation);
  const png_uint_32 uprightW = swaps ? h : w, uprightH = swaps ? w : h;
  try {
    picture_detail::CheckDimensions(path, uprightW, uprightH);
  } catch (...) {
    state.refusal = std::current_exception();
    return false;
  }
  const int type = png_get_color_type(png, info);
  png_set_expand(png);  // palette to RGB, low-depth grey to 8 bits, tRNS to alpha
  png_set_scale_16(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  const bool interlaced = png_set_interlace_handling(png) > 1;
  png_read_update_info(png, info);
  const bool alpha = png_get_channels(png, info) == 4;
  const int k = PngRowFactor(uprightW, uprightH, interlaced, detail);
  if (k > 1) {
    Reduction& r = b.reduction;
    r.factor = k;
    r.width = static_cast<int>(w);
    const int outW = static_cast<int>((w + k - 1) / k), outH = static_cast<int>((h + k - 1) / k);
    out = RgbImage(outW, outH, RgbImage::Unfilled{});
    r.sums.assign(static_cast<size_t>(outW) * 4, 0);
    if (alpha) r.alpha.resize(static_cast<size_t>(outW) * outH);
    b.rgba.resize(static_cast<size_t>(w) * (alpha ? 4 : 3));
    if (alpha) {
      b.rgbRow.resize(w);
      b.coverRow.resize(w);
    }
    for (png_uint_32 y = 0; y < h; ++y) {
      png_read_row(png, b.rgba.data(), nullptr);
      if (alpha)
        picture_detail::CompositeOverWhite(b.rgba.data(), b.rgbRow.data(), w, b.coverRow.data());
      AddRow(r, alpha ? b.rgbRow.data() : reinterpret_cast<const Rgb*>(b.rgba.data()),
             alpha ? b.coverRow.data() : nullptr, y + 1 == h, out, static_cast<int>(y) / k);
    }
  } else {
    out = RgbImage(static_cast<int>(w), static_cast<int>(h), RgbImage::Unfilled{});
    b.rows.resize(h);
    if (alpha) {
      b.rgba.resize(static_cast<size_t>(w) * h * 4);
      for (png_uint_32 y = 0; y < h; ++y)
        b.rows[y] = b.rgba.data() + static_cast<size_t>(y) * w * 4;
    } else {
      for (png_uint_32 y = 0; y < h; ++y)
        b.rows[y] = reinterpret_cast<png_bytep>(out.row(static_cast<int>(y)));
    }
    png_read_image(png, b.rows.data());
  }
  png_read_end(png, nullptr);
  return true;
}

WorkingPicture DecodeFrom(const std::string& path, const PngRead& read, int detail) {
  ReadState state;
  state.read = &read;
  WorkingPicture result;
  Buffers b;
  png_uint_32 w = 0, h = 0;
  bool ok = false;
  try {
    ReadGuard guard;
    guard.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, Fail, Warn);
    guard.info = guard.png ? png_create_info_struct(guard.png) : nullptr;
    ok = guard.info && Decode(guard.png, guard.info, state, path, detail, result.picture, b, w, h);
  } catch (const std::bad_alloc&) {
    picture_detail::RefuseForMemory(path, ErrorReason::kNoMemoryToDecode, w, h);
  }
  if (state.refusal) std::rethrow_exception(state.refusal);
  if (!ok)
    picture_detail::Refuse(
        path, {ErrorReason::kDamaged, {state.message[0] ? state.message : "not enough memory"}});
  const bool swaps = OrientationSwapsSides(state.orientation);
  result.width = static_cast<int>(swaps ? h : w);
  result.height = static_cast<int>(swaps ? w : h);
  RgbImage& out = result.picture;
  try {
    if (!b.reduction.alpha.empty()) {
      out.setAlpha(std::move(b.reduction.alpha));
    } else if (!b.rgba.empty() && b.reduction.factor == 1) {
      std::vector<uint8_t> alpha(out.pixels().size());
      for (int y = 0; y < out.height(); ++y)
        picture_detail::CompositeOverWhite(b.rgba.data() + static_cast<size_t>(y) * out.width() * 4,
                                           out.row(y), static_cast<size_t>(out.width()),
                                           alpha.data() + static_cast<size_t>(y) * out.width());
      std::vector<uint8_t>().swap(b.rgba);
      out.setAlpha(std::move(alpha));
    }
    if (state.orientation != 1) out = OrientUpright(std::move(out), state.orientation);
    if (b.reduction.factor == 1 && !ReadsWhole(out.width(), detail)) out = Resample(out, detail);
  } catch (const std::bad_alloc&) {
    picture_detail::RefuseForMemory(path, ErrorReason::kNoMemoryToTurnOrReduce, w, h);
  }
  return result;
}

}  // namespace

RgbImage DecodePng(const std::string& path, const PngRead& read) {
  return DecodeFrom(path, read, 0).picture;
}

RgbImage DecodePng(const std::string& path, const std::string& bytes) {
  size_t at = 0;
  const PngRead read = [&](void* buffer, size_t count) -> long {
    const size_t n = std::min(count, bytes.size() - at);
    std::memcpy(buffer, bytes.data() + at, n);
    at += n;
    return static_cast<long>(n);
  };
  return DecodePng(path, read);
}

int PngRowFactor(unsigned long long width, unsigned long long height, bool interlaced, int detail) {
  const bool large = width * height >= kReduceRowsFromPixels;
  return large && !interlaced && !ReadsWhole(static_cast<int>(width), detail)
             ? static_cast<int>(width / static_cast<unsigned>(detail))
             : 1;
}

WorkingPicture DecodePngForWork(const std::string& path, const PngRead& read, int detail) {
  return DecodeFrom(path, read, detail);
}

}  // namespace tessitype
