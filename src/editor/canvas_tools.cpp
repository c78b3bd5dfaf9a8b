#include "editor/canvas_tools.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unordered_set>

namespace tessitype {

CellRect RectBetween(GridCell a, GridCell b) {
  const int left = std::min(a.col, b.col), top = std::min(a.row, b.row);
  return {left, top, std::max(a.col, b.col) - left + 1, std::max(a.row, b.row) - top + 1};
}

CellRect ShownPart(const Canvas& canvas, CellRect rect) {
  if (rect.empty()) return {};
  const long long left = std::max(rect.col, 0), top = std::max(rect.row, 0);
  const long long right =
      std::min<long long>(static_cast<long long>(rect.col) + rect.width, canvas.columns());
  const long long bottom =
      std::min<long long>(static_cast<long long>(rect.row) + rect.height, canvas.rows());
  if (left >= right || top >= bottom) return {};
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
          static_cast<int>(bottom - top)};
}

CellBlock CopyCells(const Canvas& canvas, CellRect rect) {
  const CellRect shown = ShownPart(canvas, rect);
  if (shown.cells() > kMaxToolCells) throw AreaTooLarge{shown.cells()};
  CellBlock block;
  block.width = shown.width;
  block.height = shown.height;
  block.cells.reserve(static_cast<size_t>(shown.cells()));
  for (int r = 0; r < shown.height; ++r)
    for (int c = 0; c < shown.width; ++c)
      block.cells.push_back(canvas.at(shown.col + c, shown.row + r));
  return block;
}

void DeleteCells(Canvas& canvas, CellRect rect) {
  const CellRect shown = ShownPart(canvas, rect);
  if (shown.empty()) return;
  canvas.clearRect(shown.col, shown.row, shown.width, shown.height);
}

namespace {

// The paste inside a step the caller opened.
CellRect PutBlock(Canvas& canvas, const CellBlock& block, int col, int row) {
  const CellRect covered = ShownPart(canvas, {col, row, block.width, block.height});
  for (int r = 0; r < covered.height; ++r)
    for (int c = 0; c < covered.width; ++c) {
      const int x = covered.col + c, y = covered.row + r;
      canvas.setCell(x, y, block.at(x - col, y - row));
    }
  return covered;
}

}  // namespace

CellRect PasteCells(Canvas& canvas, const CellBlock& block, int col, int row) {
  canvas.beginStep();
  const CellRect covered = PutBlock(canvas, block, col, row);
  canvas.endStep();
  return covered;
}

CellRect MoveCells(Canvas& canvas, CellRect rect, int col, int row) {
  const CellRect shown = ShownPart(canvas, rect);
  const CellBlock block = CopyCells(canvas, shown);
  if (block.cells.empty()) return {};
  // Where the rectangle was cut off at the edges, its cells keep their place inside it.
  const int toCol = col + (shown.col - rect.col), toRow = row + (shown.row - rect.row);
  canvas.beginStep();
  canvas.clearRect(shown.col, shown.row, shown.width, shown.height);
  const CellRect placed = PutBlock(canvas, block, toCol, toRow);
  canvas.endStep();
  return placed;
}

std::vector<GridCell> LineCells(GridCell a, GridCell b) {
  std::vector<GridCell> cells;
  const long long dx = std::llabs(static_cast<long long>(b.col) - a.col);
  const long long dy = -std::llabs(static_cast<long long>(b.row) - a.row);
  const int sx = a.col < b.col ? 1 : -1, sy = a.row < b.row ? 1 : -1;
  cells.reserve(static_cast<size_t>(std::max(dx, -dy) + 1));
  long long err = dx + dy;
  GridCell at = a;
  for (;;) {
    cells.push_back(at);
    if (at == b) break;
    const long long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      at.col += sx;
    }
    if (e2 <= dx) {
      err += dx;
      at.row += sy;
    }
  }
  return cells;
}

std::vector<GridCell> OutlineCells(CellRect rect) {
  std::vector<GridCell> cells;
  if (rect.empty()) return cells;
  const int right = rect.col + rect.width - 1, bottom = rect.row + rect.height - 1;
  for (int c = rect.col; c <= right; ++c) cells.push_back({c, rect.row});
  if (bottom != rect.row)
    for (int c = rect.col; c <= right; ++c) cells.push_back({c, bottom});
  for (int r = rect.row + 1; r < bottom; ++r) {
    cells.push_back({rect.col, r});
    if (right != rect.col) cells.push_back({right, r});
  }
  return cells;
}

void DrawCells(Canvas& canvas, const std::vector<GridCell>& cells, const CanvasCell& cell) {
  canvas.beginStep();
  for (const GridCell& at : cells) canvas.setCell(at.col, at.row, cell);
  canvas.endStep();
}

long long FloodFill(Canvas& canvas, GridCell start, const CanvasCell& cell) {
  if (start.col < 0 || start.row < 0 || start.col >= canvas.columns() || start.row >= canvas.rows())
    return 0;
  const CanvasCell from = canvas.at(start.col, start.row);
  if (from == cell) return 0;
  const auto key = [](int col, int row) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32) |
           static_cast<std::uint32_t>(col);
  };
  // The whole area is found before anything is written, so that one too large changes nothing.
  std::unordered_set<std::uint64_t> seen{key(start.col, start.row)};
  std::vector<GridCell> area, todo{start};
  while (!todo.empty()) {
    const GridCell at = todo.back();
    todo.pop_back();
    area.push_back(at);
    if (static_cast<long long>(area.size()) > kMaxToolCells) {
      // Counted on to the end only as far as the message needs: "more than" the bound.
      throw AreaTooLarge{static_cast<long long>(area.size() + todo.size())};
    }
    const GridCell next[] = {
        {at.col - 1, at.row}, {at.col + 1, at.row}, {at.col, at.row - 1}, {at.col, at.row + 1}};
    for (const GridCell& n : next) {
      if (n.col < 0 || n.row < 0 || n.col >= canvas.columns() || n.row >= canvas.rows()) continue;
      if (canvas.at(n.col, n.row) != from || !seen.insert(key(n.col, n.row)).second) continue;
      todo.push_back(n);
    }
  }
  DrawCells(canvas, area, cell);
  return static_cast<long long>(area.size());
}

namespace {

constexpr char kBlockMagic[] = "tessitype cells 1\n";
constexpr size_t kMagicLength = sizeof(kBlockMagic) - 1;
constexpr size_t kCellBytes = 12;

void PutWord(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint32_t Word(const std::string& in, size_t at) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i)
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return value;
}

}  // namespace

std::string EncodeCellBlock(const CellBlock& block) {
  std::string out(kBlockMagic, kMagicLength);
  PutWord(out, static_cast<std::uint32_t>(block.width));
  PutWord(out, static_cast<std::uint32_t>(block.height));
  for (const CanvasCell& cell : block.cells) {
    PutWord(out, cell.ch);
    PutWord(out, cell.fg);
    PutWord(out, cell.bg);
  }
  return out;
}

std::optional<CellBlock> DecodeCellBlock(const std::string& bytes) {
  if (bytes.size() < kMagicLength + 8 || bytes.compare(0, kMagicLength, kBlockMagic) != 0)
    return std::nullopt;
  const std::uint32_t width = Word(bytes, kMagicLength), height = Word(bytes, kMagicLength + 4);
  if (width < 1 || height < 1 || width > static_cast<std::uint32_t>(kMaxToolCells) ||
      height > static_cast<std::uint32_t>(kMaxToolCells))
    return std::nullopt;
  const unsigned long long cells = static_cast<unsigned long long>(width) * height;
  if (cells > static_cast<unsigned long long>(kMaxToolCells) ||
      bytes.size() - kMagicLength - 8 != cells * kCellBytes)
    return std::nullopt;
  CellBlock block;
  block.width = static_cast<int>(width);
  block.height = static_cast<int>(height);
  block.cells.reserve(static_cast<size_t>(cells));
  for (size_t at = kMagicLength + 8; at < bytes.size(); at += kCellBytes) {
    const CanvasCell cell{Word(bytes, at), Word(bytes, at + 4), Word(bytes, at + 8)};
    if (cell.fg > 0xFFFFFFu || cell.bg > 0xFFFFFFu) return std::nullopt;
    // A character is a code page byte or a Unicode code point marked as such.
    const std::uint32_t point = cell.ch & ~kUnicodeChar;
    if ((cell.ch & kUnicodeChar)
            ? (point < 0x80 || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            : cell.ch > 0xFF)
      return std::nullopt;
    block.cells.push_back(cell);
  }
  return block;
}

}  // namespace tessitype
