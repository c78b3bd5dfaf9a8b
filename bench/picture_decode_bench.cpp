// Reading photos as tessitype-convert and the window do, from a JPEG file (baseline, quality
// 90, written once per run into a temporary folder):
// - BM_DecodeJpeg640: a 640 × 427 photo, read whole.
// - BM_DecodeJpeg8000ForWidth300: an 8000 × 5333 photo for art of 300 columns, read at the
//   scale that needs (an eighth, in the DCT domain).
// - BM_DecodePng8000ForWidth300: the same photo as a PNG, reduced as its rows are decoded.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <stdlib.h>

#include <cstdio>
#include <string>

#include "bench_pictures.h"
#include "pictures/picture_encode.h"
#include "pictures/picture_file.h"

namespace tessitype {
namespace {

// The folder the photos are written to, removed at the end of the run.
const std::string& Folder() {
  // Never destroyed: the clean-up at exit still reads it.
  static const std::string* folder = [] {
    char name[] = "/tmp/tessitype-bench-XXXXXX";
    auto* made = new std::string(mkdtemp(name) ? name : "");
    std::atexit([] {
      if (!Folder().empty()) std::system(("rm -rf '" + Folder() + "'").c_str());
    });
    return made;
  }();
  return *folder;
}

// A photo-like picture as a baseline JPEG of quality 90.
std::string Photo(int width, int height) {
  const std::string path =
      (Folder().empty() ? "/tmp" : Folder()) + "/photo" + std::to_string(width) + ".jpg";
  const RgbImage photo = PhotoLike(width, height);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(
        reinterpret_cast<const JSAMPLE*>(photo.row(static_cast<int>(cinfo.next_scanline))));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(file);
  return path;
}

void BM_DecodeJpeg640(benchmark::State& state) {
  static const std::string photo = Photo(640, 427);
  for (auto _ : state) benchmark::DoNotOptimize(LoadPicture(photo).pixels().data());
}
BENCHMARK(BM_DecodeJpeg640)->Unit(benchmark::kMillisecond);

void BM_DecodeJpeg8000ForWidth300(benchmark::State& state) {
  static const std::string photo = Photo(8000, 5333);
  int width = 0;
  for (auto _ : state) width = LoadPictureForWork(photo, 300).picture.width();
  state.counters["decoded_width"] = width;
}
BENCHMARK(BM_DecodeJpeg8000ForWidth300)->Unit(benchmark::kMillisecond);

void BM_DecodePng8000ForWidth300(benchmark::State& state) {
  static const std::string photo = [] {
    const std::string path = (Folder().empty() ? "/tmp" : Folder()) + "/photo8000.png";
    SavePicture(PhotoLike(8000, 5333), path);
    return path;
  }();
  int width = 0;
  for (auto _ : state) width = LoadPictureForWork(photo, 300).picture.width();
  state.counters["width"] = width;
}
BENCHMARK(BM_DecodePng8000ForWidth300)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessitype
