#include "editor/canvas_file.h"

#include "base/code_page.h"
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

namespace {

void CheckFileSize(const Canvas& canvas) {
  const long long cols = canvas.columns(), rows = canvas.rows();
  const long long size = rows * (cols + 2);
  if (size > kMaxCanvasFileBytes)
    throw Error(ErrorKind::kCanvasTooLarge,
                {std::to_string(cols), std::to_string(rows), std::to_string(size),
                 std::to_string(kMaxCanvasFileBytes)});
}

}  // namespace

std::string CanvasText(const Canvas& canvas) {
  CheckFileSize(canvas);
  const int cols = canvas.columns(), rows = canvas.rows();
  std::string bytes;
  bytes.reserve(static_cast<size_t>(rows) * (static_cast<size_t>(cols) + 2));
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      const std::uint32_t ch = canvas.at(col, row).ch;
      if (ch == 0) {
        bytes += ' ';
      } else if (ch & kUnicodeChar) {
        // A character kept as Unicode is the code page's byte where it has one, else "?".
        const std::string byte = CodePage::System().fromUtf8(CellText(ch));
        bytes += byte.size() == 1 ? byte : std::string("?");
      } else {
        bytes += static_cast<char>(ch);
      }
    }
    bytes += "\r\n";
  }
  return bytes;
}

std::string CanvasFileBytes(Canvas& canvas) {
  CheckFileSize(canvas);
  canvas.blankEmptyCells();
  return CanvasText(canvas);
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
  canvas.load(SplitCanvasFileLines(ReadWholeFile(path, kMaxCanvasLoadBytes)));
}

}  // namespace tessitype
