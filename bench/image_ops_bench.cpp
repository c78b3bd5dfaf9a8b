// Image operations on a 640 × 427 photo-like picture, as a command-line run or the window
// makes them.
#include <benchmark/benchmark.h>

#include "bench_pictures.h"
#include "convert/image_ops.h"

namespace tessitype {
namespace {

const RgbImage& Photo() {
  static const RgbImage img = PhotoLike(640, 427);
  return img;
}

void BM_Resample640To300(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Resample(Photo(), 300));
}
BENCHMARK(BM_Resample640To300)->Unit(benchmark::kMillisecond);

void BM_AdjustBrightnessContrastSaturation(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(AdjustBrightnessContrastSaturation(Photo(), 20, 10, -30));
}
BENCHMARK(BM_AdjustBrightnessContrastSaturation)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessitype
