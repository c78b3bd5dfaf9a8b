#include "pictures/jpeg_decode.h"

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

#include <sys/mman.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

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
// Where the compressed bytes come from: memory, or a file a block at a time.
struct FileSource {
  jpeg_source_mgr manager;
  RegularFile* file;
  long long offset = 0;
  JOCTET buffer[1 << 16];
};

void FileInit(j_decompress_ptr) {}

boolean FileFill(j_decompress_ptr cinfo) {
  auto* source = reinterpret_cast<FileSource*>(cinfo->src);
  long n = source->file->readSome(source->offset, source->buffer, sizeof source->buffer);
  if (n <= 0) {
    // The data ends early (or cannot be read): an end marker, as libjpeg's own sources do,
    // and a warning that makes the picture refused.
    WARNMS(cinfo, JWRN_JPEG_EOF);
    source->buffer[0] = 0xFF;
    source->buffer[1] = JPEG_EOI;
    n = 2;
  } else {
    source->offset += n;
  }
  source->manager.next_input_byte = source->buffer;
  source->manager.bytes_in_buffer = static_cast<size_t>(n);
  return TRUE;
}

void FileSkip(j_decompress_ptr cinfo, long count) {
  auto* source = reinterpret_cast<FileSource*>(cinfo->src);
  while (count > static_cast<long>(source->manager.bytes_in_buffer)) {
    count -= static_cast<long>(source->manager.bytes_in_buffer);
    FileFill(cinfo);
  }
  source->manager.next_input_byte += count;
  source->manager.bytes_in_buffer -= static_cast<size_t>(count);
}

void FileTerm(j_decompress_ptr) {}

// Fresh memory is mapped a page at a time as it is first written, each time a trap into the
// kernel; asking for the whole picture at once costs one. Only a hint: older kernels say no.
void Prefault(RgbImage& image) {
  if (image.pixels().empty()) return;
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<uintptr_t>(image.pixels().data());
  const uintptr_t end = begin + image.pixels().size() * sizeof(Rgb);
  const uintptr_t first = (begin + page - 1) & ~(page - 1), last = end & ~(page - 1);
  if (last > first)
    (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
}

bool Decode(jpeg_decompress_struct& cinfo, DecodeState& state, const std::string* bytes,
            FileSource* file, int denominator, RgbImage& out, const std::string& path) {
  if (setjmp(state.jump)) return false;
  jpeg_create_decompress(&cinfo);
  if (file) {
    file->manager.init_source = FileInit;
    file->manager.fill_input_buffer = FileFill;
    file->manager.skip_input_data = FileSkip;
    file->manager.resync_to_restart = jpeg_resync_to_restart;
    file->manager.term_source = FileTerm;
    file->manager.bytes_in_buffer = 0;
    file->manager.next_input_byte = nullptr;
    cinfo.src = &file->manager;
  } else {
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes->data()),
                 static_cast<unsigned long>(bytes->size()));
  }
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
  Prefault(out);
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
  header.whole = JpegEndsWhole(data);
  return header;
}

bool JpegEndsWhole(std::string_view tail) {
  const auto* b = reinterpret_cast<const uint8_t*>(tail.data());
  size_t end = tail.size();
  while (end > 2 &&
         (b[end - 1] == '\0' || b[end - 1] == '\n' || b[end - 1] == '\r' || b[end - 1] == ' '))
    --end;
  return end >= 4 && b[end - 2] == 0xFF && b[end - 1] == 0xD9;
}

namespace {

RgbImage DecodeScaled(const std::string& path, const std::string* bytes, FileSource* file,
                      int denominator) {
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
    ok = Decode(cinfo, state, bytes, file, denominator, out, path);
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

}  // namespace

RgbImage DecodeJpegScaled(const std::string& path, const std::string& bytes, int denominator) {
  return DecodeScaled(path, &bytes, nullptr, denominator);
}

RgbImage DecodeJpegScaled(const std::string& path, RegularFile& file, int denominator) {
  auto source = std::make_unique<FileSource>();
  source->file = &file;
  return DecodeScaled(path, nullptr, source.get(), denominator);
}

}  // namespace tessitype
