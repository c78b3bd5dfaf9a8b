#include "editor/canvas.h"

#include <gtest/gtest.h>

namespace tessitype {
namespace {

TEST(Canvas, DrawEraseAndClear) {
  Canvas canvas;
  EXPECT_EQ(canvas.columns(), 100);
  EXPECT_EQ(canvas.rows(), 100);
  EXPECT_EQ(canvas.cell(0, 0), "");

  // The first click writes the start key's "#"; a click on the same cell writes it again.
  EXPECT_EQ(canvas.writeCell(5, 7, true, "#"), "#");
  EXPECT_EQ(canvas.cell(5, 7), "#");
  EXPECT_EQ(canvas.writeCell(5, 7, true, "x"), "x");
  EXPECT_EQ(canvas.cell(5, 7), "x");

  // Erasing writes a blank, not an empty cell; so does drawing with the blank key.
  EXPECT_EQ(canvas.writeCell(5, 7, false, "x"), " ");
  EXPECT_EQ(canvas.cell(5, 7), " ");
  canvas.writeCell(6, 7, true, " ");
  EXPECT_EQ(canvas.cell(6, 7), " ");

  canvas.writeCell(99, 99, true, "\xFF");
  EXPECT_EQ(canvas.cell(99, 99), "\xFF");
  canvas.clear();
  for (auto [c, r] : {std::pair{5, 7}, {6, 7}, {99, 99}}) EXPECT_EQ(canvas.cell(c, r), "");
  EXPECT_EQ(canvas.columns(), 100);
}

TEST(Canvas, SizesBelowOneShowAsOneCell) {
  Canvas canvas(0, -5);
  EXPECT_EQ(canvas.width(), 0);
  EXPECT_EQ(canvas.height(), -5);
  EXPECT_EQ(canvas.columns(), 1);
  EXPECT_EQ(canvas.rows(), 1);
  canvas.writeCell(0, 0, true, "#");
  EXPECT_EQ(canvas.cell(0, 0), "#");
  canvas.writeCell(1, 0, true, "#");  // outside: ignored
  EXPECT_EQ(canvas.cell(1, 0), "");
}

TEST(Canvas, TextBeyondTheEdgesComesBackWhenTheCanvasGrows) {
  Canvas canvas(4, 4);
  canvas.writeCell(3, 3, true, "z");
  canvas.writeCell(0, 0, true, "a");
  canvas.setWidth(2);
  canvas.setHeight(-1);
  EXPECT_EQ(canvas.cell(3, 3), "");
  EXPECT_EQ(canvas.cell(0, 0), "a");
  canvas.setWidth(4);
  canvas.setHeight(4);
  EXPECT_EQ(canvas.cell(3, 3), "z");

  // Clear drops hidden text too, so a later load never mixes with older content.
  canvas.setWidth(2);
  canvas.clear();
  canvas.setWidth(4);
  EXPECT_EQ(canvas.cell(3, 3), "");
}

TEST(Canvas, LoadKeepsLinesPastTheEdges) {
  Canvas canvas(2, 1);
  canvas.writeCell(0, 0, true, "#");
  canvas.load({"abc", "de"});
  EXPECT_EQ(canvas.cell(0, 0), "a");
  EXPECT_EQ(canvas.cell(1, 0), "b");
  EXPECT_EQ(canvas.cell(2, 0), "");
  canvas.setWidth(3);
  canvas.setHeight(2);
  EXPECT_EQ(canvas.cell(2, 0), "c");
  EXPECT_EQ(canvas.cell(1, 1), "e");
  EXPECT_EQ(canvas.cell(2, 1), "");
}

TEST(HoverCell, FindsTheCellUnderThePointer) {
  GridGeometry grid;  // 10 × 16 cells with a 1-pixel line: 11 and 17 pixels apart
  grid.columns = 3;
  grid.rows = 2;
  struct Case {
    int x, y, scrollX, scrollY;
    GridCell expected;
  };
  const Case cases[] = {
      {0, 0, 0, 0, {0, 0}},    {9, 15, 0, 0, {0, 0}},    {10, 16, 0, 0, {0, 0}},   // line
      {11, 17, 0, 0, {1, 1}},  {32, 33, 0, 0, {2, 1}},   {33, 0, 0, 0, {-1, -1}},  // right
      {0, 34, 0, 0, {-1, -1}}, {-1, 5, 0, 0, {-1, -1}},  {0, 0, 22, 17, {2, 1}},
      {10, 0, 22, 0, {2, 0}},  {11, 0, 22, 0, {-1, -1}},
  };
  for (const Case& c : cases) {
    grid.scrollX = c.scrollX;
    grid.scrollY = c.scrollY;
    EXPECT_EQ(HoverCell(grid, c.x, c.y), c.expected) << c.x << "," << c.y;
  }
}

TEST(HoverCell, CellSizesBelowOneCountAsOnePixel) {
  GridGeometry grid;
  grid.columns = 5;
  grid.rows = 5;
  grid.cellWidth = 0;
  grid.cellHeight = -3;
  EXPECT_EQ(HoverCell(grid, 3, 9), (GridCell{1, 4}));
  EXPECT_EQ(HoverCell(grid, 10, 0), (GridCell{-1, -1}));
  grid.gridLine = 0;
  EXPECT_EQ(HoverCell(grid, 3, 4), (GridCell{3, 4}));
}

}  // namespace
}  // namespace tessitype
