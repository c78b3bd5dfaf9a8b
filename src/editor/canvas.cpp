#include "editor/canvas.h"

namespace tessitype {

Canvas::Canvas(int width, int height) : width_(width), height_(height) {}

std::string Canvas::cell(int col, int row) const {
  if (col < 0 || row < 0 || col >= columns() || row >= rows()) return {};
  if (static_cast<size_t>(row) >= cells_.size()) return {};
  const std::string& line = cells_[static_cast<size_t>(row)];
  if (static_cast<size_t>(col) >= line.size() || line[static_cast<size_t>(col)] == kEmpty)
    return {};
  return std::string(1, line[static_cast<size_t>(col)]);
}

void Canvas::setCell(int col, int row, const std::string& text) {
  if (col < 0 || row < 0 || col >= columns() || row >= rows()) return;
  const char byte = text.empty() ? kEmpty : text[0];
  const auto r = static_cast<size_t>(row), c = static_cast<size_t>(col);
  if (byte == kEmpty && (r >= cells_.size() || c >= cells_[r].size())) return;
  if (r >= cells_.size()) cells_.resize(r + 1);
  if (c >= cells_[r].size()) cells_[r].resize(c + 1, kEmpty);
  cells_[r][c] = byte;
}

std::string Canvas::writeCell(int col, int row, bool drawMode, const std::string& drawChar) {
  std::string text = drawMode ? drawChar : std::string(" ");
  setCell(col, row, text);
  return text;
}

void Canvas::clear() {
  cells_.clear();
}

void Canvas::load(const std::vector<std::string>& lines) {
  cells_ = lines;  // NUL bytes already read as empty cells
}

GridCell HoverCell(const GridGeometry& grid, int x, int y) {
  const long long gridLine = grid.gridLine > 0 ? grid.gridLine : 0;
  const long long pitchX = ShownCellSize(grid.cellWidth) + gridLine;
  const long long pitchY = ShownCellSize(grid.cellHeight) + gridLine;
  const long long cx = static_cast<long long>(x) + grid.scrollX;
  const long long cy = static_cast<long long>(y) + grid.scrollY;
  if (cx < 0 || cy < 0) return {};
  const long long col = cx / pitchX, row = cy / pitchY;
  if (col >= grid.columns || row >= grid.rows) return {};
  return {static_cast<int>(col), static_cast<int>(row)};
}

}  // namespace tessitype
