// Settings and language files at the largest size read (ProfileFile::kMaxFileBytes): start-up
// reads the settings and a language file, close writes the settings back.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/profile_file.h"
#include "base/safe_file.h"
#include "i18n/apply_language.h"
#include "settings/settings.h"

namespace tessitype {
namespace {

// A temporary folder for the benchmark's files, removed at the end.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/tt-bench-XXXXXX";
    path_ = mkdtemp(pattern.data()) ? pattern + "/" : "";
  }
  ~BenchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A file of `head`, then filler lines up to the limit: empty lines (state.range(0) == 0) or
// "key=value" lines, each a different key (1). Keys the reader wants come last, after them.
std::string FullFile(const std::string& head, const std::string& tail, bool keys) {
  std::string bytes = head;
  const size_t room = ProfileFile::kMaxFileBytes - head.size() - tail.size();
  for (int i = 0; bytes.size() + 24 < head.size() + room; ++i)
    bytes += keys ? "filler" + std::to_string(i) + "=value\r\n" : "\r\n";
  bytes.resize(head.size() + room, '\n');
  return bytes + tail;
}

void BM_ReadAndWriteSettings(benchmark::State& state) {
  const BenchFolder folder;
  const std::string path = folder.path() + "tessitype.ini";
  const std::string bytes =
      FullFile("[Options]\r\n", "Language=French\r\ncanvasWidth=42\r\n", state.range(0) != 0);
  for (auto _ : state) {
    state.PauseTiming();
    WriteFileSafely(path, bytes);
    state.ResumeTiming();
    Settings settings = ReadSettings(path);
    WriteSettings(path, settings);
    benchmark::DoNotOptimize(settings.canvasWidth);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadAndWriteSettings)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

class CountingTargets : public TextTargets {
 public:
  void setText(const LanguageKey&, const std::string& utf8) override { bytes += utf8.size(); }
  size_t bytes = 0;
};

void BM_ApplyLanguage(benchmark::State& state) {
  const BenchFolder folder;
  std::filesystem::create_directories(folder.path() + "language");
  std::string tail;
  for (const LanguageKey& key : LanguageKeys()) tail += std::string(key.key) + "=text\r\n";
  const std::string bytes = FullFile("[Interface]\r\n", tail, state.range(0) != 0);
  WriteFileSafely(folder.path() + "language/Big.ini", bytes);
  for (auto _ : state) {
    CountingTargets targets;
    const AppliedLanguage applied = ApplyLanguage(folder.path(), "big", targets);
    if (!applied.applied) state.SkipWithError("the language file was not read");
    benchmark::DoNotOptimize(targets.bytes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ApplyLanguage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessitype
