#include "editor/canvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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

TEST(Canvas, CellsAreBlackOnWhiteUntilGivenColours) {
  Canvas canvas(4, 2);
  EXPECT_EQ(canvas.at(1, 1), (CanvasCell{0, kCanvasInk, kCanvasPaper}));
  canvas.writeCell(1, 1, true, "#", 0x112233, 0x445566);
  EXPECT_EQ(canvas.at(1, 1), (CanvasCell{'#', 0x112233, 0x445566}));
  EXPECT_EQ(canvas.cell(1, 1), "#");
  canvas.writeCell(2, 1, false, "#", 0x112233, 0x445566);  // erasing paints the background
  EXPECT_EQ(canvas.at(2, 1), (CanvasCell{' ', 0x112233, 0x445566}));
  canvas.load({"ab"});
  EXPECT_EQ(canvas.at(1, 0), (CanvasCell{'b', kCanvasInk, kCanvasPaper}));
  EXPECT_EQ(canvas.at(1, 1), CanvasCell{});
}

TEST(Canvas, ACellHoldsACodePageByteOrAUnicodeCharacter) {
  struct Case {
    std::string text;
    std::uint32_t ch;
    std::string shown;
  } cases[] = {
      {"", 0, ""},
      {std::string(1, '\0'), 0, ""},
      {"A", 'A', "A"},
      {"\xFF", 0xFF, "\xFF"},
      {"ab", 'a', "a"},
      {"\xE2\x96\x80", kUnicodeChar | 0x2580, "\xE2\x96\x80"},  // upper half block
      {"\xC3\xA9", kUnicodeChar | 0xE9, "\xC3\xA9"},
      {"\xF0\x9F\xAC\x80", kUnicodeChar | 0x1FB00, "\xF0\x9F\xAC\x80"},  // a sextant
      {"\xE2\x96", 0xE2, "\xE2"},                                        // cut short: a byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CellChar(c.text), c.ch) << c.text;
    EXPECT_EQ(CellText(c.ch), c.shown) << c.text;
    Canvas canvas(2, 1);
    canvas.setCell(0, 0, c.text);
    EXPECT_EQ(canvas.cell(0, 0), c.shown);
  }
}

// Every cell of a canvas grown to 12 × 12, with its colours, and its entered size.
std::string Dump(const Canvas& canvas) {
  Canvas grown = canvas;
  grown.setWidth(12);
  grown.setHeight(12);
  std::string text = std::to_string(canvas.width()) + "x" + std::to_string(canvas.height());
  for (int row = 0; row < 12; ++row)
    for (int col = 0; col < 12; ++col) {
      const CanvasCell cell = grown.at(col, row);
      text += "|" + CellText(cell.ch) + std::to_string(cell.fg) + "/" + std::to_string(cell.bg);
    }
  return text;
}

TEST(CanvasHistory, EveryStepUndoesAndRedoesToItsExactCells) {
  Canvas canvas(6, 5);
  std::vector<std::string> states{Dump(canvas)};
  const std::vector<std::function<void(Canvas&)>> steps = {
      [](Canvas& c) {  // a drag
        c.beginStep();
        for (int col = 0; col < 4; ++col) c.writeCell(col, 1, true, "#", 0xFF0000, 0x00FF00);
        c.writeCell(3, 2, true, "#", 0xFF0000, 0x00FF00);
        c.writeCell(0, 1, true, "x");  // a cell the drag passes twice
        c.endStep();
      },
      [](Canvas& c) { c.writeCell(2, 1, false, "#", 0x0000FF, 0x123456); },
      [](Canvas& c) { c.setWidth(2); },
      [](Canvas& c) { c.setHeight(-3); },
      [](Canvas& c) {
        c.setWidth(8);
        c.setHeight(8);
      },
      [](Canvas& c) {
        c.load({"load", "ed"});
      },
      [](Canvas& c) {  // a load with its resize, as one step
        c.beginStep();
        c.writeCell(0, 0, true, "q");
        c.setWidth(3);
        c.loadCells({{{kUnicodeChar | 0x2580, 0x010203, 0x040506}, {'z', 7, 8}}});
        c.writeCell(2, 0, true, "k", 9, 10);
        c.endStep();
      },
      [](Canvas& c) { c.clear(); },
      [](Canvas& c) {
        c.setCell(1, 1, CanvasCell{'m', 1, 2});
      },
  };
  for (const auto& step : steps) {
    step(canvas);
    states.push_back(Dump(canvas));
  }
  // The steps are one each; undoing one moves back exactly one.
  EXPECT_EQ(canvas.undoSteps(), steps.size() + 1);  // the fifth's two resizes are two steps
  for (size_t i = states.size() - 1; i > 0; --i) {
    if (i == 5) {
      ASSERT_TRUE(canvas.undo());  // step 5's second resize
      EXPECT_EQ(canvas.height(), -3);
    }
    ASSERT_TRUE(canvas.undo()) << i;
    EXPECT_EQ(Dump(canvas), states[i - 1]) << "undo to " << i - 1;
  }
  EXPECT_FALSE(canvas.undo());
  for (size_t i = 1; i < states.size(); ++i) {
    ASSERT_TRUE(canvas.redo()) << i;
    if (i == 5) {
      ASSERT_TRUE(canvas.redo());
    }
    EXPECT_EQ(Dump(canvas), states[i]) << "redo to " << i;
  }
  EXPECT_FALSE(canvas.redo());

  // A new change forgets what could be redone.
  canvas.undo();
  canvas.undo();
  EXPECT_TRUE(canvas.canRedo());
  canvas.writeCell(0, 0, true, "n");
  EXPECT_FALSE(canvas.canRedo());
  canvas.undo();
  EXPECT_EQ(Dump(canvas), states[states.size() - 3]);
}

TEST(CanvasHistory, AStepThatChangesNothingIsNone) {
  Canvas canvas(3, 3);
  canvas.writeCell(1, 1, true, "#");
  const std::uint64_t revision = canvas.revision();
  canvas.writeCell(1, 1, true, "#");
  canvas.setWidth(3);
  canvas.beginStep();
  canvas.writeCell(0, 0, true, "a");
  canvas.writeCell(0, 0, false, "a");
  canvas.setCell(0, 0, "");
  canvas.endStep();
  canvas.load({"", std::string("\0#", 2)});  // the same cells, written afresh
  canvas.blankEmptyCells();                  // a save's blanks are no step either
  EXPECT_EQ(canvas.undoSteps(), 1u);
  EXPECT_EQ(canvas.revision(), revision);
  canvas.undo();
  EXPECT_NE(canvas.revision(), revision);
  canvas.redo();
  EXPECT_EQ(canvas.revision(), revision);  // back to the saved state
}

TEST(CanvasHistory, TheMemoryBoundDropsTheOldestSteps) {
  EXPECT_EQ(Canvas().historyLimit(), kMaxHistoryBytes);
  EXPECT_EQ(kMaxHistoryBytes, 64u << 20);
  Canvas canvas(100, 100);
  canvas.setHistoryLimit(500000);
  std::vector<std::string> lines(100, std::string(100, '.'));
  std::vector<std::string> states;
  for (int i = 0; i < 40; ++i) {
    lines[0][0] = static_cast<char>('A' + i);
    canvas.load(lines);  // each load keeps the 100 × 100 cells before it
    states.push_back(canvas.cell(0, 0));
    EXPECT_LE(canvas.historyBytes(), canvas.historyLimit());
  }
  const size_t kept = canvas.undoSteps();
  EXPECT_GT(kept, 0u);
  EXPECT_LT(kept, 40u);
  for (size_t i = 0; i < kept; ++i) ASSERT_TRUE(canvas.undo());
  EXPECT_FALSE(canvas.undo());
  EXPECT_EQ(canvas.cell(0, 0), states[39 - kept]);  // the oldest state still kept, exactly

  // A step larger than the bound on its own is not kept, nor anything before it.
  while (canvas.redo()) {
  }
  canvas.setHistoryLimit(1000);
  EXPECT_EQ(canvas.undoSteps(), 0u);
  canvas.writeCell(5, 5, true, "#");
  EXPECT_EQ(canvas.undoSteps(), 1u);
  canvas.clear();
  EXPECT_EQ(canvas.undoSteps(), 0u);
  EXPECT_EQ(canvas.historyBytes(), 0u);
  EXPECT_EQ(canvas.cell(5, 5), "");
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
