// BM_WindowReconvert: one full ConvertImage of the main window (rows, cells, art picture, view
// update) for a 640 × 480 picture at size 300, font 8 — what every slider step costs.
//
// The window needs a QApplication, which the shared benchmark main does not make, so this
// file builds its own program, build/bench/tessitype_window_bench; in tessitype_bench it is
// empty.
#ifdef TESSITYPE_WINDOW_BENCH

#include <benchmark/benchmark.h>

#include <QDialog>
#include <QSlider>
#include <QTemporaryDir>
#include <fstream>

#include "app/application.h"
#include "app/desktop.h"
#include "app/dialogs.h"
#include "app/image_page.h"
#include "app/image_view.h"
#include "app/main_window.h"
#include "bench_pictures.h"
#include "pictures/picture_encode.h"

namespace tessitype {
namespace {

// Every dialog is cancelled at once.
class NoDialogs : public Dialogs {
 public:
  std::optional<FileChoice> OpenFile(QWidget*, const FileDialogSettings&) override { return {}; }
  std::optional<FileChoice> SaveFile(QWidget*, const FileDialogSettings&,
                                     const TypeChangeHandler&) override {
    return {};
  }
  std::optional<QColor> ChooseColor(QWidget*, const QColor&) override { return {}; }
  std::optional<QFont> ChooseFont(QWidget*, const QFont&) override { return {}; }
  std::optional<QString> InputText(QWidget*, const QString&, const QString&,
                                   const QString&) override {
    return {};
  }
  void ShowModal(QDialog*) override {}
  void ShowError(QWidget*, const QString&) override {}
};

class NoDesktop : public Desktop {
 public:
  void OpenDocument(const QString&) override {}
  void SetWallpaper(const QString&) override {}
  void PrintPreview(QWidget*, const QImage&, const QString&) override {}
};

void BM_WindowReconvert(benchmark::State& state) {
  QTemporaryDir dir;
  const std::string exeDir = dir.path().toStdString() + "/";
  std::ofstream(exeDir + "tessitype.ini") << "[Options]\r\nfirstStart=0\r\n";
  SavePicture(PhotoLike(640, 480), exeDir + "photo.png");
  NoDialogs dialogs;
  NoDesktop desktop;
  TForm1 form(WindowPaths{exeDir, exeDir + "tessitype.ini"}, dialogs, desktop);
  form.show();
  QCoreApplication::processEvents();
  form.StDropFiles1DropFiles({QString::fromStdString(exeDir + "photo.png")});
  ImagePage& page = form.Image();
  if (page.TrackBarSize->value() != 300 || page.ArtLines().size() != 225 || page.FontSize() != 8) {
    state.SkipWithError("the picture did not load at size 300");
    return;
  }
  for (auto _ : state) {
    page.ConvertImage();
    page.ImageASCII->viewport()->repaint();
    benchmark::DoNotOptimize(page.ArtLines().data());
  }
  state.counters["cells"] = 300 * 225;
}
BENCHMARK(BM_WindowReconvert)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tessitype

int main(int argc, char** argv) {
  using tessitype::TApplication;
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication app(argc, argv);  // the program's own application object and memory setup
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

#endif  // TESSITYPE_WINDOW_BENCH
