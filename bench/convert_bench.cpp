// The converter and the renderer on a 300 × 225 working image in "Courier New" 8 points.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench_pictures.h"
#include "convert/converter.h"
#include "render/art_renderer.h"
#include "render/shape_masks.h"
#include "support/art_reference.h"

namespace tessitype {
namespace {

const RgbImage& Working() {
  static const RgbImage img = PhotoLike(300, 225);
  return img;
}

// The same art for the mosaic style: its samples, 8 × 12 for each pixel of the working image
// (a cell holds two pixel rows).
const RgbImage& Samples() {
  static const RgbImage img = PhotoLike(MosaicSampleWidth(300), MosaicSampleHeight(225) / 2);
  return img;
}

// The same for the shapes style: 8 × 8 samples a pixel (two characters of 4 × 8).
const RgbImage& ShapeSamples() {
  static const RgbImage img = PhotoLike(kShapeCellSamples * 300, kShapeCellSamples * 225);
  return img;
}

const RgbImage& Input(ArtStyle style) {
  return style == ArtStyle::kMosaic   ? Samples()
         : style == ArtStyle::kShapes ? ShapeSamples()
                                      : Working();
}

// The options of a style, the shapes style with the glyphs of the art font (made once, as the
// window keeps them between conversions).
ConvertOptions StyleOptions(int style) {
  ConvertOptions options;
  options.style = static_cast<ArtStyle>(style);
  if (options.style == ArtStyle::kShapes)
    options.shapeGlyphs = ShapeGlyphsFor(FontSpec{}, ChooseSymbolSet(options));
  return options;
}

void BM_ConvertText(benchmark::State& state) {
  ConvertOptions options;
  for (auto _ : state) benchmark::DoNotOptimize(ConvertImage(Working(), options));
}
BENCHMARK(BM_ConvertText)->Unit(benchmark::kMillisecond);

// Rows, cells and the whole art picture, painted by as many threads as the renderer takes.
// Each style on the same picture: BM_ConvertAndRender/style:text ... /style:shapes.
void BM_ConvertAndRender(benchmark::State& state, int style) {
  const ConvertOptions options = StyleOptions(style);
  FontSpec font;
  for (auto _ : state) {
    ConvertResult r = ConvertImage(Input(options.style), options);
    benchmark::DoNotOptimize(RenderArt(r.cells, font, options.bgColor, 0, 0));
  }
}

// The two halves of that apart, each style on one thread: where a style's time goes.
void BM_ConvertStyle(benchmark::State& state, int style) {
  ConvertOptions options = StyleOptions(style);
  options.threads = 1;
  for (auto _ : state) benchmark::DoNotOptimize(ConvertImage(Input(options.style), options));
}

void BM_RenderStyleOneThread(benchmark::State& state, int style) {
  const ConvertOptions options = StyleOptions(style);
  const ConvertResult r = ConvertImage(Input(options.style), options);
  FontSpec font;
  for (auto _ : state) benchmark::DoNotOptimize(RenderArt(r.cells, font, options.bgColor, 0, 0, 1));
}
// The three above for every style, named by the style's word on the command line.
const bool kStylesRegistered = [] {
  const char* const names[] = {"text", "fill", "blocks", "mosaic", "shapes"};
  for (int style = 0; style < 5; ++style) {
    const std::string name = std::string("/style:") + names[style];
    benchmark::RegisterBenchmark(("BM_ConvertAndRender" + name).c_str(), BM_ConvertAndRender, style)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("BM_ConvertStyle" + name).c_str(), BM_ConvertStyle, style)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_RenderStyleOneThread" + name).c_str(),
                                 BM_RenderStyleOneThread, style)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

// The same on one thread: what a single core does.
void BM_ConvertAndRenderOneThread(benchmark::State& state) {
  ConvertOptions options;
  FontSpec font;
  for (auto _ : state) {
    ConvertResult r = ConvertImage(Working(), options);
    benchmark::DoNotOptimize(RenderArt(r.cells, font, options.bgColor, 0, 0, 1));
  }
}
BENCHMARK(BM_ConvertAndRenderOneThread)->Unit(benchmark::kMillisecond);

void BM_NaiveDrawText(benchmark::State& state) {
  ConvertOptions options;
  FontSpec font;
  ConvertResult r = ConvertImage(Working(), options);
  RenderedArt art = RenderArt(r.cells, font, options.bgColor, 0, 0);
  for (auto _ : state) {
    ConvertResult again = ConvertImage(Working(), options);
    benchmark::DoNotOptimize(DrawArtWithPainter(again.cells, font, options.bgColor,
                                                art.picture.width(), art.picture.height()));
  }
}
BENCHMARK(BM_NaiveDrawText)->Unit(benchmark::kMillisecond);

// The memory floor: a fresh picture of that size, every byte written once.
void BM_FillArtPicture(benchmark::State& state) {
  ConvertOptions options;
  ConvertResult r = ConvertImage(Working(), options);
  RenderedArt art = RenderArt(r.cells, FontSpec{}, options.bgColor, 0, 0);
  const int w = art.picture.width(), h = art.picture.height();
  for (auto _ : state) {
    RgbImage picture(w, h, RgbImage::Unfilled{});
    std::memset(static_cast<void*>(picture.pixels().data()), 0xFF,
                picture.pixels().size() * sizeof(Rgb));
    benchmark::DoNotOptimize(picture.pixels().data());
  }
  state.counters["pixels"] = static_cast<double>(w) * h;
}
BENCHMARK(BM_FillArtPicture)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessitype
