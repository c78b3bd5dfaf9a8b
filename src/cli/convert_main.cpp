// tessitype-convert: the converter of the desktop program for scripts and batches.

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "base/error.h"
#include "base/safe_file.h"
#include "cli/convert_options.h"
#include "cli/convert_render.h"
#include "cli/convert_run.h"
#include "export/program_texts.h"

using namespace tessitype;
using namespace tessitype::cli;

namespace {

std::mutex messageMutex;

void Say(const std::string& text) {
  std::lock_guard<std::mutex> lock(messageMutex);
  std::fprintf(stderr, "tessitype-convert: %s\n", text.c_str());
}

bool RunOne(const Target& target, const CommandLine& cl) {
  try {
    std::string warning;
    RunTarget(target, cl, &warning);
    if (!warning.empty())
      Say((target.output.empty() ? target.input : target.output) + ": " + warning);
    return true;
  } catch (const std::exception& e) {
    Say(e.what());
    return false;
  }
}

// Writes `text` to standard output and closes it, as --help and --version do: a failed
// write is reported, and the exit status says so.
int PrintOnly(const std::string& text) {
  try {
    WriteToDescriptor(STDOUT_FILENO, "standard output", [&](ByteSink& sink) { sink.write(text); });
    CloseStandardOutput();
    return 0;
  } catch (const std::exception& e) {
    Say(e.what());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Pictures and pages are megabytes each: keep freed blocks for the next ones instead of
  // returning them to the system and faulting fresh pages in again.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_TOP_PAD, 16 << 20);
  CommandLine cl;
  std::vector<Target> targets;
  try {
    cl = ParseCommandLine(argc, argv);
    if (!cl.help && !cl.version) {
      const bool terminal = isatty(STDOUT_FILENO) != 0;
      cl.standardOutputIsTerminal = terminal;
      targets = PlanTargets(cl);
      CheckTargets(targets, terminal);
      CheckDither(cl, targets, terminal);
      // Art for a terminal fits it: two characters a cell, one for blocks and mosaic; its rows
      // leave one for the prompt.
      const bool oneWide =
          cl.convert.style == ArtStyle::kBlocks || cl.convert.style == ArtStyle::kMosaic;
      if (terminal && cl.width <= 0) {
        cl.terminalWidth = std::max(1, TerminalColumns(STDOUT_FILENO) / (oneWide ? 1 : 2));
        if (cl.height <= 0) cl.terminalRows = std::max(1, TerminalRows(STDOUT_FILENO) - 1);
      }
    }
  } catch (const UsageError& e) {
    std::fprintf(stderr,
                 "tessitype-convert: %s\nTry 'tessitype-convert --help' for more information.\n",
                 e.what());
    return 2;
  }
  if (cl.help) return PrintOnly(UsageText());
  if (cl.version) return PrintOnly(std::string("tessitype-convert (") + kProgramCaption + ")\n");

  // Qt is loaded only for what needs it: drawing pictures, matching the shapes style's glyphs,
  // and looking for the sextants in the art font for a mosaic page.
  const bool shapes = EffectiveStyle(cl.convert) == ArtStyle::kShapes;
  const bool drawing = std::any_of(targets.begin(), targets.end(), [](const Target& t) {
    return IsPicture(t.format) || t.format == OutputFormat::kSvg;
  });
  const bool fontCheck = std::any_of(targets.begin(), targets.end(),
                                     [&](const Target& t) { return NeedsArtFontCheck(cl, t); });
  if (drawing || fontCheck || shapes) {
    try {
      StartPictureRendering(argc, argv);
      if (fontCheck) cl.artFontHasSextants = ArtFontHasSextants(cl.font);
      if (shapes)
        cl.convert.shapeGlyphs = std::make_shared<const ShapeGlyphs>(
            ShapeGlyphsOf(cl.font, ChooseSymbolSet(cl.convert)));
    } catch (const std::exception& e) {
      Say(e.what());
      return 1;
    }
  }

  // A batch into one folder syncs the folder once, at the end.
  const DeferredFolderSync folderSync;
  std::atomic<size_t> next{0};
  std::atomic<bool> allOk{true};
  auto worker = [&] {
    for (size_t i; (i = next++) < targets.size();)
      if (!RunOne(targets[i], cl)) allOk = false;
  };
  const size_t threads = std::min<size_t>(static_cast<size_t>(cl.jobs), targets.size());
  std::vector<std::thread> pool;
  // A thread the system cannot give leaves its share to the threads that started.
  try {
    for (size_t i = 1; i < threads; ++i) pool.emplace_back(worker);
  } catch (const std::system_error&) {
  }
  worker();
  for (auto& t : pool) t.join();
  try {
    CloseStandardOutput();  // where some file systems report a failed write
  } catch (const std::exception& e) {
    Say(e.what());
    return 1;
  }
  return allOk ? 0 : 1;
}
