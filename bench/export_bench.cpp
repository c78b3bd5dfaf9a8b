// The HTML page of a 300 × 225 art: one coloured element per cell, about 2 MB; and the compact
// page of the same art, which cuts every row twice (to count its colours, then to write it).
#include <benchmark/benchmark.h>

#include "bench_pictures.h"
#include "convert/converter.h"
#include "export/html_writer.h"

namespace tessitype {
namespace {

// The page of a photo's art 300 cells wide, full or compact.
void BuildPage(benchmark::State& state, bool compact) {
  const RgbImage working = PhotoLike(300, 225);
  const ConvertResult art = ConvertImage(working, ConvertOptions{});
  HtmlPageTexts texts;
  texts.title = "photo";
  texts.compact = compact;
  size_t bytes = 0;
  for (auto _ : state) {
    std::string page = BuildHtml(working, art.artLines, texts);
    bytes = page.size();
    benchmark::DoNotOptimize(page.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_BuildHtml(benchmark::State& state) {
  BuildPage(state, false);
}
BENCHMARK(BM_BuildHtml)->Unit(benchmark::kMillisecond);

void BM_BuildCompactHtml(benchmark::State& state) {
  BuildPage(state, true);
}
BENCHMARK(BM_BuildCompactHtml)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessitype
