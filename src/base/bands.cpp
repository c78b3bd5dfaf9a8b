#include "base/bands.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <vector>

namespace tessitype {

std::thread StartThread(std::function<void()> work) {
  return std::thread(std::move(work));
}

void RunBands(int bands, const std::function<void(int band)>& work, ThreadStarter start) {
  if (bands < 1) return;
  std::mutex mutex;
  std::exception_ptr first;
  // An exception must not leave a helper's function, which would end the program.
  const auto run = [&](int band) {
    try {
      work(band);
    } catch (...) {
      const std::lock_guard<std::mutex> lock(mutex);
      if (!first) first = std::current_exception();
    }
  };
  // Room for every band first: once a thread runs, nothing may throw before it is joined.
  std::vector<std::thread> helpers;
  std::vector<int> leftHere;  // bands whose thread could not be started
  helpers.reserve(static_cast<size_t>(std::max(bands - 1, 0)));
  leftHere.reserve(helpers.capacity());
  for (int k = 1; k < bands; ++k) {
    try {
      helpers.push_back(start([&run, k] { run(k); }));
    } catch (...) {
      leftHere.push_back(k);
    }
  }
  run(0);
  for (const int k : leftHere) run(k);
  for (std::thread& t : helpers) t.join();
  if (first) std::rethrow_exception(first);
}

}  // namespace tessitype
