#include "base/bands.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "render/art_renderer.h"

namespace tessitype {
namespace {

constexpr int kBands = 5;

TEST(RunBands, AFailingBandIsRethrownOnceEveryBandHasEnded) {
  // Each case: the bands that throw; the first of them to throw is the one rethrown.
  const std::vector<std::vector<int>> cases = {{0}, {1}, {4}, {2, 3}, {0, 1, 2, 3, 4}};
  for (const std::vector<int>& failing : cases) {
    std::atomic<int> ended{0};
    std::vector<int> painted(kBands, 0);
    const auto paint = [&](int band) {
      ++painted[static_cast<size_t>(band)];
      ++ended;
      for (int k : failing)
        if (k == band) throw std::runtime_error("band " + std::to_string(band));
    };
    try {
      RunBands(kBands, paint);
      ADD_FAILURE() << "nothing thrown with " << failing.size() << " failing";
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      bool known = false;
      for (int k : failing) known = known || what == "band " + std::to_string(k);
      EXPECT_TRUE(known) << what;
    }
    // Every band ran once and had ended when the exception came out.
    EXPECT_EQ(ended.load(), kBands);
    EXPECT_EQ(painted, std::vector<int>(kBands, 1));
  }
}

// A starter that refuses the threads of the bands in `refused` as the system does when it has
// no more threads to give.
std::vector<int> refused;
int started = 0;
std::thread RefusingStarter(std::function<void()> work) {
  const bool refuse = std::find(refused.begin(), refused.end(), ++started) != refused.end();
  if (refuse) throw std::system_error(EAGAIN, std::generic_category(), "no thread");
  return StartThread(std::move(work));
}

TEST(RunBands, ABandWhoseThreadCannotStartIsPaintedByTheCaller) {
  const std::thread::id caller = std::this_thread::get_id();
  // Which of the helper threads (1-based, in the order they are started) are refused.
  for (const std::vector<int>& cut : std::vector<std::vector<int>>{{1}, {2, 4}, {1, 2, 3, 4}}) {
    refused = cut;
    started = 0;
    std::vector<std::thread::id> by(kBands);
    std::vector<int> painted(kBands, 0);
    RunBands(
        kBands,
        [&](int band) {
          ++painted[static_cast<size_t>(band)];
          by[static_cast<size_t>(band)] = std::this_thread::get_id();
        },
        RefusingStarter);
    EXPECT_EQ(painted, std::vector<int>(kBands, 1));
    EXPECT_EQ(by[0], caller);
    for (int band = 1; band < kBands; ++band) {
      const bool wasRefused = std::find(cut.begin(), cut.end(), band) != cut.end();
      EXPECT_EQ(by[static_cast<size_t>(band)] == caller, wasRefused) << "band " << band;
    }
  }
  // A band that throws on the calling thread, in place of its refused helper, is rethrown.
  refused = {1, 2, 3, 4};
  started = 0;
  EXPECT_THROW(RunBands(
                   kBands,
                   [](int band) {
                     if (band == 3) throw std::runtime_error("band 3");
                   },
                   RefusingStarter),
               std::runtime_error);
}

TEST(RunBands, TheWholeArtIsPaintedWhenTheSystemGivesNoThreads) {
  RgbImage img(60, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) img.at(x, y) = Rgb{uint8_t(x * 4), uint8_t(y * 6), 90};
  ConvertOptions options;
  options.bgColor = 0x204060;
  const ArtLayout layout(ConvertImage(img, options).cells, FontSpec{}, options.bgColor, 0, 0);
  const RgbImage one = layout.PaintWhole(1).picture;

  // In a child that may start no more processes or threads: as another user than root,
  // whom the limit does not bind.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    const rlimit none{0, 0};
    if (setrlimit(RLIMIT_NPROC, &none) != 0) _exit(3);
    try {
      std::thread probe([] {});
      probe.join();
      _exit(4);  // the limit did not bind: nothing is shown here
    } catch (const std::system_error&) {
    }
    try {
      _exit(layout.PaintWhole(4).picture == one ? 0 : 1);
    } catch (...) {
      _exit(2);
    }
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "the child cannot take on another user's limits";
  if (WEXITSTATUS(status) == 4)
    GTEST_SKIP() << "this system lets the child start threads past RLIMIT_NPROC 0";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: another picture, 2: an exception";
}

}  // namespace
}  // namespace tessitype
