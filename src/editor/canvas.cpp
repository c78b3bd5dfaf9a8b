#include "editor/canvas.h"

#include <algorithm>
#include <utility>

#include "base/code_page.h"

namespace tessitype {

std::string CellText(std::uint32_t ch) {
  if (ch == 0) return {};
  std::string text;
  if (ch & kUnicodeChar)
    AppendUtf8(text, static_cast<char32_t>(ch & ~kUnicodeChar));
  else
    text.push_back(static_cast<char>(ch));
  return text;
}

std::uint32_t CellChar(const std::string& text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (length > 1 && text.size() == length && IsValidUtf8(text)) {
    std::uint32_t cp = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    return kUnicodeChar | cp;
  }
  return lead;
}

Canvas::Canvas(int width, int height) : width_(width), height_(height) {}

CanvasCell Canvas::at(int col, int row) const {
  if (col < 0 || row < 0 || col >= columns() || row >= rows()) return {};
  const auto r = static_cast<size_t>(row), c = static_cast<size_t>(col);
  if (r >= cells_.size() || c >= cells_[r].size()) return {};
  return cells_[r][c];
}

std::string Canvas::cell(int col, int row) const {
  return CellText(at(col, row).ch);
}

CanvasCell& Canvas::Ref(int col, int row) {
  const auto r = static_cast<size_t>(row), c = static_cast<size_t>(col);
  if (r >= cells_.size()) cells_.resize(r + 1);
  if (c >= cells_[r].size()) cells_[r].resize(c + 1);
  return cells_[r][c];
}

void Canvas::Put(int col, int row, const CanvasCell& cell) {
  const auto r = static_cast<size_t>(row), c = static_cast<size_t>(col);
  // An empty cell past a row's end is already there.
  if (cell == CanvasCell{} && (r >= cells_.size() || c >= cells_[r].size())) return;
  Ref(col, row) = cell;
}

void Canvas::setCell(int col, int row, const std::string& text) {
  CanvasCell cell;
  cell.ch = CellChar(text);
  setCell(col, row, cell);
}

void Canvas::setCell(int col, int row, const CanvasCell& cell) {
  if (col < 0 || row < 0 || col >= columns() || row >= rows()) return;
  if (at(col, row) == cell) return;
  const bool own = OpenOwn();
  Touch(col, row);
  Put(col, row, cell);
  if (own) endStep();
}

std::string Canvas::writeCell(int col, int row, bool drawMode, const std::string& drawChar,
                              CellColor fg, CellColor bg) {
  std::string text = drawMode ? drawChar : std::string(" ");
  CanvasCell cell{CellChar(text), fg, bg};
  if (cell.ch == 0) cell = CanvasCell{};
  setCell(col, row, cell);
  return text;
}

void Canvas::setWidth(int width) {
  if (width == width_) return;
  const bool own = OpenOwn();
  width_ = width;
  if (own) endStep();
}

void Canvas::setHeight(int height) {
  if (height == height_) return;
  const bool own = OpenOwn();
  height_ = height;
  if (own) endStep();
}

void Canvas::clear() {
  ReplaceAll({});
}

void Canvas::clearRect(int col, int row, int width, int height) {
  const long long left = std::max(col, 0), top = std::max(row, 0);
  const long long right = std::min<long long>(static_cast<long long>(col) + width, columns());
  const long long bottom = std::min<long long>(static_cast<long long>(row) + height, rows());
  if (left >= right || top >= bottom) return;
  const bool own = OpenOwn();
  for (long long r = top; r < bottom && r < static_cast<long long>(cells_.size()); ++r) {
    const long long end = std::min<long long>(right, static_cast<long long>(cells_[r].size()));
    for (long long c = left; c < end; ++c) {
      if (cells_[r][c] == CanvasCell{}) continue;
      Touch(static_cast<int>(c), static_cast<int>(r));
      cells_[r][c] = CanvasCell{};
    }
  }
  if (own) endStep();
}

void Canvas::load(const std::vector<std::string>& lines) {
  Rows rows(lines.size());
  for (size_t r = 0; r < lines.size(); ++r) {
    rows[r].resize(lines[r].size());
    for (size_t c = 0; c < lines[r].size(); ++c)
      rows[r][c].ch = static_cast<unsigned char>(lines[r][c]);  // NUL: an empty cell
  }
  ReplaceAll(std::move(rows));
}

void Canvas::loadCells(std::vector<std::vector<CanvasCell>> rows) {
  ReplaceAll(std::move(rows));
}

void Canvas::blankEmptyCells() {
  CanvasCell blank;
  blank.ch = ' ';
  for (int row = 0; row < rows(); ++row)
    for (int col = 0; col < columns(); ++col)
      if (at(col, row).empty()) Ref(col, row) = blank;
}

bool Canvas::OpenOwn() {
  if (open_) return false;
  beginStep();
  return true;
}

void Canvas::Touch(int col, int row) {
  if (!open_ || step_.whole) return;
  const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32) |
                            static_cast<std::uint32_t>(col);
  if (touched_.insert(key).second) step_.patches.push_back({col, row, at(col, row)});
}

void Canvas::ReplaceAll(Rows rows) {
  const bool own = OpenOwn();
  if (!step_.whole) {
    // The cells as the step found them, without copying the canvas: its own changes go back.
    for (const Patch& p : step_.patches) Ref(p.col, p.row) = p.other;
    step_.rows = std::move(cells_);
    step_.whole = true;
    step_.patches.clear();
    touched_.clear();
  }
  cells_ = std::move(rows);
  if (own) endStep();
}

void Canvas::beginStep() {
  if (open_) endStep();
  step_ = Step{};
  step_.width = width_;
  step_.height = height_;
  touched_.clear();
  open_ = true;
}

namespace {

// Equal cells, whatever trailing empty cells either side keeps.
bool SameCells(const std::vector<std::vector<CanvasCell>>& a,
               const std::vector<std::vector<CanvasCell>>& b) {
  const size_t rows = std::max(a.size(), b.size());
  static const std::vector<CanvasCell> none;
  for (size_t r = 0; r < rows; ++r) {
    const std::vector<CanvasCell>& x = r < a.size() ? a[r] : none;
    const std::vector<CanvasCell>& y = r < b.size() ? b[r] : none;
    const size_t cols = std::max(x.size(), y.size());
    for (size_t c = 0; c < cols; ++c)
      if ((c < x.size() ? x[c] : CanvasCell{}) != (c < y.size() ? y[c] : CanvasCell{}))
        return false;
  }
  return true;
}

}  // namespace

void Canvas::endStep() {
  if (!open_) return;
  open_ = false;
  touched_.clear();
  Step step = std::move(step_);
  step_ = Step{};
  bool changed = step.width != width_ || step.height != height_;
  if (step.whole) {
    changed = changed || !SameCells(step.rows, cells_);
  } else {
    std::vector<Patch> kept;
    for (const Patch& p : step.patches) {
      const auto r = static_cast<size_t>(p.row), c = static_cast<size_t>(p.col);
      const CanvasCell now =
          r < cells_.size() && c < cells_[r].size() ? cells_[r][c] : CanvasCell{};
      if (now != p.other) kept.push_back(p);
    }
    step.patches = std::move(kept);
    changed = changed || !step.patches.empty();
  }
  if (!changed) return;
  step.revisionBefore = revision_;
  revision_ = ++lastRevision_;
  step.revisionAfter = revision_;
  for (const Step& s : redo_) historyBytes_ -= s.bytes;
  redo_.clear();
  step.bytes = BytesOf(step);
  historyBytes_ += step.bytes;
  undo_.push_back(std::move(step));
  Trim();
}

void Canvas::Swap(Step& step) {
  std::swap(width_, step.width);
  std::swap(height_, step.height);
  if (step.whole) {
    std::swap(cells_, step.rows);
  } else {
    for (Patch& p : step.patches) std::swap(Ref(p.col, p.row), p.other);
  }
}

bool Canvas::undo() {
  endStep();
  if (undo_.empty()) return false;
  Step step = std::move(undo_.back());
  undo_.pop_back();
  historyBytes_ -= step.bytes;
  Swap(step);
  revision_ = step.revisionBefore;
  step.bytes = BytesOf(step);
  historyBytes_ += step.bytes;
  redo_.push_back(std::move(step));
  Trim();
  return true;
}

bool Canvas::redo() {
  endStep();
  if (redo_.empty()) return false;
  Step step = std::move(redo_.back());
  redo_.pop_back();
  historyBytes_ -= step.bytes;
  Swap(step);
  revision_ = step.revisionAfter;
  step.bytes = BytesOf(step);
  historyBytes_ += step.bytes;
  undo_.push_back(std::move(step));
  Trim();
  return true;
}

void Canvas::clearHistory() {
  open_ = false;
  step_ = Step{};
  touched_.clear();
  undo_.clear();
  redo_.clear();
  historyBytes_ = 0;
}

void Canvas::setHistoryLimit(std::size_t bytes) {
  historyLimit_ = bytes;
  Trim();
}

std::size_t Canvas::BytesOf(const Step& step) {
  std::size_t bytes = sizeof(Step) + step.patches.capacity() * sizeof(Patch) +
                      step.rows.capacity() * sizeof(std::vector<CanvasCell>);
  for (const std::vector<CanvasCell>& row : step.rows) bytes += row.capacity() * sizeof(CanvasCell);
  return bytes;
}

void Canvas::Trim() {
  // Undoing a step needs every later one undone first, so the oldest go first.
  while (historyBytes_ > historyLimit_ && !undo_.empty()) {
    historyBytes_ -= undo_.front().bytes;
    undo_.pop_front();
  }
  while (historyBytes_ > historyLimit_ && !redo_.empty()) {
    historyBytes_ -= redo_.front().bytes;
    redo_.pop_front();
  }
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
