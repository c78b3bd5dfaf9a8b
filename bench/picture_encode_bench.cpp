// Encoding the art picture of a 300 × 225 working image in "Courier New" 8 points (about 11
// megapixels) in each picture format, into a sink that only counts the bytes.
#include <benchmark/benchmark.h>

#include "bench_pictures.h"
#include "convert/converter.h"
#include "pictures/picture_encode.h"
#include "render/art_renderer.h"

namespace tessitype {
namespace {

class CountingSink : public ByteSink {
 public:
  void write(const void*, size_t size) override { bytes += size; }
  size_t bytes = 0;
};

void BM_EncodeArtPicture(benchmark::State& state) {
  const auto format = static_cast<PictureFormat>(state.range(0));
  const ConvertOptions options;
  const RenderedArt art = RenderArt(ConvertImage(PhotoLike(300, 225), options).cells, FontSpec{},
                                    options.bgColor, 0, 0);
  size_t bytes = 0;
  for (auto _ : state) {
    CountingSink sink;
    EncodePicture(art.picture, format, "bench", sink);
    bytes = sink.bytes;
  }
  state.SetLabel(PictureFormatName(format));
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["megapixels"] =
      static_cast<double>(art.picture.width()) * art.picture.height() / 1e6;
}
BENCHMARK(BM_EncodeArtPicture)
    ->Arg(static_cast<int>(PictureFormat::kBmp))
    ->Arg(static_cast<int>(PictureFormat::kJpeg))
    ->Arg(static_cast<int>(PictureFormat::kPng))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessitype
