#pragma once
// The Editor page: a grid over a canvas of coloured characters, the on-screen keyboard that
// picks the character to draw, the draw and erase tools, the foreground and background colours,
// the canvas and cell sizes, the pointer's position, undo and redo, and loading and saving the
// canvas as text.

#include <QWidget>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "convert/rgb_image.h"
#include "editor/canvas.h"
#include "editor/canvas_tools.h"

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace tessitype {

// A canvas colour (0xRRGGBB) from a pixel's colour, and back.
inline CellColor CanvasColorOf(Rgb c) {
  return (CellColor{c.r} << 16) | (CellColor{c.g} << 8) | c.b;
}
// A character as a cell keeps it: its code page byte where the code page has it (as a typed
// one would be), else its code point with kUnicodeChar; 0 for U+0000.
std::uint32_t CanvasChar(char32_t c);
inline Rgb RgbOfCanvasColor(CellColor c) {
  return Rgb{static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)};
}

// What a press on the grid does: draw and erase write each cell a drag reaches; select marks a
// rectangle (a drag inside it moves its cells); line and rectangle draw from the press to the
// release; fill floods the cells joined to the one clicked. Shift+drag selects with any tool.
enum class EditorTool { kDraw, kErase, kSelect, kLine, kRectangle, kFill };

// The grid's zoom: the percentages Ctrl+wheel and Ctrl+plus or minus step through.
inline constexpr int kGridZoomSteps[] = {25, 50, 75, 100, 150, 200, 300, 400, 600, 800};

class CanvasGrid;
class ColorSwatch;
class CanvasModel;
struct PageContext;
struct Settings;

class EditorPage : public QWidget {
  Q_OBJECT

 public:
  // The page is "TabSheetEditor".
  explicit EditorPage(PageContext& context, QWidget* parent = nullptr);

  // The canvas and cell sizes as the last run stored them.
  void Start(const Settings& settings);
  void StoreSettings(Settings& settings) const;

  // Creates the 224 keyboard buttons, key "#" down, and makes it the drawing character.
  void CreateKeyboard();
  // Moves the keyboard buttons to their places for the keyboard panel's size, in the art font.
  void PlaceKeyboard();
  // After the art font changed: the grid and the keys in the new font.
  void ArtFontChanged();
  // After a language file applied: the keys' names ("A, code 65") and the grid's description
  // for assistive technology, in that language.
  void ShowAccessibleTexts();
  // Gives the keyboard focus to the grid (when the page comes to the front).
  void TakeFocus();
  void KeyClicked(int key);
  void SetDrawMode(bool draw);
  void SetTool(EditorTool tool);
  EditorTool Tool() const { return tool_; }
  // A press on the grid that is no freehand stroke, each new cell its drag reaches, and its
  // release.
  void GestureStarted(int col, int row, bool shift);
  void GestureMoved(int col, int row);
  void GestureEnded(int col, int row);
  // The selected cells (empty: none).
  CellRect Selection() const;
  void SelectAll();
  void DropSelection();
  // The selection on the clipboard as text and as coloured cells; a cut empties its cells.
  // False when nothing was copied (no selection, or one past kMaxToolCells, which is said).
  bool CopySelection();
  void CutSelection();
  // Coloured cells copied here, else text in the drawing colours, at the selection's top left
  // corner or the current cell; what is pasted becomes the selection. One undo step.
  void Paste();
  void DeleteSelection();
  // The grid's zoom, percent of the entered cell size; the art font grows with it.
  int GridZoom() const { return zoom_; }
  // `steps` along kGridZoomSteps, around the viewport point `anchor` (the pointer, or the
  // view's middle for a key).
  void ZoomGrid(int steps, QPoint anchor);
  void ZoomGridKey(int steps);
  void ResetGridZoom();
  // Writes the cell that has become current (the drawing character, or a blank in erase mode),
  // in the swatches' colours; the cells of one drag are one undo step.
  void SelectCell(int col, int row);
  // The drag that drew ended: its cells become one undo step.
  void EndStroke();
  // Takes a cell's colours into the swatches (Ctrl+click).
  void PickColors(int col, int row);
  void ForegroundSwatchHovered();
  void BackgroundSwatchHovered();
  void ChooseForeground();
  void ChooseBackground();
  // Makes `rows` the canvas (its size the widest row × the rows), one undo step; asks first
  // when the canvas holds unsaved changes. False when the user keeps the canvas.
  bool OpenCells(std::vector<std::vector<CanvasCell>> rows);
  // Ctrl+Z, and Ctrl+Shift+Z or Ctrl+Y: the canvas, its size fields included, a step back or on.
  void Undo();
  void Redo();
  void Clear();
  void CanvasWidthChanged();
  void CanvasHeightChanged();
  void CellWidthChanged();
  void CellHeightChanged();
  // x, y: the pointer in the grid's viewport, pixels.
  void PointerMoved(int x, int y);
  void Load();
  void Save();
  // Ctrl+C on the grid: the selection, or without one the canvas's text as Save would write it.
  void CopyCanvas();

  const Canvas& CanvasInUse() const { return canvas_; }
  // The drawing colours, 0xRRGGBB.
  CellColor Foreground() const { return fg_; }
  CellColor Background() const { return bg_; }
  // The canvas holds changes that no save or load has seen.
  bool Modified() const { return canvas_.revision() != savedRevision_; }
  // The sizes as the fields last gave them, before any limit of the grid.
  int CanvasWidth() const { return canvasWidth_; }
  int CanvasHeight() const { return canvasHeight_; }
  int CellWidth() const { return cellWidth_; }
  int CellHeight() const { return cellHeight_; }
  bool DrawMode() const { return drawMode_; }
  const std::string& DrawChar() const { return drawChar_; }
  int HoverCol() const { return hoverCol_; }
  int HoverRow() const { return hoverRow_; }
  const std::string& EditorFileName() const { return editorFileName_; }

 protected:
  // The keyboard panel takes its size from the window's, also while the page is hidden.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The controls, under their object names (by which tests and language files find them).
  QFrame* PanelEditorLeft = nullptr;
  QFrame* PanelKeyboard = nullptr;
  QFrame* PanelEditorTools = nullptr;
  QToolButton* SpeedButtonDraw = nullptr;
  QToolButton* SpeedButtonErase = nullptr;
  QToolButton* SpeedButtonSelect = nullptr;
  QToolButton* SpeedButtonLine = nullptr;
  QToolButton* SpeedButtonRectangle = nullptr;
  QToolButton* SpeedButtonFill = nullptr;
  QPushButton* ButtonEditorClear = nullptr;
  QPushButton* ButtonEditorLoad = nullptr;
  QPushButton* ButtonEditorSave = nullptr;
  QGroupBox* GroupBoxCanvas = nullptr;
  QLabel* LabelCanvasWidth = nullptr;
  QLabel* LabelCanvasHeight = nullptr;
  QSpinBox* CSpinEditCanvasWidth = nullptr;
  QSpinBox* CSpinEditCanvasHeight = nullptr;
  QGroupBox* GroupBoxCell = nullptr;
  QLabel* LabelCellWidth = nullptr;
  QLabel* LabelCellHeight = nullptr;
  QSpinBox* CSpinEditCellWidth = nullptr;
  QSpinBox* CSpinEditCellHeight = nullptr;
  QGroupBox* GroupBoxPos = nullptr;
  QLabel* LabelPosColTitle = nullptr;
  QLabel* LabelPosRowTitle = nullptr;
  QLabel* LabelPosCol = nullptr;
  QLabel* LabelPosRow = nullptr;
  QLabel* LabelColors = nullptr;
  ColorSwatch* EditorColorFG = nullptr;
  ColorSwatch* EditorColorBG = nullptr;
  CanvasGrid* StringGrid1 = nullptr;
  QButtonGroup* keyGroup = nullptr;

  void BuildControls();
  void AddEditActions();
  // The cell a tool writes: the drawing character in the drawing colours.
  CanvasCell DrawLook() const;
  // After a tool changed cells: the grid shows them.
  void ShowCells();
  // The distance between grid lines at the zoom, for a cell size as entered.
  int Pitch(int entered) const;
  void ShowGridFont();
  void ShowAreaTooLarge(long long cells);
  // Gives the grid canvasWidth × canvasHeight cells of cellWidth × cellHeight pixels.
  void ShowCanvasSize();
  // The grid's description: the canvas's size and the current cell.
  void ShowGridState();
  // After an undo or redo: the size fields, the grid and its cells as the canvas is now.
  void ShowCanvas();

  PageContext& context_;
  FileDialogSettings OpenDialog1;
  FileDialogSettings SaveDialog2;
  int canvasWidth_ = 0;
  int canvasHeight_ = 0;
  int cellWidth_ = 0;
  int cellHeight_ = 0;
  bool drawMode_ = false;
  std::string drawChar_;
  int hoverCol_ = -1;
  int hoverRow_ = -1;
  std::vector<QToolButton*> keyButtons_;
  Canvas canvas_;
  CanvasModel* gridModel_ = nullptr;
  std::string editorFileName_;
  CellColor fg_ = kCanvasInk;
  CellColor bg_ = kCanvasPaper;
  std::uint64_t savedRevision_ = 0;
  bool strokeOpen_ = false;  // a drag's cells are going into one undo step
  EditorTool tool_ = EditorTool::kDraw;
  enum class Gesture { kNone, kSelecting, kMoving, kShape };
  Gesture gesture_ = Gesture::kNone;
  GridCell gestureStart_;
  CellRect moving_;  // the selection a move takes
  int zoom_ = 100;
};

}  // namespace tessitype
