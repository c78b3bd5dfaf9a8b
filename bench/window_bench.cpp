// The main window at its design size, driven as a user would:
// - BM_WindowReconvert (font 8) and BM_WindowReconvert/8, /24, /40 (font size in points): one
//   full ConvertImage for a 640 × 480 photo at size 300 and the view's repaint, what every slider
//   step costs; the counter rss_growth_MB is the resident memory added since the window stood
//   without a picture.
// - BM_OpenLargePhoto: an 8000 × 5333 JPEG (baseline, quality 90) opened up to the painted art.
// - BM_SizeStepLargePhoto, BM_Rotate90LargePhoto: a Size step and a 90° turn on that photo.
// - BM_SizeStepLargePhotoMosaic: a Size step (300 / 299) in the Mosaic style on that photo,
//   which reads the photo again for the samples of the new width, as tessitype-convert does.
// - BM_WindowReconvertMosaic, BM_WindowReconvertShapes: BM_WindowReconvert's conversion in the
//   Mosaic and the Shapes styles.
// - BM_WindowReconvertFitted: BM_WindowReconvert with the art view fitted to the window (Ctrl+0),
//   which paints the whole art and reduces it at every step.
// - BM_ArtViewRepaint: the art view's repaint alone (the art of BM_WindowReconvert at 100 %), as
//   a scroll or an exposure asks for it. Run with QT_SCALE_FACTOR=2 in the environment for a
//   screen of device pixel ratio 2, where the view rasterises its glyphs at twice the size.
// - BM_SaveWholeArtPng/40: the whole art at font 40 saved as PNG; peak_rss_MB is the process's
//   peak resident memory (run it alone with --benchmark_filter for a figure of its own).
// - BM_RotateFree45Repeated: Free 45° pressed twenty times on a 1000 × 1000 picture, through the
//   Free box as a user types it. made_turns and refused_turns count the presses that turned and
//   those refused (past the picture limit at full size); ms_per_made_turn is the time of a
//   press that turned (cpu_ms_per_made_turn its processor time, all threads); rss_growth_MB the
//   resident memory added since before the picture was opened, maxrss_growth_MB the growth of the
//   process's peak (getrusage; run it alone).
//
// The window needs a QApplication, which the shared benchmark main does not make, so this
// file builds its own program, build/bench/tessitype_window_bench; in tessitype_bench it is
// empty.
#ifdef TESSITYPE_WINDOW_BENCH

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QSlider>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

#include "app/application.h"
#include "app/desktop.h"
#include "app/dialogs.h"
#include "app/image_page.h"
#include "app/image_view.h"
#include "app/main_window.h"
#include "base/error.h"
#include "bench_pictures.h"
#include "export/save_types.h"
#include "pictures/picture_encode.h"

namespace tessitype {
namespace {

// Every dialog is cancelled at once, except the font dialog, which answers `font`.
class BenchDialogs : public Dialogs {
 public:
  std::optional<QFont> font;
  std::optional<QString> input;  // what the input box answers
  std::optional<FileChoice> OpenFile(QWidget*, const FileDialogSettings&) override { return {}; }
  std::optional<FileChoice> SaveFile(QWidget*, const FileDialogSettings&,
                                     const TypeChangeHandler&) override {
    return {};
  }
  std::optional<QColor> ChooseColor(QWidget*, const QColor&) override { return {}; }
  std::optional<QFont> ChooseFont(QWidget*, const QFont&) override { return font; }
  std::optional<QString> InputText(QWidget*, const QString&, const QString&,
                                   const QString&) override {
    return input;
  }
  void ShowModal(QDialog*) override {}
  void ShowError(QWidget*, const QString&) override {}
  bool Confirm(QWidget*, const QString&) override { return true; }
};

class NoDesktop : public Desktop {
 public:
  void OpenDocument(const QString&, std::function<void()>) override {}
  void SetWallpaper(QWidget*, const QString&, std::function<void(WallpaperResult)>) override {}
  void PrintPreview(QWidget*, const QImage&, const QString&) override {}
};

// Resident memory now, and at its peak so far, in MB.
double ResidentMB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::strlen(field))) / 1024.0;
  return 0;
}

// A shown window in a program folder of its own.
class BenchWindow {
 public:
  BenchWindow() {
    exeDir_ = dir_.path().toStdString() + "/";
    std::ofstream(exeDir_ + "tessitype.ini") << "[Options]\r\nfirstStart=0\r\n";
    form_ = std::make_unique<TForm1>(WindowPaths::Portable(exeDir_, exeDir_ + "tessitype.ini"),
                                     dialogs_, desktop_);
    form_->show();
    QCoreApplication::processEvents();
  }
  TForm1& form() { return *form_; }
  ImagePage& page() { return form_->Image(); }
  std::string Path(const std::string& name) const { return exeDir_ + name; }
  void Open(const std::string& path) { form_->Image().DropFiles({QString::fromStdString(path)}); }
  void SetFont(int points) {
    dialogs_.font = QFont("Courier New", points);
    form_->Handle("MSetFont");
  }
  // The window's control named `name`.
  template <typename T>
  T* Control(const char* name) const {
    return form_->findChild<T*>(QString::fromLatin1(name));
  }
  void Repaint() { Control<ImageView>("ImageASCII")->viewport()->repaint(); }
  void Answer(const QString& text) { dialogs_.input = text; }

 private:
  QTemporaryDir dir_;
  std::string exeDir_;
  BenchDialogs dialogs_;
  NoDesktop desktop_;
  std::unique_ptr<TForm1> form_;
};

void ChooseStyle(BenchWindow& w, ArtStyle style) {
  for (size_t i = 0; i < StyleEntries().size(); ++i)
    if (StyleEntries()[i].style == style)
      w.Control<QComboBox>("ComboBoxStyle")->setCurrentIndex(static_cast<int>(i));
}

void Reconvert(benchmark::State& state, int points, int zoom = 100) {
  BenchWindow w;
  w.Control<ImageView>("ImageASCII")->SetZoom(zoom);
  const double before = ResidentMB("VmRSS:");
  SavePicture(PhotoLike(640, 480), w.Path("photo.png"));
  w.Open(w.Path("photo.png"));
  w.SetFont(points);
  ImagePage& page = w.page();
  if (w.Control<QSlider>("TrackBarSize")->value() != 300 || page.ArtLines().size() != 225 ||
      page.FontSize() != points) {
    state.SkipWithError("the picture did not load at size 300 in the font asked for");
    return;
  }
  for (auto _ : state) {
    page.ConvertImage();
    w.Repaint();
    benchmark::DoNotOptimize(page.ArtLines().data());
  }
  state.counters["cells"] = 300 * 225;
  state.counters["rss_growth_MB"] = ResidentMB("VmRSS:") - before;
}

void BM_ArtViewRepaint(benchmark::State& state) {
  BenchWindow w;
  SavePicture(PhotoLike(640, 480), w.Path("photo.png"));
  w.Open(w.Path("photo.png"));
  if (w.page().ArtLines().size() != 225) {
    state.SkipWithError("the picture did not load at size 300");
    return;
  }
  auto* view = w.Control<ImageView>("ImageASCII");
  w.Repaint();  // the first paint lays the art out for the screen
  for (auto _ : state) w.Repaint();
  state.counters["device_pixel_ratio"] = view->viewport()->devicePixelRatioF();
  state.counters["view_pixels"] = view->viewport()->width() * view->viewport()->height();
}
BENCHMARK(BM_ArtViewRepaint)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// BM_WindowReconvert's conversion in `style`, whose art of the photo has `rows` rows.
void ReconvertInStyle(benchmark::State& state, ArtStyle style, size_t rows) {
  BenchWindow w;
  SavePicture(PhotoLike(640, 480), w.Path("photo.png"));
  w.Open(w.Path("photo.png"));
  ChooseStyle(w, style);
  ImagePage& page = w.page();
  if (w.Control<QSlider>("TrackBarSize")->value() != 300 || page.ArtLines().size() != rows) {
    state.SkipWithError("the picture did not load at size 300 in the style asked for");
    return;
  }
  for (auto _ : state) {
    page.ConvertImage();
    w.Repaint();
    benchmark::DoNotOptimize(page.ArtLines().data());
  }
  state.counters["cells"] = static_cast<double>(300 * rows);
}

void BM_WindowReconvertMosaic(benchmark::State& state) {
  ReconvertInStyle(state, ArtStyle::kMosaic, 113);
}
BENCHMARK(BM_WindowReconvertMosaic)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_WindowReconvertShapes(benchmark::State& state) {
  ReconvertInStyle(state, ArtStyle::kShapes, 225);
}
BENCHMARK(BM_WindowReconvertShapes)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_WindowReconvert(benchmark::State& state) {
  Reconvert(state, 8);
}
BENCHMARK(BM_WindowReconvert)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_WindowReconvertFitted(benchmark::State& state) {
  Reconvert(state, 8, kFitZoom);
}
BENCHMARK(BM_WindowReconvertFitted)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// BM_WindowReconvert/<points>, registered by main: the old name stays the font-8 figure.
void RegisterReconvertSizes() {
  for (int points : {8, 24, 40})
    benchmark::RegisterBenchmark(("BM_WindowReconvert/" + std::to_string(points)).c_str(),
                                 [points](benchmark::State& state) { Reconvert(state, points); })
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

// The large photo, written once per run.
const std::string& LargePhoto() {
  // Never destroyed: the clean-up at exit still reads it.
  static const std::string* path = [] {
    auto* p = new std::string(QDir::tempPath().toStdString() + "/tessitype-bench-large-" +
                              std::to_string(QCoreApplication::applicationPid()) + ".jpg");
    const RgbImage photo = PhotoLike(8000, 5333);
    QImage image(reinterpret_cast<const uchar*>(photo.pixels().data()), photo.width(),
                 photo.height(), static_cast<qsizetype>(photo.width()) * 3, QImage::Format_RGB888);
    image.save(QString::fromStdString(*p), "JPEG", 90);
    std::atexit([] { std::remove(LargePhoto().c_str()); });
    return p;
  }();
  return *path;
}

void BM_OpenLargePhoto(benchmark::State& state) {
  const std::string& photo = LargePhoto();
  BenchWindow w;
  for (auto _ : state) {
    w.Open(photo);
    w.Repaint();
  }
  if (w.page().ArtLines().size() != 199) state.SkipWithError("the photo did not open");
}
BENCHMARK(BM_OpenLargePhoto)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_SizeStepLargePhoto(benchmark::State& state) {
  BenchWindow w;
  w.Open(LargePhoto());
  int size = 300;
  for (auto _ : state) {
    size = size == 300 ? 299 : 300;
    w.Control<QSlider>("TrackBarSize")->setValue(size);
    w.Repaint();
  }
  if (w.page().ImageSize() != size) state.SkipWithError("the size did not follow");
}
BENCHMARK(BM_SizeStepLargePhoto)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_SizeStepLargePhotoMosaic(benchmark::State& state) {
  BenchWindow w;
  w.Open(LargePhoto());
  ChooseStyle(w, ArtStyle::kMosaic);
  int size = 300;
  for (auto _ : state) {
    size = size == 300 ? 299 : 300;
    w.Control<QSlider>("TrackBarSize")->setValue(size);
    w.Repaint();
  }
  if (w.page().ImageSize() != size || w.page().ArtLines().size() != 100)
    state.SkipWithError("the size did not follow");
}
BENCHMARK(BM_SizeStepLargePhotoMosaic)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_Rotate90LargePhoto(benchmark::State& state) {
  BenchWindow w;
  w.Open(LargePhoto());
  for (auto _ : state) {
    w.form().Handle("ButtonRotate90");
    w.Repaint();
  }
}
BENCHMARK(BM_Rotate90LargePhoto)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_SaveWholeArtPng(benchmark::State& state) {
  BenchWindow w;
  SavePicture(PhotoLike(640, 480), w.Path("photo.png"));
  w.Open(w.Path("photo.png"));
  w.SetFont(static_cast<int>(state.range(0)));
  const std::string out = w.Path("art.png");
  for (auto _ : state) w.form().SaveArt(out, kSaveTypePng);
  state.counters["peak_rss_MB"] = ResidentMB("VmHWM:");
}
BENCHMARK(BM_SaveWholeArtPng)->Arg(40)->Unit(benchmark::kMillisecond)->Iterations(2);

// The process's peak resident memory so far, in MB.
double PeakMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

void BM_RotateFree45Repeated(benchmark::State& state) {
  BenchWindow w;
  SavePicture(PhotoLike(1000, 1000), w.Path("square.png"));
  w.Answer("45");
  const double before = ResidentMB("VmRSS:"), peakBefore = PeakMB();
  int made = 0, refused = 0;
  double madeSeconds = 0, madeCpuSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    w.Open(w.Path("square.png"));
    state.ResumeTiming();
    for (int press = 0; press < 20; ++press) {
      const auto start = std::chrono::steady_clock::now();
      const std::clock_t cpuStart = std::clock();
      try {
        w.form().Handle("ButtonRotateFree");
        w.Repaint();
        madeSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        madeCpuSeconds += static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        ++made;
      } catch (const Error&) {
        ++refused;
      }
    }
  }
  state.counters["made_turns"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
  state.counters["refused_turns"] = benchmark::Counter(refused, benchmark::Counter::kAvgIterations);
  state.counters["ms_per_made_turn"] = made > 0 ? 1000 * madeSeconds / made : 0;
  state.counters["cpu_ms_per_made_turn"] = made > 0 ? 1000 * madeCpuSeconds / made : 0;
  state.counters["rss_growth_MB"] = ResidentMB("VmRSS:") - before;
  state.counters["maxrss_growth_MB"] = PeakMB() - peakBefore;
}
BENCHMARK(BM_RotateFree45Repeated)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tessitype

int main(int argc, char** argv) {
  using tessitype::TApplication;
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication app(argc, argv);  // the program's own application object and memory setup
  tessitype::RegisterReconvertSizes();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

#endif  // TESSITYPE_WINDOW_BENCH
