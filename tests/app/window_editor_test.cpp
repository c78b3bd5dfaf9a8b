// The Editor page on the real widgets: drawing by click, drag and cursor keys, the keyboard and
// the tools, the size fields, the pointer position, and loading and saving the canvas.

#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QWheelEvent>
#include <QToolButton>
#include <climits>
#include <fstream>

#include "app/canvas_model.h"
#include "app/controls.h"
#include "app/translators.h"
#include "base/code_page.h"
#include "convert/converter.h"
#include "editor/canvas.h"
#include "editor/canvas_tools.h"
#include "editor/keyboard.h"
#include "window_test_support.h"

namespace tessitype {
namespace {

// Each test starts the main window active on the Editor tab, with a fresh folder named "saves" for
// the files it writes; the helpers address cells as column, then row.
class WindowEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    // StartActive reports failure as false, and the ASSERT in SetUp stops the test before its body
    // drives a window that never came up.
    ASSERT_TRUE(h.StartActive());
    Find<QTabWidget>(f(), "PageControl2")->setCurrentWidget(Find<QWidget>(f(), "TabSheetEditor"));
    // Lets the tab switch take effect, so the grid is laid out before any helper reads cell
    // rectangles from it.
    QCoreApplication::processEvents();
    saves = h.MakeFolder("saves");
  }
  TForm1& f() { return h.form(); }
  // Mouse events go to the viewport, where a Qt item view receives them, and not to the grid
  // widget itself.
  QWidget* viewport() { return Find<CanvasGrid>(f(), "StringGrid1")->viewport(); }

  // Qt model indexes take the row first, so column and row are swapped here; the point is in
  // viewport coordinates.
  QPoint CellCenter(int col, int row) {
    return Find<CanvasGrid>(f(), "StringGrid1")
        ->visualRect(GridModel(f())->index(row, col))
        .center();
  }
  // `button` is the button that changed and `held` the buttons down after the event: a press
  // passes the same button twice, a release passes NoButton as held, and a drag move passes
  // NoButton with the left button held.
  void Mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held,
             Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QMouseEvent event(type, QPointF(pos), QPointF(viewport()->mapToGlobal(pos)), button, held,
                      keys);
    QApplication::sendEvent(viewport(), &event);
  }
  void Click(int col, int row, Qt::MouseButton button = Qt::LeftButton) {
    Mouse(QEvent::MouseButtonPress, CellCenter(col, row), button, button);
    Mouse(QEvent::MouseButtonRelease, CellCenter(col, row), button, Qt::NoButton);
  }
  void Hover(QPoint pos) { Mouse(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton); }
  // Reads the canvas, not the grid's display, so an empty cell ("") and a blank (" ") stay apart.
  std::string Cell(int col, int row) { return f().Editor().CanvasInUse().cell(col, row); }
  // The shown text of a row's first `n` cells, "_" for an empty cell.
  std::string Row(int row, int n) {
    std::string text;
    for (int col = 0; col < n; ++col) {
      const std::string cell = Cell(col, row);
      text += cell.empty() ? "_" : cell;
    }
    return text;
  }
  // Width and height are set one after the other, so a resize is two changes, which the undo test
  // undoes one at a time.
  void SetSize(int columns, int rows) {
    Find<QSpinBox>(f(), "CSpinEditCanvasWidth")->setValue(columns);
    Find<QSpinBox>(f(), "CSpinEditCanvasHeight")->setValue(rows);
  }
  void WriteFile(const std::string& path, const std::string& bytes) {
    // Binary mode, so line ends and NUL bytes in the test data reach the file unchanged.
    std::ofstream(path, std::ios::binary) << bytes;
  }

  WindowHarness h;
  std::string saves;
};

TEST_F(WindowEditor, ClicksWriteTheChosenCharacterAlsoOnTheCurrentCell) {
  ASSERT_TRUE(Find<CanvasGrid>(f(), "StringGrid1")->hasFocus());
  EXPECT_TRUE(Cell(0, 0).empty());  // the focus made no stroke
  // The first click writes "#", the character drawn before any key is chosen.
  Click(2, 1);
  EXPECT_EQ(Cell(2, 1), "#");    // the first click after start-up
  // Key i types byte i + 32: key 33 gives 65, "A"; key 0 the blank; key 6 gives 38, "&"; key 34
  // gives 66, "B".
  KeyButtons(f())[33]->click();  // "A"
  EXPECT_EQ(f().Editor().DrawChar(), "A");
  EXPECT_TRUE(KeyButtons(f())[33]->isChecked());
  EXPECT_FALSE(KeyButtons(f())[3]->isChecked());
  // Clicking the current cell writes too, so drawing never needs a change of cell.
  Click(2, 1);  // already current
  EXPECT_EQ(Cell(2, 1), "A");
  // The keys act as a group with one checked key, and clicking the checked one leaves it checked.
  KeyButtons(f())[33]->click();  // the key that is down stays down
  EXPECT_TRUE(KeyButtons(f())[33]->isChecked());

  Find<QToolButton>(f(), "SpeedButtonErase")->click();
  EXPECT_FALSE(f().Editor().DrawMode());
  // Erasing writes a blank character, unlike the empty string an untouched cell holds.
  Click(2, 1);
  EXPECT_EQ(Cell(2, 1), " ");  // a blank, not an empty cell
  Find<QToolButton>(f(), "SpeedButtonDraw")->click();
  EXPECT_TRUE(f().Editor().DrawMode());
  KeyButtons(f())[0]->click();  // the blank key
  Click(3, 1);
  EXPECT_EQ(Cell(3, 1), " ");

  KeyButtons(f())[6]->click();  // "&", shown as itself
  EXPECT_EQ(f().Editor().DrawChar(), "&");
  // In a Qt button text a single '&' marks a mnemonic, so the key shows "&&" to display one
  // ampersand.
  EXPECT_EQ(KeyButtons(f())[6]->text(), "&&");
  Click(4, 4, Qt::RightButton);  // only the left button selects
  EXPECT_TRUE(Cell(4, 4).empty());
  // The model's index(1, 2) is row 1, column 2: the cell (2, 1) erased above, whose display text
  // is the blank.
  EXPECT_EQ(GridModel(f())->data(GridModel(f())->index(1, 2), Qt::DisplayRole).toString(), " ");
}

TEST_F(WindowEditor, CtrlZUndoesAWholeDragAndCtrlShiftZOrCtrlYRedoesIt) {
  auto* grid = Find<CanvasGrid>(f(), "StringGrid1");
  // This click on (5, 5) is a step of its own, undone by the second Ctrl+Z below.
  Click(5, 5);
  Mouse(QEvent::MouseButtonPress, CellCenter(0, 0), Qt::LeftButton, Qt::LeftButton);
  for (QPoint p : {CellCenter(1, 0), CellCenter(2, 0), CellCenter(2, 1)})
    Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, CellCenter(2, 1), Qt::LeftButton, Qt::NoButton);
  // The drag entered (0, 0), (1, 0), (2, 0) and (2, 1): row 0 reads "###_" and row 1 "__#_".
  ASSERT_EQ(Row(0, 4) + Row(1, 4), "###___#_");
  EXPECT_TRUE(f().Editor().Modified());

  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);  // the whole drag, at once
  EXPECT_EQ(Row(0, 4) + Row(1, 4), "________");
  EXPECT_EQ(Cell(5, 5), "#");
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(Cell(5, 5).empty());
  // Back at the state after start-up, the canvas no longer counts as modified.
  EXPECT_FALSE(f().Editor().Modified());
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);  // nothing more to undo
  // Redo replays the oldest undone step, the click on (5, 5).
  QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Cell(5, 5), "#");
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Row(0, 4) + Row(1, 4), "###___#_");

  // A resize and a clear are steps too; undone, the size fields show the size again.
  SetSize(2, 2);
  // SetSize made two steps, width then height, and Clear makes a third; three undos below get back
  // to 100 columns.
  Find<QPushButton>(f(), "ButtonEditorClear")->click();
  EXPECT_TRUE(Cell(0, 0).empty());
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Cell(0, 0), "#");
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);  // the height
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);  // the width
  EXPECT_EQ(f().Editor().CanvasWidth(), 100);
  EXPECT_EQ(Find<QSpinBox>(f(), "CSpinEditCanvasWidth")->value(), 100);
  EXPECT_EQ(GridModel(f())->columnCount(), 100);
  // The resize to 2 × 2 dropped nothing: cells outside it come back unchanged with the old size.
  EXPECT_EQ(Row(1, 4), "__#_");

  // A field with the focus keeps Ctrl+Z for its own text.
  auto* width = Find<QSpinBox>(f(), "CSpinEditCanvasWidth");
  width->setFocus();
  // With the spin box focused, the shortcut goes to its text, and the drag on row 0 stays.
  QTest::keyClick(width, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Row(0, 4), "###_");
}

TEST_F(WindowEditor, TheSwatchesColourWhatIsDrawnAndCtrlClickTakesACellsColours) {
  EXPECT_EQ(f().Editor().Foreground(), kCanvasInk);
  EXPECT_EQ(f().Editor().Background(), kCanvasPaper);
  h.dialogs.colorAnswers.push_back(QColor(200, 10, 20));
  QTest::mouseClick(Find<ColorSwatch>(f(), "EditorColorFG"), Qt::LeftButton);
  h.dialogs.colorAnswers.push_back(QColor(10, 30, 160));
  QTest::mouseClick(Find<ColorSwatch>(f(), "EditorColorBG"), Qt::LeftButton);
  ASSERT_EQ(h.dialogs.colorRequests.size(), 2u);
  // The colour dialog opens on the current colours, black ink and white paper.
  EXPECT_EQ(h.dialogs.colorRequests[0], QColor(Qt::black));
  EXPECT_EQ(h.dialogs.colorRequests[1], QColor(Qt::white));
  EXPECT_EQ(Find<ColorSwatch>(f(), "EditorColorFG")->Color(), QColor(200, 10, 20));
  h.dialogs.colorAnswers.push_back(std::nullopt);  // cancelled: the colour stays
  QTest::mouseClick(Find<ColorSwatch>(f(), "EditorColorBG"), Qt::LeftButton);
  // A cancelled request answers nullopt and leaves the colour; 0x0A1EA0 is (10, 30, 160) packed as
  // red << 16 | green << 8 | blue.
  EXPECT_EQ(f().Editor().Background(), 0x0A1EA0u);

  const std::vector<KeyboardKey>& keys = KeyboardKeys();
  const auto m =
      std::find_if(keys.begin(), keys.end(), [](const KeyboardKey& k) { return k.label == "M"; });
  // KeyButtons follows the order of KeyboardKeys, so the position of the key labelled "M" picks
  // its button.
  KeyButtons(f())[static_cast<size_t>(m - keys.begin())]->click();
  Click(3, 2);
  // The cell keeps its character and both colours: (200, 10, 20) packs to 0xC80A14.
  EXPECT_EQ(f().Editor().CanvasInUse().at(3, 2), (CanvasCell{'M', 0xC80A14, 0x0A1EA0}));
  Find<QToolButton>(f(), "SpeedButtonErase")->click();
  Click(4, 2);
  // Erasing writes a blank in the current colours, not in the defaults.
  EXPECT_EQ(f().Editor().CanvasInUse().at(4, 2), (CanvasCell{' ', 0xC80A14, 0x0A1EA0}));
  Find<QToolButton>(f(), "SpeedButtonDraw")->click();

  // The grid shows each cell in its colours: the box in the background, the glyph in the ink.
  Click(0, 5);  // the current cell away from the coloured ones
  QCoreApplication::processEvents();
  const QImage shown = viewport()->grab().toImage();
  // index(2, 3) is row 2, column 3: the "M" cell drawn above.
  const QRect box = Find<CanvasGrid>(f(), "StringGrid1")->visualRect(GridModel(f())->index(2, 3));
  int paper = 0, ink = 0;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) {
      paper += shown.pixelColor(x, y) == QColor(10, 30, 160);
      ink += shown.pixelColor(x, y) == QColor(200, 10, 20);
    }
  // More than half the box must be the paper colour and at least one pixel the ink, so the check
  // does not depend on where the glyph's pixels lie.
  EXPECT_GT(paper, box.width() * box.height() / 2);
  EXPECT_GT(ink, 0);

  // Ctrl+click takes a cell's colours and draws nothing; an untouched cell is black on white.
  Mouse(QEvent::MouseButtonPress, CellCenter(7, 7), Qt::LeftButton, Qt::LeftButton,
        Qt::ControlModifier);
  // Pressed and released with Ctrl on the untouched (7, 7): nothing is written and the drawing
  // colours return to the defaults.
  Mouse(QEvent::MouseButtonRelease, CellCenter(7, 7), Qt::LeftButton, Qt::NoButton,
        Qt::ControlModifier);
  EXPECT_TRUE(Cell(7, 7).empty());
  EXPECT_EQ(f().Editor().Foreground(), kCanvasInk);
  EXPECT_EQ(Find<ColorSwatch>(f(), "EditorColorBG")->Color(), QColor(Qt::white));
  // Only a press this time: taking the erased blank's colours needs no release.
  Mouse(QEvent::MouseButtonPress, CellCenter(4, 2), Qt::LeftButton, Qt::LeftButton,
        Qt::ControlModifier);
  EXPECT_EQ(f().Editor().Foreground(), 0xC80A14u);
  EXPECT_EQ(f().Editor().Background(), 0x0A1EA0u);

  // A text file keeps its characters only, and loads black on white.
  h.dialogs.saveAnswers.push_back(FileChoice{QString::fromStdString(saves + "c.txt"), 1});
  // A 5 × 3 canvas saves as three rows of five characters, each ended by CR LF; the "M" at column
  // 3 of row 2 gives "   M ".
  SetSize(5, 3);
  Find<QPushButton>(f(), "ButtonEditorSave")->click();
  EXPECT_EQ(FileBytes(saves + "c.txt"), "     \r\n     \r\n   M \r\n");
  h.dialogs.openAnswers.push_back(QString::fromStdString(saves + "c.txt"));
  // Loading the text file brings the character back in the default colours and clears the modified
  // flag.
  Find<QPushButton>(f(), "ButtonEditorLoad")->click();
  EXPECT_EQ(f().Editor().CanvasInUse().at(3, 2), (CanvasCell{'M', kCanvasInk, kCanvasPaper}));
  EXPECT_FALSE(f().Editor().Modified());
}

TEST_F(WindowEditor, AnsiFilesKeepEachCellsCharacterAndColours) {
  SetSize(4, 2);
  const std::vector<KeyboardKey>& keys = KeyboardKeys();
  const auto m =
      std::find_if(keys.begin(), keys.end(), [](const KeyboardKey& k) { return k.label == "M"; });
  KeyButtons(f())[static_cast<size_t>(m - keys.begin())]->click();
  // Two VGA colours, which an ANSI art file keeps exactly, then two it does not have.
  const auto colours = [&](QColor ink, QColor paper) {
    h.dialogs.colorAnswers.push_back(ink);
    QTest::mouseClick(Find<ColorSwatch>(f(), "EditorColorFG"), Qt::LeftButton);
    h.dialogs.colorAnswers.push_back(paper);
    QTest::mouseClick(Find<ColorSwatch>(f(), "EditorColorBG"), Qt::LeftButton);
  };
  // Cell (1, 0) gets the two VGA colours, and (2, 1) the two that a ".ans" file need not keep.
  colours(QColor(0xAA, 0, 0), QColor(0, 0, 0xAA));
  Click(1, 0);
  colours(QColor(200, 10, 20), QColor(10, 30, 160));
  Click(2, 1);
  const CanvasCell vga{'M', 0xAA0000, 0x0000AA}, odd{'M', 0xC80A14, 0x0A1EA0};
  const CanvasCell blank{' ', kCanvasInk, kCanvasPaper};

  struct Case {
    const char* name;
    int type;
    bool exact;  // every colour kept, not only the VGA ones
  };
  // Save types 2 and 3 write ".ans" and ".ansi"; only type 3 must bring every colour back exactly.
  for (const Case& c : {Case{"c.ans", 2, false}, Case{"c.ansi", 3, true}}) {
    SCOPED_TRACE(c.name);
    h.dialogs.saveAnswers.push_back(FileChoice{QString::fromStdString(saves + c.name), c.type});
    Find<QPushButton>(f(), "ButtonEditorSave")->click();
    // The first error is printed only when the list is not empty, so errors[0] is read only then.
    ASSERT_TRUE(h.dialogs.errors.empty()) << h.dialogs.errors[0].toStdString();
    h.dialogs.openAnswers.push_back(QString::fromStdString(saves + c.name));
    Find<QPushButton>(f(), "ButtonEditorLoad")->click();
    const Canvas& back = f().Editor().CanvasInUse();
    EXPECT_EQ(back.width(), 4);
    EXPECT_EQ(back.height(), 2);
    // Both types keep the VGA cell exactly.
    EXPECT_EQ(back.at(1, 0), vga);
    // An empty cell comes back a blank on its paper (a blank's ink, which draws nothing, may not).
    EXPECT_EQ(back.at(0, 0).ch, blank.ch);
    EXPECT_EQ(back.at(0, 0).bg, blank.bg);
    // Without `exact`, only the odd cell's character is checked, as its colours may change.
    EXPECT_EQ(back.at(2, 1).ch, static_cast<std::uint32_t>('M'));
    if (c.exact) {
      EXPECT_EQ(back.at(2, 1), odd);
    }
    EXPECT_FALSE(f().Editor().Modified());
    // Written again, it reads the same.
    Click(2, 1);  // the odd cell drawn anew for the next file
  }
  // The ".ans" file begins with the reset sequence ESC [ 0 m and carries a SAUCE record.
  EXPECT_EQ(FileBytes(saves + "c.ans").substr(0, 4), "\x1b[0m");
  EXPECT_NE(FileBytes(saves + "c.ans").find("SAUCE00"), std::string::npos);
  // A name without an extension is saved as the type chosen.
  h.dialogs.saveAnswers.push_back(FileChoice{QString::fromStdString(saves + "typed"), 2});
  // A name without extension, saved as type 2, still gets the SAUCE record of the ".ans" format.
  Find<QPushButton>(f(), "ButtonEditorSave")->click();
  EXPECT_NE(FileBytes(saves + "typed").find("SAUCE00"), std::string::npos);
}

// Packs an Rgb into the 0xRRGGBB value a cell keeps: (200, 10, 20) gives 0xC80A14.
CellColor ValueOf(Rgb c) {
  return (CellColor{c.r} << 16) | (CellColor{c.g} << 8) | c.b;
}

TEST_F(WindowEditor, EditInEditorOpensTheArtInItsColoursAsOneUndoStep) {
  // The unsaved click on (1, 1) marks the canvas modified, so sending art to the editor asks
  // first.
  Click(1, 1);  // a change not saved
  auto* tabs = Find<QTabWidget>(f(), "PageControl2");
  tabs->setCurrentWidget(Find<QWidget>(f(), "TabSheetImage"));
  h.dialogs.openAnswers.push_back(h.WritePicture("pic.png", TestPicture(40, 30)));
  Find<QPushButton>(f(), "ButtonOpenImage")->click();
  // Answered No: the canvas keeps "#" at (1, 1) and the Image tab stays shown.
  h.dialogs.confirmAnswers.push_back(false);  // the canvas is kept
  Find<QToolButton>(f(), "ButtonEditInEditor")->click();
  ASSERT_EQ(h.dialogs.questions.size(), 1u);
  EXPECT_EQ(h.dialogs.questions[0], ProgramMessage("Messages->CanvasModified"));
  EXPECT_EQ(Cell(1, 1), "#");
  EXPECT_EQ(tabs->currentWidget(), Find<QWidget>(f(), "TabSheetImage"));

  // Style 0 is text art and style 2 blocks; both pass the same size checks, then differ in what
  // each cell must hold.
  struct Case {
    int style;  // ComboBoxStyle's entry
    const char* name;
  } cases[] = {{0, "text"}, {2, "blocks"}};
  int textWidth = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tabs->setCurrentWidget(Find<QWidget>(f(), "TabSheetImage"));
    Find<QComboBox>(f(), "ComboBoxStyle")->setCurrentIndex(c.style);
    // Each pass confirms replacing the canvas; the second pass is asked because the text art put
    // in by the first is not saved, making three questions in all.
    h.dialogs.confirmAnswers.push_back(true);
    // The tool button and the art view's menu action start the same transfer; each case uses one.
    if (c.style == 0)
      Find<QToolButton>(f(), "ButtonEditInEditor")->click();
    else
      Find<QAction>(f(), "MEditInEditor")->trigger();  // the art view's menu
    EXPECT_EQ(tabs->currentWidget(), Find<QWidget>(f(), "TabSheetEditor"));
    const std::vector<std::string>& lines = f().Image().ArtLines();
    // The art is converted again with the page's options, to compare block cells with its two
    // colour planes.
    const ConvertResult art =
        ConvertImage(f().Image().ArtSourcePicture(), f().Image().GatherConvertOptions());
    const Canvas& canvas = f().Editor().CanvasInUse();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(canvas.height(), static_cast<int>(lines.size()));
    EXPECT_EQ(Find<QSpinBox>(f(), "CSpinEditCanvasHeight")->value(), canvas.height());
    if (c.style == 0) {
      // Two characters a cell, each in the pixel's colour on the background.
      const RgbImage& picture = f().Image().WorkingImage().picture();
      ASSERT_EQ(canvas.width(), static_cast<int>(lines[0].size()));
      textWidth = canvas.width();
      // Each pixel becomes two characters, so column col takes its colour from pixel col / 2:
      // columns 4 and 5 both come from pixel 2.
      EXPECT_EQ(canvas.width(), 2 * picture.width());
      for (int row = 0; row < canvas.height(); ++row)
        for (int col = 0; col < canvas.width(); ++col)
          ASSERT_EQ(canvas.at(col, row),
                    (CanvasCell{static_cast<unsigned char>(
                                    lines[static_cast<size_t>(row)][static_cast<size_t>(col)]),
                                ValueOf(picture.at(col / 2, row)), kCanvasPaper}))
              << col << "," << row;
    } else {
      // One upper half block a cell, in the cell's two colours.
      ASSERT_EQ(canvas.width(), art.foreground.width());
      // Each cell holds U+2580 marked with kUnicodeChar, its ink from the foreground plane and its
      // paper from the background plane at the same place.
      for (int row = 0; row < canvas.height(); ++row)
        for (int col = 0; col < canvas.width(); ++col)
          ASSERT_EQ(canvas.at(col, row),
                    (CanvasCell{kUnicodeChar | 0x2580, ValueOf(art.foreground.at(col, row)),
                                ValueOf(art.background.at(col, row))}))
              << col << "," << row;
      EXPECT_EQ(Cell(0, 0), kUpperHalfBlock);
    }
  }
  // The second time, the canvas held the first art, unsaved: asked again.
  EXPECT_EQ(h.dialogs.questions.size(), 3u);

  // One step each: undone, the text art and its size, then the drawing on 100 × 100.
  QTest::keyClick(Find<CanvasGrid>(f(), "StringGrid1"), Qt::Key_Z, Qt::ControlModifier);
  // The first undo returned to the text art with its width in the size field; the second returns
  // to the 100 × 100 drawing with "#" at (1, 1).
  EXPECT_EQ(f().Editor().CanvasWidth(), textWidth);
  EXPECT_EQ(Find<QSpinBox>(f(), "CSpinEditCanvasWidth")->value(), textWidth);
  QTest::keyClick(Find<CanvasGrid>(f(), "StringGrid1"), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(f().Editor().CanvasWidth(), 100);
  EXPECT_EQ(f().Editor().CanvasHeight(), 100);
  EXPECT_EQ(Cell(1, 1), "#");
  EXPECT_EQ(Row(0, 3), "___");
}

TEST_F(WindowEditor, CtrlCOnTheGridCopiesTheCanvasTextAndLeavesItsEmptyCells) {
  SetSize(3, 2);
  KeyButtons(f())[33]->click();  // "A"
  Click(1, 0);
  Click(2, 1);
  Find<CanvasGrid>(f(), "StringGrid1")->setFocus();
  QTest::keyClick(Find<CanvasGrid>(f(), "StringGrid1"), Qt::Key_C, Qt::ControlModifier);
  // Rows join with "\n" with no line end after the last, and empty cells copy as blanks: "_A_"
  // gives " A " and "__A" gives "  A".
  EXPECT_EQ(QGuiApplication::clipboard()->text(), " A \n  A");
  EXPECT_EQ(Row(0, 3), "_A_");  // the canvas keeps its empty cells
}

TEST_F(WindowEditor, ASelectionCopiedAndPastedElsewhereKeepsItsColoursAndIsOneUndoStep) {
  auto* grid = Find<CanvasGrid>(f(), "StringGrid1");
  SetSize(8, 5);
  KeyButtons(f())[33]->click();  // "A"
  Click(0, 0);
  Click(1, 1);
  // Takes the colours of (1, 1) as the drawing colours, and `a` keeps that cell for comparison
  // after the paste.
  f().Editor().PickColors(1, 1);
  const CanvasCell a = f().Editor().CanvasInUse().at(1, 1);
  // Shift+drag selects with the pencil and writes nothing.
  Mouse(QEvent::MouseButtonPress, CellCenter(0, 0), Qt::LeftButton, Qt::LeftButton,
        Qt::ShiftModifier);
  Mouse(QEvent::MouseMove, CellCenter(1, 1), Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
  Mouse(QEvent::MouseButtonRelease, CellCenter(1, 1), Qt::LeftButton, Qt::NoButton,
        Qt::ShiftModifier);
  // The drag from (0, 0) to (1, 1) selects two columns and two rows at the top left, and the
  // pencil wrote nothing.
  EXPECT_EQ(f().Editor().Selection(), (CellRect{0, 0, 2, 2}));
  EXPECT_EQ(Row(0, 3) + Row(1, 3), "A___A_");
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  // Only the selection is copied: "A_" and "_A" give "A \n A".
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "A \n A");

  // A click with the select tool marks the place to paste at.
  Find<QToolButton>(f(), "SpeedButtonSelect")->click();
  Click(5, 2);
  // A click with the select tool makes a one-cell selection at column 5, row 2.
  EXPECT_EQ(f().Editor().Selection(), (CellRect{5, 2, 1, 1}));
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
  // The paste puts the block's top left at (5, 2), so the "A"s land at (5, 2) and (6, 3), and the
  // selection takes the block's size.
  EXPECT_EQ(Row(2, 8) + Row(3, 8), "_____A________A_");
  EXPECT_EQ(f().Editor().CanvasInUse().at(6, 3), a);  // the cells' colours came along
  EXPECT_EQ(f().Editor().Selection(), (CellRect{5, 2, 2, 2}));

  // Dragged inside the selection, the cells move; Delete empties them; each is one step.
  Mouse(QEvent::MouseButtonPress, CellCenter(6, 3), Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseMove, CellCenter(5, 4), Qt::NoButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, CellCenter(5, 4), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(Row(2, 8) + Row(3, 8) + Row(4, 8), "________" "____A___" "_____A__");
  EXPECT_EQ(f().Editor().Selection(), (CellRect{4, 3, 2, 2}));
  QTest::keyClick(grid, Qt::Key_Delete);
  EXPECT_EQ(Row(3, 8) + Row(4, 8), "________________");
  // The first undo brings back the deleted cells and the second undoes the move; the third then
  // removes the paste.
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Row(2, 8) + Row(3, 8), "_____A________A_");
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Row(2, 8) + Row(3, 8), "________________");

  // Text from another program pastes in the drawing colours; Ctrl+X cuts; Escape drops the
  // selection, and Ctrl+C then copies the whole canvas's text again.
  QGuiApplication::clipboard()->setText("xy\nz");
  // Foreign text is placed from the clicked cell in the drawing colours: "xy" at (2, 3) and (3,
  // 3), "z" at (2, 4).
  Click(2, 3);
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Row(3, 5) + Row(4, 5), "__xy___z__");
  EXPECT_EQ(f().Editor().CanvasInUse().at(3, 3).fg, f().Editor().Foreground());
  QTest::keyClick(grid, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(Row(3, 5) + Row(4, 5), "__________");
  // The cut copies the whole 2 × 2 selection, so the short second line is padded with a blank.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "xy\nz ");
  QTest::keyClick(grid, Qt::Key_Escape);
  EXPECT_TRUE(f().Editor().Selection().empty());
  // Ctrl+A selects all 8 × 5 cells.
  QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(f().Editor().Selection(), (CellRect{0, 0, 8, 5}));
}

TEST_F(WindowEditor, LineRectangleAndFillDrawWithTheChosenCharacterAndColours) {
  auto* grid = Find<CanvasGrid>(f(), "StringGrid1");
  SetSize(6, 5);
  KeyButtons(f())[33]->click();  // "A"
  // Presses on `from`, moves to `to` and releases there, checking mid-drag that the end cell is
  // still empty.
  const auto drag = [&](GridCell from, GridCell to) {
    Mouse(QEvent::MouseButtonPress, CellCenter(from.col, from.row), Qt::LeftButton,
          Qt::LeftButton);
    Mouse(QEvent::MouseMove, CellCenter(to.col, to.row), Qt::NoButton, Qt::LeftButton);
    // While the button is held, the shape shows but is not written.
    EXPECT_TRUE(Cell(to.col, to.row).empty());
    Mouse(QEvent::MouseButtonRelease, CellCenter(to.col, to.row), Qt::LeftButton, Qt::NoButton);
  };
  Find<QToolButton>(f(), "SpeedButtonRectangle")->click();
  // Choosing a shape tool unchecks the pencil.
  EXPECT_FALSE(Find<QToolButton>(f(), "SpeedButtonDraw")->isChecked());
  drag({0, 0}, {3, 3});
  Find<QToolButton>(f(), "SpeedButtonLine")->click();
  drag({5, 0}, {5, 4});
  // The rectangle from (0, 0) to (3, 3) draws only its border in "A", and the line fills column 5
  // from row 0 to row 4.
  EXPECT_EQ(Row(0, 6) + Row(1, 6) + Row(2, 6) + Row(3, 6) + Row(4, 6),
            "AAAA_AA__A_AA__A_AAAAA_A_____A");
  // The cursor keys move the current cell without writing under these tools.
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_TRUE(Cell(0, 4).empty() && Cell(1, 4).empty());

  Find<QToolButton>(f(), "SpeedButtonFill")->click();
  KeyButtons(f())[34]->click();  // "B"
  // The fill from (1, 1) covers the 2 × 2 inside the border and stops at the "A"s.
  Click(1, 1);
  EXPECT_EQ(Row(1, 6) + Row(2, 6), "ABBA_AABBA_A");
  EXPECT_EQ(Row(0, 6), "AAAA_A");  // the border stopped it
  // The whole fill is one undo step.
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Row(1, 6), "A__A_A");
  Find<QToolButton>(f(), "SpeedButtonDraw")->click();
  // The pencil draws the last chosen character, "B".
  Click(4, 4);
  EXPECT_EQ(Cell(4, 4), "B");
}

TEST_F(WindowEditor, ZoomKeepsTheCellUnderThePointerAndGrowsTheCharacters) {
  auto* grid = Find<CanvasGrid>(f(), "StringGrid1");
  const QFont font = grid->font();
  // Scrolled by 30 columns and 20 rows in pixels, so the cell under the pointer lies away from the
  // top left; a cell's pitch is its size plus one pixel of grid line.
  grid->horizontalScrollBar()->setValue(30 * GridPitch(10));
  grid->verticalScrollBar()->setValue(20 * GridPitch(16));
  const QPoint pointer(123, 77);
  // `before` is the cell under a fixed point of the viewport; each zoom must keep the same cell
  // there.
  const QModelIndex before = grid->indexAt(pointer);
  ASSERT_TRUE(before.isValid());
  const auto wheel = [&](int angle) {
    QWheelEvent event(QPointF(pointer), QPointF(viewport()->mapToGlobal(pointer)), QPoint(),
                      QPoint(0, angle), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(viewport(), &event);
  };
  // One notch of 120 takes the zoom from 100 to 150, two more reach 300, and one back gives 200;
  // Ctrl+minus three times from 100 gives 50, 25 and 25 again.
  wheel(120);
  EXPECT_EQ(f().Editor().GridZoom(), 150);
  wheel(240);
  EXPECT_EQ(f().Editor().GridZoom(), 300);
  EXPECT_EQ(grid->horizontalHeader()->defaultSectionSize(), 31);  // 10 pixels at 300 %, a line
  EXPECT_EQ(grid->indexAt(pointer), before);
  // The font grows with the zoom: at 300 % its point size is close to three times the original.
  EXPECT_GT(grid->font().pointSizeF(), font.pointSizeF() * 2.9);
  // The sizes entered, the canvas and what is saved stay as they are.
  EXPECT_EQ(f().Editor().CellWidth(), 10);
  wheel(-120);
  EXPECT_EQ(f().Editor().GridZoom(), 200);
  EXPECT_EQ(grid->indexAt(pointer), before);
  // A turn of the wheel without Ctrl scrolls, as before.
  wheel(0);
  // Ctrl+0 resets the zoom to 100 and the grid's font to the one it had.
  QTest::keyClick(grid, Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(f().Editor().GridZoom(), 100);
  EXPECT_EQ(grid->font(), font);
  QTest::keyClick(grid, Qt::Key_Minus, Qt::ControlModifier);
  QTest::keyClick(grid, Qt::Key_Minus, Qt::ControlModifier);
  QTest::keyClick(grid, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(f().Editor().GridZoom(), 25);  // the least
  EXPECT_EQ(grid->horizontalHeader()->defaultSectionSize(), 3);
  QTest::keyClick(grid, Qt::Key_Equal, Qt::ControlModifier);
  EXPECT_EQ(f().Editor().GridZoom(), 50);
  // Drawing at a zoom writes the cell under the pointer.
  Click(2, 3);
  EXPECT_EQ(Cell(2, 3), "#");
}

TEST_F(WindowEditor, KeysOfBytesTheCodePageLeavesUndefinedShowBlankAndTypeTheirByte) {
  const std::vector<QToolButton*> keys = KeyButtons(f());
  int blank = 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    // Key i types byte i + 32; a byte the system code page maps to U+FFFD has no character, and
    // its key shows no text.
    const unsigned char byte = static_cast<unsigned char>(i + 32);
    const bool undefined = CodePage::System().toUnicode(byte) == 0xFFFD;
    EXPECT_EQ(keys[i]->text().isEmpty(), undefined) << i;
    if (!undefined) continue;
    ++blank;
    keys[i]->click();
    EXPECT_EQ(f().Editor().DrawChar(), std::string(1, static_cast<char>(byte)));
    // Each undefined byte is clicked into the next cell of row 0, counting from column 1.
    Click(blank, 0);
    EXPECT_EQ(Cell(blank, 0), std::string(1, static_cast<char>(byte)));
  }
  if (CodePage::System().number() == 1252) {
    // Code page 1252 leaves five of these bytes undefined.
    EXPECT_EQ(blank, 5);
  }
}

TEST_F(WindowEditor, ADragWritesEveryCellThePointerEntersAndKeysWriteWhatTheyPass) {
  Mouse(QEvent::MouseButtonPress, CellCenter(0, 0), Qt::LeftButton, Qt::LeftButton);
  // Moved with the left button held: every cell entered is written, not only the ends.
  for (QPoint p : {CellCenter(1, 0), CellCenter(2, 0), CellCenter(2, 1), CellCenter(2, 2)})
    Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, CellCenter(2, 2), Qt::LeftButton, Qt::NoButton);
  Hover(CellCenter(5, 5));  // no button held: no stroke
  EXPECT_EQ(Row(0, 4), "###_");
  EXPECT_EQ(Row(1, 4), "__#_");
  EXPECT_EQ(Row(2, 4), "__#_");
  EXPECT_TRUE(Cell(5, 5).empty());

  KeyButtons(f())[34]->click();  // "B"
  // From (2, 2), each key step writes the cell it moves to: (3, 2), (4, 2), then (4, 3).
  QTest::keyClick(Find<CanvasGrid>(f(), "StringGrid1"), Qt::Key_Right);
  QTest::keyClick(Find<CanvasGrid>(f(), "StringGrid1"), Qt::Key_Right);
  QTest::keyClick(Find<CanvasGrid>(f(), "StringGrid1"), Qt::Key_Down);
  EXPECT_EQ(Row(2, 5), "__#BB");
  EXPECT_EQ(Cell(4, 3), "B");
  // Typed characters neither write nor move the current cell.
  const QModelIndex current = Find<CanvasGrid>(f(), "StringGrid1")->currentIndex();
  // Plain characters, "#" and "B" among them, neither write nor move.
  QTest::keyClicks(Find<CanvasGrid>(f(), "StringGrid1"), "#B x");
  EXPECT_EQ(Find<CanvasGrid>(f(), "StringGrid1")->currentIndex(), current);
  EXPECT_EQ(Row(3, 6), "____B_");
}

// Counts the pixels of `rect` in `picture` that are `color`.
int CountColor(const QImage& picture, QRect rect, QColor color) {
  int count = 0;
  // Bounds are inclusive, as QRect's bottom() and right() name the last pixel inside.
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) count += picture.pixelColor(x, y) == color;
  return count;
}

TEST_F(WindowEditor, TheGridShowsEachCellWhereTheViewPlacesIt) {
  // Base is the colour of an empty or blank cell, Highlight that of the current one.
  const QColor base = Find<CanvasGrid>(f(), "StringGrid1")->palette().color(QPalette::Base);
  const QColor highlight =
      Find<CanvasGrid>(f(), "StringGrid1")->palette().color(QPalette::Highlight);
  const std::vector<KeyboardKey>& keys = KeyboardKeys();
  const auto m =
      std::find_if(keys.begin(), keys.end(), [](const KeyboardKey& k) { return k.label == "M"; });
  ASSERT_NE(m, keys.end());
  KeyButtons(f())[static_cast<size_t>(m - keys.begin())]->click();
  Click(14, 3);
  Find<QToolButton>(f(), "SpeedButtonErase")->click();
  Click(15, 3);
  Find<QToolButton>(f(), "SpeedButtonDraw")->click();
  // A scroll of 10 pixels, less than a column, so cells do not start at the viewport's left edge;
  // visualRect gives where the view placed each one.
  Find<CanvasGrid>(f(), "StringGrid1")->horizontalScrollBar()->setValue(10);
  Click(16, 2);  // current: highlighted
  QCoreApplication::processEvents();
  const QImage shown = viewport()->grab().toImage();
  auto inside = [&](int col, int row) {
    return Find<CanvasGrid>(f(), "StringGrid1")
        ->visualRect(GridModel(f())->index(row, col));  // without its lines
  };
  const QRect written = inside(14, 3);
  ASSERT_GE(written.left(), 0);
  EXPECT_GT(CountColor(shown, written, base), 0);
  // The "M" cell has base pixels and some that are not, its ink.
  EXPECT_LT(CountColor(shown, written, base), written.width() * written.height());  // ink
  // The erased cell (15, 3) and the untouched (13, 3) show nothing but base.
  for (QRect blank : {inside(15, 3), inside(13, 3)})
    EXPECT_EQ(CountColor(shown, blank, base), blank.width() * blank.height());
  const QRect current = inside(16, 2);
  EXPECT_GT(CountColor(shown, current, highlight), current.width() * current.height() / 2);
  // The grid lines lie right of and below every cell.
  const QRect cell = Find<CanvasGrid>(f(), "StringGrid1")->visualRect(GridModel(f())->index(3, 14));
  // The pixel just right of, and just below, the cell's rectangle belongs to a grid line.
  EXPECT_NE(shown.pixelColor(cell.right() + 1, cell.center().y()), base);
  EXPECT_NE(shown.pixelColor(cell.center().x(), cell.bottom() + 1), base);
}

TEST_F(WindowEditor, ClearEmptiesEveryCellAndGivesTheGridTheFocus) {
  Click(1, 1);
  // (99, 99) is the far corner of the 100 × 100 canvas.
  Click(99, 99);
  // The focus is put on the button first, so the last check shows that Clear moves it to the grid.
  Find<QPushButton>(f(), "ButtonEditorClear")->setFocus();
  Find<QPushButton>(f(), "ButtonEditorClear")->click();
  EXPECT_TRUE(Cell(1, 1).empty());
  EXPECT_TRUE(Cell(99, 99).empty());
  // Clear keeps the canvas size.
  EXPECT_EQ(GridModel(f())->columnCount(), 100);
  EXPECT_TRUE(Find<CanvasGrid>(f(), "StringGrid1")->hasFocus());
}

TEST_F(WindowEditor, TheSizeFieldsSetTheCanvasAndTheCellsAtEveryChange) {
  QHeaderView* columns = Find<CanvasGrid>(f(), "StringGrid1")->horizontalHeader();
  QHeaderView* rows = Find<CanvasGrid>(f(), "StringGrid1")->verticalHeader();
  EXPECT_EQ(columns->defaultSectionSize(), 11);  // 10 pixels and the grid line
  EXPECT_EQ(rows->defaultSectionSize(), 17);
  Find<QSpinBox>(f(), "CSpinEditCanvasWidth")->setFocus();
  // Each step of the field applies at once: one press of Up gives 101 columns.
  QTest::keyClick(Find<QSpinBox>(f(), "CSpinEditCanvasWidth"), Qt::Key_Up);
  EXPECT_EQ(f().Editor().CanvasWidth(), 101);
  EXPECT_EQ(GridModel(f())->columnCount(), 101);
  struct Case {
    int entered, shown;
  } sizes[] = {{0, 1}, {-7, 1}, {3, 3}, {1000, 1000}, {INT_MAX, kMaxShownCells}};
  // The editor keeps the entered size, while the grid shows at least one and at most
  // kMaxShownCells cells: 0 and -7 show 1, INT_MAX shows kMaxShownCells.
  for (const Case& c : sizes) {
    SetSize(c.entered, c.entered);
    EXPECT_EQ(f().Editor().CanvasWidth(), c.entered);
    EXPECT_EQ(f().Editor().CanvasHeight(), c.entered);
    EXPECT_EQ(GridModel(f())->columnCount(), c.shown) << c.entered;
    EXPECT_EQ(GridModel(f())->rowCount(), c.shown) << c.entered;
  }
  for (int entered : {25, 0, -4, INT_MAX}) {
    Find<QSpinBox>(f(), "CSpinEditCellWidth")->setValue(entered);
    Find<QSpinBox>(f(), "CSpinEditCellHeight")->setValue(entered);
    // The cell sizes also stay as entered, while the grid pitch derives from them: 25 gives 26, -4
    // gives 2, INT_MAX gives kMaxShownCellPixels + 1.
    EXPECT_EQ(f().Editor().CellWidth(), entered);
    EXPECT_EQ(f().Editor().CellHeight(), entered);
    EXPECT_EQ(columns->defaultSectionSize(), GridPitch(entered));
    // sectionSize(0) checks a row actually shown, not only the default size.
    EXPECT_EQ(rows->sectionSize(0), GridPitch(entered));
  }
  EXPECT_EQ(GridPitch(25), 26);
  EXPECT_EQ(GridPitch(-4), 2);
  EXPECT_EQ(GridPitch(INT_MAX), kMaxShownCellPixels + 1);

  // Text beyond a smaller canvas shows again when it grows back.
  SetSize(10, 10);
  Find<QSpinBox>(f(), "CSpinEditCellWidth")->setValue(10);
  Find<QSpinBox>(f(), "CSpinEditCellHeight")->setValue(16);
  Click(8, 8);
  // Shrinking to 5 × 5 hides (8, 8) without erasing it.
  SetSize(5, 5);
  EXPECT_TRUE(Cell(8, 8).empty());
  SetSize(10, 10);
  EXPECT_EQ(Cell(8, 8), "#");
}

TEST_F(WindowEditor, ASizeFieldWhoseTextIsNoNumberCountsAsZeroAndShowsZero) {
  struct Field {
    const char* name;
    int (EditorPage::*entered)() const;
  } fields[] = {{"CSpinEditCanvasWidth", &EditorPage::CanvasWidth},
                {"CSpinEditCanvasHeight", &EditorPage::CanvasHeight},
                {"CSpinEditCellWidth", &EditorPage::CellWidth},
                {"CSpinEditCellHeight", &EditorPage::CellHeight}};
  for (const Field& field : fields) {
    auto* spin = Find<QSpinBox>(f(), field.name);
    auto* box = spin->findChild<QLineEdit*>();
    ASSERT_NE(box, nullptr);
    // Texts that hold no number: empty, a lone sign, letters, and digits mixed with letters.
    for (const char* typed : {"", "-", "+", "x", "12ab", "-z9"}) {
      spin->setValue(7);
      spin->setFocus();
      spin->selectAll();
      // selectAll and Backspace empty the field, so the typed text replaces the 7.
      QTest::keyClick(spin, Qt::Key_Backspace);
      QTest::keyClicks(spin, typed);
      // While editing, the field keeps the typed text and the editor already reads it as 0.
      EXPECT_EQ(box->text(), typed) << field.name;
      EXPECT_EQ((f().Editor().*field.entered)(), 0) << field.name << " '" << typed << "'";
      // On Return the spin box settles on 0 and shows "0".
      QTest::keyClick(spin, Qt::Key_Return);
      EXPECT_EQ(box->text(), "0") << field.name << " '" << typed << "'";
      EXPECT_EQ(spin->value(), 0);
    }
  }
  // With all four fields at 0, the grid shows one cell of pitch GridPitch(0).
  EXPECT_EQ(GridModel(f())->columnCount(), 1);
  EXPECT_EQ(GridModel(f())->rowCount(), 1);
  EXPECT_EQ(Find<CanvasGrid>(f(), "StringGrid1")->horizontalHeader()->defaultSectionSize(),
            GridPitch(0));
}

TEST_F(WindowEditor, TheCurrentCellStaysThroughAResizeWhereItFitsAndMovesInsideOtherwise) {
  SetSize(10, 10);
  Click(6, 7);
  struct Case {
    int columns, rows, col, row;
  } cases[] = {{20, 10, 6, 7}, {20, 30, 6, 7}, {10, 5, 6, 4},
               {3, 5, 2, 4},   {0, -2, 0, 0},  {10, 10, 0, 0}};
  // From the current (6, 7): 20 × 10 and 20 × 30 keep it; 10 × 5 moves it to the last row, 4; 3 ×
  // 5 to (2, 4); 0 × -2 to (0, 0); growing back to 10 × 10 leaves it at (0, 0).
  for (const Case& c : cases) {
    SetSize(c.columns, c.rows);
    const QModelIndex current = Find<CanvasGrid>(f(), "StringGrid1")->currentIndex();
    EXPECT_EQ(current.column(), c.col) << c.columns << "x" << c.rows;
    EXPECT_EQ(current.row(), c.row) << c.columns << "x" << c.rows;
  }
  // Moving the current cell writes nothing.
  EXPECT_EQ(Row(0, 10) + Row(4, 10), std::string(20, '_'));
  // Row 7 holds only the "#" of the first click.
  EXPECT_EQ(Row(7, 10), "______#___");
}

TEST_F(WindowEditor, ThePositionLabelsFollowThePointerAndShowMinusOneOffTheCells) {
  SetSize(5, 4);
  Hover(CellCenter(3, 2));
  // The labels show the zero-based column and row of the cell under the pointer: (3, 2) reads "3"
  // and "2".
  EXPECT_EQ(Find<QLabel>(f(), "LabelPosCol")->text(), "3");
  EXPECT_EQ(Find<QLabel>(f(), "LabelPosRow")->text(), "2");
  // index(3, 4) is row 3, column 4: the last cell of the 5 × 4 canvas.
  const QRect last = Find<CanvasGrid>(f(), "StringGrid1")->visualRect(GridModel(f())->index(3, 4));
  Hover(QPoint(last.right() + 5, last.center().y()));  // right of the last column
  EXPECT_EQ(Find<QLabel>(f(), "LabelPosCol")->text(), "-1");
  EXPECT_EQ(Find<QLabel>(f(), "LabelPosRow")->text(), "-1");

  // Scrolled by 40 columns and 25 rows (the grid scrolls by pixels): the labels name the cell
  // under the pointer, as the view finds it.
  SetSize(300, 300);
  // 40 columns of pitch GridPitch(10) and 25 rows of pitch GridPitch(16), in pixels.
  Find<CanvasGrid>(f(), "StringGrid1")->horizontalScrollBar()->setValue(40 * GridPitch(10));
  Find<CanvasGrid>(f(), "StringGrid1")->verticalScrollBar()->setValue(25 * GridPitch(16));
  QCoreApplication::processEvents();
  for (QPoint p : {QPoint(3, 3), QPoint(57, 40), QPoint(200, 150)}) {
    Hover(p);
    const QModelIndex under = Find<CanvasGrid>(f(), "StringGrid1")->indexAt(p);
    ASSERT_TRUE(under.isValid());
    // HoverCol and HoverRow must match indexAt at each point, all at column 40 or beyond.
    EXPECT_EQ(f().Editor().HoverCol(), under.column());
    EXPECT_EQ(f().Editor().HoverRow(), under.row());
    EXPECT_GE(f().Editor().HoverCol(), 40);
  }
}

TEST_F(WindowEditor, SaveWritesTheWholeCanvasWithBlanksAndProposesTheLoadedName) {
  // Save type 1 is plain text.
  h.dialogs.saveAnswers.push_back(FileChoice{QString::fromStdString(saves + "start.txt"), 1});
  Find<QPushButton>(f(), "ButtonEditorSave")->click();
  ASSERT_EQ(h.dialogs.saveRequests.size(), 1u);
  // Before any Load, the proposed name is "ascii.txt" in the saves folder, with "*.txt" as the
  // first filter.
  EXPECT_EQ(h.dialogs.saveRequests[0].fileName, "ascii.txt");
  EXPECT_EQ(h.dialogs.saveRequests[0].initialDir.toStdString(), h.Dir() + "saves");
  EXPECT_EQ(h.dialogs.saveRequests[0].filters[0].patterns, "*.txt");
  EXPECT_EQ(Find<QStatusBar>(f(), "StatusBar1")->currentMessage(),
            QString::fromStdString("Saved as \"" + saves + "start.txt\"."));
  const std::string start = FileBytes(saves + "start.txt");
  // The 100 × 100 canvas saves as 100 rows of 100 characters and CR LF: 100 × 102 = 10200 bytes.
  EXPECT_EQ(start.size(), 10200u);
  EXPECT_EQ(start.substr(0, 102), std::string(100, ' ') + "\r\n");
  // Saving also turned the canvas's empty cells into blanks.
  EXPECT_EQ(Cell(50, 50), " ");  // empty cells became blanks

  SetSize(3, 2);
  Find<QPushButton>(f(), "ButtonEditorClear")->click();
  Click(1, 0);
  // A name without extension, saved as type 1, is written as text under that exact name.
  h.dialogs.saveAnswers.push_back(FileChoice{QString::fromStdString(saves + "small"), 1});
  Find<QPushButton>(f(), "ButtonEditorSave")->click();
  EXPECT_EQ(h.dialogs.saveRequests.back().fileName, "ascii.txt");  // still: no Load yet
  // 3 × 2 with "#" at (1, 0) gives " # \r\n   \r\n".
  EXPECT_EQ(FileBytes(saves + "small"), " # \r\n   \r\n");

  // Loaded into a canvas of two columns; saved again, two columns.
  SetSize(2, 2);
  h.dialogs.openAnswers.push_back(QString::fromStdString(saves + "small"));
  // Loading "small" into a 2 × 2 canvas keeps two columns and reads " #" into row 0.
  Find<QPushButton>(f(), "ButtonEditorLoad")->click();
  EXPECT_EQ(h.dialogs.openRequests.back().initialDir.toStdString(), h.Dir() + "saves");
  // The open dialog starts in the saves folder with no name filled in.
  EXPECT_TRUE(h.dialogs.openRequests.back().fileName.isEmpty());
  EXPECT_EQ(Row(0, 2), " #");
  EXPECT_EQ(f().Editor().EditorFileName(), "small");
  // A cancelled save writes nothing; this request proposes the loaded name.
  h.dialogs.saveAnswers.push_back(std::nullopt);
  Find<QPushButton>(f(), "ButtonEditorSave")->click();
  EXPECT_EQ(h.dialogs.saveRequests.back().fileName, "small");
  h.dialogs.saveAnswers.push_back(FileChoice{QString::fromStdString(saves + "again.txt"), 1});
  Find<QPushButton>(f(), "ButtonEditorSave")->click();
  // Two columns are saved, so the third column of "small" is not in the new file.
  EXPECT_EQ(FileBytes(saves + "again.txt"), " #\r\n  \r\n");
  EXPECT_EQ(f().Editor().EditorFileName(), "small");  // saving keeps the name
}

TEST_F(WindowEditor, LoadReadsAnyLineEndsFromTheTopLeftAndKeepsTheSize) {
  SetSize(4, 3);
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> rows;
  } cases[] = {
      {"crlf.txt", "ab\r\ncd\r\n", {"ab__", "cd__", "____"}},
      {"lf.txt", "ab\ncd", {"ab__", "cd__", "____"}},
      {"cr.txt", "ab\rcd\r", {"ab__", "cd__", "____"}},
      {"tab.txt", "\tx\r\n", {"\tx__", "____", "____"}},
      {"long.txt", "abcdef\n1\n2\n3\n4", {"abcd", "1___", "2___"}},
      {"nul.txt", std::string("ab\0cd\nef", 8), {"ab__", "____", "____"}},
      {"empty.txt", "", {"____", "____", "____"}},
  };
  // Each case loads into a 4 × 3 canvas: CR LF, LF and CR all end a row, a tab stays a character,
  // text past column 4 or row 3 is dropped, a NUL ends the reading even of later rows, and an
  // empty file leaves every cell empty.
  for (const Case& c : cases) {
    Click(3, 2);  // something the load clears
    WriteFile(saves + c.name, c.bytes);
    h.dialogs.openAnswers.push_back(QString::fromStdString(saves + c.name));
    Find<QPushButton>(f(), "ButtonEditorLoad")->click();
    for (int row = 0; row < 3; ++row) EXPECT_EQ(Row(row, 4), c.rows[row]) << c.name << row;
    // Loading keeps the canvas size.
    EXPECT_EQ(f().Editor().CanvasWidth(), 4);
    EXPECT_TRUE(Find<CanvasGrid>(f(), "StringGrid1")->hasFocus());
  }
  // None of these files raised an error.
  EXPECT_TRUE(TestErrors().empty());

  // A file that cannot be read: reported, the canvas as it was, the name already taken.
  Click(0, 0);
  h.dialogs.openAnswers.push_back(QString::fromStdString(saves + "missing.txt"));
  Find<QPushButton>(f(), "ButtonEditorLoad")->click();
  EXPECT_FALSE(h.dialogs.openRequests.back().mustExist);  // the dialog lets the name through
  EXPECT_TRUE(h.dialogs.refusedOpens.empty());
  ASSERT_EQ(TestErrors().size(), 1u);
  EXPECT_TRUE(TestErrors()[0].contains("missing.txt"));
  // The failed load leaves the "#" at (0, 0), while the editor's file name is already the missing
  // one.
  EXPECT_EQ(Cell(0, 0), "#");
  EXPECT_EQ(f().Editor().EditorFileName(), "missing.txt");
}

TEST_F(WindowEditor, ALargeCanvasSavesAndLoadsWhole) {
  SetSize(1000, 1000);
  // Scrolled to the last cell first, so Click finds its rectangle inside the viewport.
  Find<CanvasGrid>(f(), "StringGrid1")->scrollTo(GridModel(f())->index(999, 999));
  QCoreApplication::processEvents();
  Click(999, 999);
  EXPECT_EQ(Cell(999, 999), "#");
  h.dialogs.saveAnswers.push_back(FileChoice{QString::fromStdString(saves + "big.txt"), 1});
  Find<QPushButton>(f(), "ButtonEditorSave")->click();
  const std::string bytes = FileBytes(saves + "big.txt");
  // 1000 rows of 1000 characters plus CR LF each.
  ASSERT_EQ(bytes.size(), 1000u * 1002u);
  // The file ends with the "#" of (999, 999) and its line end.
  EXPECT_EQ(bytes.substr(bytes.size() - 3), "#\r\n");
  Find<QPushButton>(f(), "ButtonEditorClear")->click();
  h.dialogs.openAnswers.push_back(QString::fromStdString(saves + "big.txt"));
  Find<QPushButton>(f(), "ButtonEditorLoad")->click();
  EXPECT_EQ(Cell(999, 999), "#");
  // Empty cells were saved as blanks and load back as " ".
  EXPECT_EQ(Cell(0, 0), " ");
}

}  // namespace
}  // namespace tessitype
