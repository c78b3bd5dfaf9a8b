#pragma once
// Work split into bands done at the same time: one on the calling thread, the others on
// threads of their own. The renderer paints the art picture's bands with it, the converter
// matches the mosaic's and the shapes' rows.

#include <functional>
#include <thread>

#include "base/export.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

// Starts a thread running `work`; throws std::system_error when it cannot, as std::thread does.
using ThreadStarter = std::thread (*)(std::function<void()> work);
std::thread StartThread(std::function<void()> work);

// Runs work(k) once for every band k in [0, bands): band 0 on the calling thread, each other
// band on a thread of its own from `start`, or on the calling thread, after band 0, when its
// thread cannot be started (`start` throws). Returns once every band has ended; when any band
// threw, every started thread is joined first and the first exception thrown is rethrown.
void RunBands(int bands, const std::function<void(int band)>& work,
              ThreadStarter start = StartThread);

}  // namespace tessitype
TESSITYPE_EXPORT_END
