#include "pictures/jpeg_decode.h"

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include "pictures/exif_orientation.h"
#include "pictures/picture_file_detail.h"

namespace tessitype {

namespace {

// libjpeg leaves a failed call through longjmp, which must not cross a frame holding objects
// with destructors: the decoding function below holds only plain values and pointers, and the
// structure is freed by a guard in its caller, however the decoding ends.
struct DecodeState {
  jpeg_error_mgr errors;
  jpeg_progress_mgr progress;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool bounded = false;  // the message names a bound the file passed, not damage
  long long fileBytes = 0;
  int scan = 0;                 // the last scan the progress monitor saw
  unsigned long long work = 0;  // blocks decoded, summed over the scans so far
  bool exifSeen = false;        // the first APP1 segment holding EXIF was read
  int orientation = 1;
  JOCTET segment[0xFFFF];  // an APP1 segment's payload
};

DecodeState& StateOf(j_common_ptr cinfo) {
  return *static_cast<DecodeState*>(cinfo->client_data);
}

void Fail(j_common_ptr cinfo) {
  DecodeState& state = StateOf(cinfo);
  (*cinfo->err->format_message)(cinfo, state.message);
  std::longjmp(state.jump, 1);
}

// A warning means damaged data that libjpeg would fill in grey: the picture is refused at the
// first one, as the other readers refuse it.
void Warn(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  DecodeState& state = StateOf(cinfo);
  if (cinfo->err->msg_code == JWRN_JPEG_EOF)
    std::snprintf(state.message, sizeof state.message, "the data ends early");
  else
    (*cinfo->err->format_message)(cinfo, state.message);
  std::longjmp(state.jump, 1);
}

// Called as each scan starts and along it: a progressive file can repeat empty scans over a
// large frame, each costing a pass over every block while adding nothing to the file.
void Monitor(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  DecodeState& state = StateOf(cinfo);
  if (d->input_scan_number == state.scan) return;
  state.scan = d->input_scan_number;
  if (state.scan > kMaxJpegScans) {
    std::snprintf(state.message, sizeof state.message, "it has more than the limit of %d scans",
                  kMaxJpegScans);
    state.bounded = true;
    std::longjmp(state.jump, 1);
  }
  state.work += static_cast<unsigned long long>(d->MCUs_per_row) * d->MCU_rows_in_scan *
                static_cast<unsigned>(d->blocks_in_MCU);
  if (state.work > JpegWorkBudget(state.fileBytes)) {
    std::snprintf(state.message, sizeof state.message,
                  "its %d scans ask for far more decoding than its %lld bytes can hold", state.scan,
                  state.fileBytes);
    state.bounded = true;
    std::longjmp(state.jump, 1);
  }
}

// The next byte of the source. Neither source suspends: at the end they give an end marker
// and a warning, which refuses the picture.
unsigned NextByte(j_decompress_ptr cinfo) {
  jpeg_source_mgr* source = cinfo->src;
  if (source->bytes_in_buffer == 0) (*source->fill_input_buffer)(cinfo);
  --source->bytes_in_buffer;
  return *source->next_input_byte++;
}

// APP1 segments are read here rather than saved by libjpeg, which would keep every one of
// them (a file can hold millions): the first that holds EXIF gives the orientation, the rest
// are passed over.
boolean ReadApp1(j_decompress_ptr cinfo) {
  DecodeState& state = StateOf(reinterpret_cast<j_common_ptr>(cinfo));
  const unsigned high = NextByte(cinfo);
  const unsigned length = high << 8 | NextByte(cinfo);
  const long payload = length < 2 ? 0 : static_cast<long>(length) - 2;
  if (state.exifSeen) {
    if (payload > 0) (*cinfo->src->skip_input_data)(cinfo, payload);
    return TRUE;
  }
  for (long i = 0; i < payload; ++i) state.segment[i] = static_cast<JOCTET>(NextByte(cinfo));
  const std::string_view bytes(reinterpret_cast<const char*>(state.segment),
                               static_cast<size_t>(payload));
  if (bytes.substr(0, 6) == std::string_view("Exif\0\0", 6)) {
    state.exifSeen = true;
    state.orientation = ExifOrientation(bytes);
  }
  return TRUE;
}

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

// Decodes into `out`. False with state.message on failure; out is then unusable.
bool Decode(jpeg_decompress_struct& cinfo, DecodeState& state, const std::string* bytes,
            FileSource* file, int denominator, RgbImage& out, const std::string& path) {
  if (setjmp(state.jump)) return false;
  jpeg_create_decompress(&cinfo);
  cinfo.progress = &state.progress;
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
  jpeg_set_marker_processor(&cinfo, JPEG_APP0 + 1, ReadApp1);
  jpeg_read_header(&cinfo, TRUE);
  if (cinfo.num_components != 1 && cinfo.num_components != 3) {
    std::snprintf(state.message, sizeof state.message, "a JPEG of %d components",
                  cinfo.num_components);
    return false;
  }
  if (OrientationSwapsSides(state.orientation))
    picture_detail::CheckDimensions(path, cinfo.image_height, cinfo.image_width);
  else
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

int JpegHeader::uprightWidth() const {
  return OrientationSwapsSides(orientation) ? height : width;
}

int JpegHeader::uprightHeight() const {
  return OrientationSwapsSides(orientation) ? width : height;
}

JpegHeader ReadJpegHeader(std::string_view data) {
  JpegHeader header;
  const auto* b = reinterpret_cast<const uint8_t*>(data.data());
  const size_t n = data.size();
  bool frameSeen = false, exifSeen = false;
  // The markers up to the first scan, as the decoder reads them: the frame, and the EXIF of
  // the first APP1 segment that holds it, which may come before or after the frame.
  for (size_t i = 2; i + 9 < n;) {
    if (b[i] != 0xFF) break;
    const uint8_t marker = b[i + 1];
    if (marker == 0xFF) {
      ++i;
      continue;
    }
    if (marker == 0xDA) break;
    const size_t length = (b[i + 2] << 8) | b[i + 3];
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame && !frameSeen) {
      header.height = (b[i + 5] << 8) | b[i + 6];
      header.width = (b[i + 7] << 8) | b[i + 8];
      header.components = b[i + 9];
      frameSeen = true;
    }
    if (marker == 0xE1 && !exifSeen && length >= 2 && length <= n - i - 2) {
      const std::string_view payload = data.substr(i + 4, length - 2);
      if (payload.substr(0, 6) == std::string_view("Exif\0\0", 6)) {
        exifSeen = true;
        header.orientation = ExifOrientation(payload);
      }
    }
    i += 2 + length;
  }
  header.whole = JpegEndsWhole(data);
  return header;
}

unsigned long long JpegWorkBudget(long long fileBytes) {
  return std::max<unsigned long long>(
      kJpegWorkFloor, kJpegWorkPerByte * static_cast<unsigned long long>(std::max(fileBytes, 0LL)));
}

std::string JpegScanRefusal(std::string_view bytes) {
  const JpegHeader header = ReadJpegHeader(bytes);
  // Outside the coded data a 0xFF byte is never followed by 0xDA but to start a scan; inside
  // the headers it can be, so this counts at most a few scans too many.
  unsigned long long scans = 0;
  for (size_t at = bytes.find("\xFF\xDA"); at != std::string_view::npos;
       at = bytes.find("\xFF\xDA", at + 2))
    ++scans;
  if (scans > static_cast<unsigned long long>(kMaxJpegScans))
    return "it has more than the limit of " + std::to_string(kMaxJpegScans) + " scans";
  // Each scan passes over at most every block of every component.
  const unsigned long long blocks = ((static_cast<unsigned long long>(header.width) + 7) / 8) *
                                    ((static_cast<unsigned long long>(header.height) + 7) / 8) *
                                    static_cast<unsigned>(std::max(header.components, 1));
  if (scans > 1 && blocks * scans > JpegWorkBudget(static_cast<long long>(bytes.size())))
    return "its " + std::to_string(scans) + " scans ask for far more decoding than its " +
           std::to_string(bytes.size()) + " bytes can hold";
  return "";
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

// Frees the decompressor however the decoding ends: a refusal, an exception, or a jump.
struct DecompressGuard {
  jpeg_decompress_struct& cinfo;
  ~DecompressGuard() { jpeg_destroy_decompress(&cinfo); }
};

RgbImage DecodeScaled(const std::string& path, const std::string* bytes, FileSource* file,
                      int denominator, int* orientation) {
  if (denominator != 1 && denominator != 2 && denominator != 4 && denominator != 8) denominator = 1;
  auto held = std::make_unique<DecodeState>();
  DecodeState& state = *held;
  state.fileBytes = file ? file->file->size() : static_cast<long long>(bytes->size());
  jpeg_decompress_struct cinfo{};
  cinfo.err = jpeg_std_error(&state.errors);
  state.errors.error_exit = Fail;
  state.errors.emit_message = Warn;
  state.progress.progress_monitor = Monitor;
  cinfo.client_data = &state;
  RgbImage out;
  bool ok = false;
  try {
    DecompressGuard guard{cinfo};
    ok = Decode(cinfo, state, bytes, file, denominator, out, path);
  } catch (const std::bad_alloc&) {
    picture_detail::RefuseForMemory(path, ErrorReason::kNoMemoryToDecode, cinfo.image_width,
                                    cinfo.image_height);
  }
  if (!ok && state.bounded)
    picture_detail::Refuse(path, state.message,
                           state.scan > kMaxJpegScans
                               ? std::optional<unsigned long long>(kMaxJpegScans)
                               : std::nullopt);
  if (!ok) picture_detail::Refuse(path, {ErrorReason::kDamaged, {state.message}});
  if (orientation) *orientation = state.orientation;
  if (state.orientation == 1) return out;
  try {
    return OrientUpright(std::move(out), state.orientation);
  } catch (const std::bad_alloc&) {
    picture_detail::RefuseForMemory(path, ErrorReason::kNoMemoryToTurn, cinfo.image_width,
                                    cinfo.image_height);
  }
}

}  // namespace

RgbImage DecodeJpegScaled(const std::string& path, const std::string& bytes, int denominator,
                          int* orientation) {
  return DecodeScaled(path, &bytes, nullptr, denominator, orientation);
}

RgbImage DecodeJpegScaled(const std::string& path, RegularFile& file, int denominator,
                          int* orientation) {
  auto source = std::make_unique<FileSource>();
  source->file = &file;
  return DecodeScaled(path, nullptr, source.get(), denominator, orientation);
}

}  // namespace tessitype
