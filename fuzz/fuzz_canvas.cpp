// The editor's text-file loader on any bytes, into a small canvas whose size (zero and
// negative sizes included) comes from the input.

#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "editor/canvas.h"
#include "editor/canvas_file.h"
#include "fuzz_support.h"

using tessitype::Canvas;

namespace {

std::string Expected(const std::vector<std::string>& lines, int col, int row) {
  if (row >= static_cast<int>(lines.size()) || col >= static_cast<int>(lines[row].size())) return "";
  return std::string(1, lines[row][col]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = tessitype::SplitCanvasFileLines(bytes);
  size_t kept = 0;
  for (const std::string& line : lines) {
    FUZZ_CHECK(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
    kept += line.size();
  }
  FUZZ_CHECK(kept + lines.size() <= size + 1);

  Canvas canvas(size > 0 ? data[0] % 24 - 2 : 5, size > 1 ? data[1] % 16 - 2 : 3);
  try {
    tessitype::LoadCanvasFile(canvas, fuzz::WriteInput("canvas.txt", data, size));
  } catch (const tessitype::Error&) {
    for (int row = 0; row < canvas.rows(); ++row)
      for (int col = 0; col < canvas.columns(); ++col) FUZZ_CHECK(canvas.cell(col, row).empty());
    return 0;
  }

  // Text beyond the edges shows again when the canvas grows.
  for (int grow : {0, 1}) {
    if (grow) {
      canvas.setWidth(canvas.columns() + 7);
      canvas.setHeight(canvas.rows() + 3);
    }
    for (int row = 0; row < canvas.rows(); ++row)
      for (int col = 0; col < canvas.columns(); ++col)
        FUZZ_CHECK(canvas.cell(col, row) == Expected(lines, col, row));
  }

  const std::string saved = tessitype::CanvasFileBytes(canvas);
  FUZZ_CHECK(saved.size() == static_cast<size_t>(canvas.rows()) * (canvas.columns() + 2));
  canvas.clear();
  canvas.load(tessitype::SplitCanvasFileLines(saved));
  FUZZ_CHECK(tessitype::CanvasFileBytes(canvas) == saved);
  return 0;
}
