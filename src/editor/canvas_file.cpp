#include "editor/canvas_file.h"

#include "base/error.h"
#include "base/safe_file.h"

namespace tessitype {

std::vector<std::string> SplitCanvasFileLines(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\0'));
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(bytes.substr(start));
      break;
    }
    lines.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
    if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return lines;
}

std::string CanvasFileBytes(Canvas& canvas) {
  const long long cols = canvas.columns(), rows = canvas.rows();
  const long long size = rows * (cols + 2);
  if (size > kMaxCanvasFileBytes)
    throw Error(ErrorKind::kCanvasTooLarge,
                {std::to_string(cols), std::to_string(rows), std::to_string(size),
                 std::to_string(kMaxCanvasFileBytes)});
  std::string bytes;
  bytes.reserve(static_cast<size_t>(size));
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      std::string text = canvas.cell(col, row);
      if (text.empty()) {
        text = " ";
        canvas.setCell(col, row, text);
      }
      bytes += text;
    }
    bytes += "\r\n";
  }
  return bytes;
}

void SaveCanvasFile(Canvas& canvas, const std::string& path) {
  std::string bytes;
  try {
    bytes = CanvasFileBytes(canvas);
  } catch (const Error& e) {
    throw Error::AboutFile(ErrorKind::kWriteFile, path,
                           e.kind() == ErrorKind::kCanvasTooLarge
                               ? ErrorCause(ErrorReason::kCanvasTooLarge, e.fields())
                               : ErrorCause(e.what()));
  }
  WriteFileSafely(path, bytes);
}

void LoadCanvasFile(Canvas& canvas, const std::string& path) {
  canvas.load(SplitCanvasFileLines(ReadWholeFile(path, kMaxCanvasFileBytes)));
}

}  // namespace tessitype
