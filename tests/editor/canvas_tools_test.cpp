#include "editor/canvas_tools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tessitype {
namespace {

// Each row as its characters, '.' for an empty cell.
std::vector<std::string> Picture(const Canvas& canvas) {
  std::vector<std::string> rows;
  for (int r = 0; r < canvas.rows(); ++r) {
    std::string line;
    for (int c = 0; c < canvas.columns(); ++c) {
      const std::uint32_t ch = canvas.at(c, r).ch;
      line += ch == 0 ? '.' : static_cast<char>(ch);
    }
    rows.push_back(line);
  }
  return rows;
}

Canvas Drawn(const std::vector<std::string>& rows) {
  Canvas canvas(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int r = 0; r < canvas.rows(); ++r)
    for (int c = 0; c < canvas.columns(); ++c)
      if (rows[r][c] != '.')
        canvas.setCell(c, r,
                       CanvasCell{static_cast<std::uint32_t>(rows[r][c]), 0x102030, 0x405060});
  canvas.clearHistory();
  return canvas;
}

TEST(CanvasTools, CopyPasteMoveAndDeleteAreOneStepEachAndCutAtTheEdges) {
  Canvas canvas = Drawn({"ab..", "cd..", "...."});
  canvas.setCell(1, 1, CanvasCell{'d', 0xFF0000, 0x00FF00});
  canvas.clearHistory();
  const std::vector<std::string> start = Picture(canvas);

  const CellBlock block = CopyCells(canvas, RectBetween({1, 1}, {0, 0}));
  ASSERT_EQ(block.width, 2);
  ASSERT_EQ(block.height, 2);
  EXPECT_EQ(block.at(1, 1), (CanvasCell{'d', 0xFF0000, 0x00FF00}));

  // Pasted at the right edge: the column past it is cut off.
  EXPECT_EQ(PasteCells(canvas, block, 3, 1), (CellRect{3, 1, 1, 2}));
  EXPECT_EQ(Picture(canvas), (std::vector<std::string>{"ab..", "cd.a", "...c"}));
  EXPECT_EQ(canvas.undoSteps(), 1u);
  ASSERT_TRUE(canvas.undo());
  EXPECT_EQ(Picture(canvas), start);

  // A move over its own cells: the cells it leaves are empty, the colours go along.
  EXPECT_EQ(MoveCells(canvas, {0, 0, 2, 2}, 1, 1), (CellRect{1, 1, 2, 2}));
  EXPECT_EQ(Picture(canvas), (std::vector<std::string>{"....", ".ab.", ".cd."}));
  EXPECT_EQ(canvas.at(2, 2), (CanvasCell{'d', 0xFF0000, 0x00FF00}));
  EXPECT_EQ(canvas.undoSteps(), 1u);
  ASSERT_TRUE(canvas.undo());
  EXPECT_EQ(Picture(canvas), start);
  EXPECT_EQ(canvas.at(1, 1), (CanvasCell{'d', 0xFF0000, 0x00FF00}));

  // A rectangle reaching past the canvas copies and deletes only its shown part.
  const CellBlock corner = CopyCells(canvas, {1, 1, 50, 50});
  EXPECT_EQ(corner.width, 3);
  EXPECT_EQ(corner.height, 2);
  DeleteCells(canvas, {-5, -5, 10, 10});
  EXPECT_EQ(Picture(canvas), (std::vector<std::string>{"....", "....", "...."}));
  ASSERT_TRUE(canvas.undo());
  EXPECT_EQ(Picture(canvas), start);
  EXPECT_FALSE(canvas.undo());
}

TEST(CanvasTools, AHugeSelectionDeletesCheaplyButIsTooLargeToCopyOrMove) {
  Canvas canvas(100000, 100000);
  canvas.setCell(99999, 99999, "x");
  canvas.setCell(5, 5, "y");
  const CellRect all{0, 0, 100000, 100000};
  try {
    CopyCells(canvas, all);
    FAIL() << "copied ten billion cells";
  } catch (const AreaTooLarge& e) {
    EXPECT_EQ(e.cells, 10000000000LL);
  }
  EXPECT_THROW(MoveCells(canvas, all, 1, 1), AreaTooLarge);
  EXPECT_EQ(canvas.cell(5, 5), "y");
  DeleteCells(canvas, all);
  EXPECT_EQ(canvas.cell(99999, 99999), "");
  EXPECT_EQ(canvas.cell(5, 5), "");
}

TEST(CanvasTools, LinesAreUnbrokenFromEndToEnd) {
  const std::pair<GridCell, GridCell> lines[] = {
      {{0, 0}, {0, 0}}, {{0, 0}, {7, 0}},  {{3, 9}, {3, 1}},   {{0, 0}, {5, 5}},
      {{9, 2}, {0, 5}}, {{2, 1}, {4, 12}}, {{-3, -3}, {2, 0}},
  };
  for (const auto& [a, b] : lines) {
    const std::vector<GridCell> cells = LineCells(a, b);
    SCOPED_TRACE(testing::Message() << a.col << "," << a.row << " to " << b.col << "," << b.row);
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.front(), a);
    EXPECT_EQ(cells.back(), b);
    // One cell for each step along the longer axis, each beside the one before.
    EXPECT_EQ(cells.size(),
              static_cast<size_t>(std::max(std::abs(b.col - a.col), std::abs(b.row - a.row)) + 1));
    for (size_t i = 1; i < cells.size(); ++i) {
      EXPECT_LE(std::abs(cells[i].col - cells[i - 1].col), 1);
      EXPECT_LE(std::abs(cells[i].row - cells[i - 1].row), 1);
    }
    // The same cells either way round.
    std::vector<GridCell> back = LineCells(b, a);
    EXPECT_EQ(back.size(), cells.size());
  }
}

TEST(CanvasTools, OutlinesHoldEachCellOnce) {
  const std::pair<CellRect, size_t> outlines[] = {
      {{2, 2, 1, 1}, 1}, {{0, 0, 5, 1}, 5}, {{0, 0, 1, 4}, 4},
      {{1, 1, 3, 3}, 8}, {{0, 0, 4, 2}, 8}, {{0, 0, 0, 3}, 0},
  };
  for (const auto& [rect, count] : outlines) {
    const std::vector<GridCell> cells = OutlineCells(rect);
    EXPECT_EQ(cells.size(), count);
    std::set<std::pair<int, int>> once;
    for (const GridCell& c : cells) {
      EXPECT_TRUE(once.insert({c.col, c.row}).second);
      EXPECT_TRUE(rect.contains(c.col, c.row));
      EXPECT_TRUE(c.col == rect.col || c.row == rect.row || c.col == rect.col + rect.width - 1 ||
                  c.row == rect.row + rect.height - 1);
    }
  }
  Canvas canvas(6, 4);
  DrawCells(canvas, OutlineCells({1, 1, 6, 3}), CanvasCell{'+', 0, 0xFFFFFF});
  EXPECT_EQ(Picture(canvas), (std::vector<std::string>{"......", ".+++++", ".+....", ".+++++"}));
  EXPECT_EQ(canvas.undoSteps(), 1u);
}

TEST(CanvasTools, FloodFillTakesTheJoinedCellsOfTheSameCharacterAndColours) {
  Canvas canvas = Drawn({"..#...", "..#.x.", "###...", "......"});
  // A cell of the same character in other colours is a border too.
  canvas.setCell(5, 3, CanvasCell{0, 0x000001, 0xFFFFFF});
  canvas.clearHistory();
  const CanvasCell paint{'~', 0x0000FF, 0xFFFF00};

  EXPECT_EQ(FloodFill(canvas, {0, 0}, paint), 4);
  EXPECT_EQ(Picture(canvas), (std::vector<std::string>{"~~#...", "~~#.x.", "###...", "......"}));
  EXPECT_EQ(FloodFill(canvas, {3, 0}, paint), 13);
  EXPECT_EQ(Picture(canvas), (std::vector<std::string>{"~~#~~~", "~~#~x~", "###~~~", "~~~~~."}));
  EXPECT_EQ(canvas.at(3, 3), paint);
  // Filling with what is there already changes nothing.
  EXPECT_EQ(FloodFill(canvas, {3, 0}, paint), 0);
  EXPECT_EQ(canvas.undoSteps(), 2u);
  ASSERT_TRUE(canvas.undo());
  EXPECT_EQ(Picture(canvas), (std::vector<std::string>{"~~#...", "~~#.x.", "###...", "......"}));

  // An area past the bound changes nothing.
  Canvas wide(2000, 2000);
  EXPECT_THROW(FloodFill(wide, {10, 10}, paint), AreaTooLarge);
  EXPECT_EQ(wide.cell(10, 10), "");
  EXPECT_EQ(wide.undoSteps(), 0u);
}

TEST(CanvasTools, CellBlocksCrossTheClipboardWholeAndAnythingElseIsRefused) {
  CellBlock block;
  block.width = 3;
  block.height = 2;
  block.cells = {{'a', 0x123456, 0xABCDEF},
                 {},
                 {kUnicodeChar | 0x2588, 0xFF0000, 0x0000FF},
                 {0xFF, 0, 0},
                 {' ', 1, 2},
                 {kUnicodeChar | 0x1FB00, 3, 4}};
  const std::string bytes = EncodeCellBlock(block);
  const std::optional<CellBlock> back = DecodeCellBlock(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  EXPECT_EQ(back->cells, block.cells);

  std::string oneCell = EncodeCellBlock(CellBlock{1, 1, {{'a', 0, 0}}});
  const auto withChar = [&](std::uint32_t ch) {
    std::string b = oneCell;
    for (int i = 0; i < 4; ++i) b[b.size() - 12 + i] = static_cast<char>((ch >> (8 * i)) & 0xFF);
    return b;
  };
  const std::string refused[] = {
      "",
      "plain text",
      bytes.substr(0, bytes.size() - 1),
      bytes + "x",
      EncodeCellBlock(CellBlock{0, 0, {}}),
      // Sizes that promise more cells than the bytes hold.
      EncodeCellBlock(CellBlock{70000, 70000, {}}),
      withChar(0x100),
      withChar(kUnicodeChar | 0x41),
      withChar(kUnicodeChar | 0xD800),
      withChar(kUnicodeChar | 0x110000),
      EncodeCellBlock(CellBlock{1, 1, {{'a', 0x1000000, 0}}}),
  };
  for (const std::string& b : refused) EXPECT_FALSE(DecodeCellBlock(b)) << b.size();
}

}  // namespace
}  // namespace tessitype
