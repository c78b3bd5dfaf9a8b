// The Editor page's tools: selection with copy, cut, paste, delete and move; line, rectangle
// and fill; the grid's zoom.

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMimeData>
#include <QShortcut>
#include <QStringList>
#include <QToolButton>
#include <algorithm>
#include <iterator>

#include "app/application.h"
#include "app/canvas_grid.h"
#include "app/canvas_model.h"
#include "app/dialogs.h"
#include "app/editor_page.h"
#include "app/page_context.h"
#include "app/translators.h"
#include "i18n/language_keys.h"

namespace tessitype {

namespace {

// Cells as the program copies them, beside their text: another Tessitype reads them back.
const char kCellsMime[] = "application/x-tessitype-cells";

}  // namespace

// Each action is captioned with the English text of the language key "<name>->Caption" and calls
// the member `run`. An exception from it is reported rather than escaping the slot. The actions
// belong to the grid, which also lists them as its context menu.
void EditorPage::AddEditActions() {
  const auto action = [this](const char* name, const QKeySequence& keys,
                             void (EditorPage::*run)()) {
    auto* a = new QAction(
        QString::fromUtf8(FindLanguageKey((std::string(name) + "->Caption").c_str())->englishText),
        StringGrid1);
    a->setObjectName(name);
    a->setShortcut(keys);
    // The grid's keys: a size field keeps its own.
    a->setShortcutContext(Qt::WidgetShortcut);
    connect(a, &QAction::triggered, this, [this, run] {
      try {
        (this->*run)();
      } catch (...) {
        ReportEscapedException();
      }
    });
    StringGrid1->addAction(a);
  };
  action("MEditorCut", QKeySequence("Ctrl+X"), &EditorPage::CutSelection);
  action("MEditorCopy", QKeySequence("Ctrl+C"), &EditorPage::CopyCanvas);
  action("MEditorPaste", QKeySequence("Ctrl+V"), &EditorPage::Paste);
  action("MEditorDelete", QKeySequence(Qt::Key_Delete), &EditorPage::DeleteSelection);
  action("MEditorSelectAll", QKeySequence("Ctrl+A"), &EditorPage::SelectAll);
  StringGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
  // Escape is a shortcut rather than an action, so it stays out of the context menu. It drops the
  // selection only while the grid has focus.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), StringGrid1);
  escape->setContext(Qt::WidgetShortcut);
  connect(escape, &QShortcut::activated, this, &EditorPage::DropSelection);
}

// CellChar of the drawing character, in fg_ on bg_. A character code of 0 becomes a space, so this
// look never carries character 0.
CanvasCell EditorPage::DrawLook() const {
  CanvasCell cell{CellChar(drawChar_), fg_, bg_};
  if (cell.ch == 0) cell.ch = ' ';
  return cell;
}

void EditorPage::ShowCells() {
  // Marks every cell changed rather than tracking which cells the tool touched, then repaints the
  // viewport.
  gridModel_->AllCellsChanged();
  StringGrid1->viewport()->update();
}

void EditorPage::ShowAreaTooLarge(long long cells) {
  // Both numbers are formatted in the user's locale, e.g. 1200000 shows as "1,200,000" in English.
  context_.dialogs.ShowError(context_.window, ProgramMessage("Messages->AreaTooLarge")
                                                  .arg(QLocale().toString(cells))
                                                  .arg(QLocale().toString(kMaxToolCells)));
}

CellRect EditorPage::Selection() const {
  return StringGrid1->Selection();
}

void EditorPage::SelectAll() {
  // Uses the model's counts, the grid's actual size, not the size fields.
  StringGrid1->SetSelection({0, 0, gridModel_->columnCount(), gridModel_->rowCount()});
}

void EditorPage::DropSelection() {
  StringGrid1->SetSelection({});
}

void EditorPage::GestureStarted(int col, int row, bool shift) {
  // Any freehand stroke still open is ended before this gesture starts.
  EndStroke();
  const GridCell cell{col, row};
  gestureStart_ = cell;
  // Shift selects with any tool. Without Shift, the select tool starts a move when the press falls
  // inside the selection, and otherwise a new one-cell selection. Shift inside a selection always
  // starts a new one.
  if (shift || tool_ == EditorTool::kSelect) {
    if (!shift && Selection().contains(col, row)) {
      gesture_ = Gesture::kMoving;
      moving_ = Selection();
    } else {
      gesture_ = Gesture::kSelecting;
      StringGrid1->SetSelection(RectBetween(cell, cell));
    }
    return;
  }
  // Line and rectangle only preview, starting with the press cell alone; nothing is written until
  // GestureEnded.
  if (tool_ == EditorTool::kLine || tool_ == EditorTool::kRectangle) {
    gesture_ = Gesture::kShape;
    StringGrid1->SetPreview({cell}, DrawLook());
    return;
  }
  // Fill acts on the press itself. Draw and erase do nothing here, and kNone makes later moves and
  // the release ignore the press.
  gesture_ = Gesture::kNone;
  if (tool_ == EditorTool::kFill) {
    try {
      // The grid repaints only when the fill changed at least one cell.
      if (FloodFill(canvas_, cell, DrawLook()) > 0) ShowCells();
    } catch (const AreaTooLarge& e) {
      ShowAreaTooLarge(e.cells);
    }
  }
}

void EditorPage::GestureMoved(int col, int row) {
  const GridCell cell{col, row};
  switch (gesture_) {
    case Gesture::kSelecting:
      StringGrid1->SetSelection(RectBetween(gestureStart_, cell));
      break;
    case Gesture::kMoving: {
      // Only the shown selection follows the pointer, by the offset from the press; the canvas is
      // untouched until release. E.g. a selection at (5, 3) pressed at (6, 4) and dragged to (9,
      // 4) shows at (8, 3).
      CellRect moved = moving_;
      moved.col += col - gestureStart_.col;
      moved.row += row - gestureStart_.row;
      StringGrid1->SetSelection(moved);
      break;
    }
    case Gesture::kShape:
      // The preview is rebuilt from the press cell each time, not extended.
      StringGrid1->SetPreview(tool_ == EditorTool::kLine
                                  ? LineCells(gestureStart_, cell)
                                  : OutlineCells(RectBetween(gestureStart_, cell)),
                              DrawLook());
      break;
    case Gesture::kNone:
      break;
  }
}

void EditorPage::GestureEnded(int col, int row) {
  // Moving first shows the release cell even when no move reached it. gesture_ is cleared before
  // anything is written, so no gesture stays open if the write throws.
  GestureMoved(col, row);
  const Gesture gesture = gesture_;
  gesture_ = Gesture::kNone;
  const GridCell cell{col, row};
  if (gesture == Gesture::kMoving) {
    const int toCol = moving_.col + col - gestureStart_.col;
    const int toRow = moving_.row + row - gestureStart_.row;
    // Releasing at the press offset writes nothing.
    if (toCol == moving_.col && toRow == moving_.row) return;
    try {
      StringGrid1->SetSelection(MoveCells(canvas_, moving_, toCol, toRow));
      ShowCells();
    } catch (const AreaTooLarge& e) {
      // A refused move puts the selection back where the move began.
      StringGrid1->SetSelection(moving_);
      ShowAreaTooLarge(e.cells);
    }
  } else if (gesture == Gesture::kShape) {
    // The preview goes, then the same cells, computed from the press and release as the preview
    // was, are written for real.
    StringGrid1->DropPreview();
    DrawCells(canvas_,
              tool_ == EditorTool::kLine ? LineCells(gestureStart_, cell)
                                         : OutlineCells(RectBetween(gestureStart_, cell)),
              DrawLook());
    ShowCells();
  }
}

// Puts the selection on the clipboard twice: as text, a line per row with character 0 shown as a
// space, and as the encoded block under kCellsMime, which Paste prefers.
bool EditorPage::CopySelection() {
  CellBlock block;
  try {
    block = CopyCells(canvas_, Selection());
  } catch (const AreaTooLarge& e) {
    ShowAreaTooLarge(e.cells);
    return false;
  }
  // An empty block, as with no selection, leaves the clipboard as it was.
  if (block.cells.empty()) return false;
  QStringList lines;
  for (int row = 0; row < block.height; ++row) {
    QString line;
    for (int col = 0; col < block.width; ++col) {
      const std::uint32_t ch = block.at(col, row).ch;
      line += ch == 0 ? QStringLiteral(" ") : ShownChar(ch);
    }
    lines << line;
  }
  auto* data = new QMimeData;
  data->setText(lines.join('\n'));
  const std::string cells = EncodeCellBlock(block);
  data->setData(kCellsMime, QByteArray(cells.data(), static_cast<qsizetype>(cells.size())));
  // The clipboard takes ownership of the QMimeData.
  QGuiApplication::clipboard()->setMimeData(data);
  return true;
}

void EditorPage::CutSelection() {
  // Nothing goes when it cannot be copied whole.
  if (CopySelection()) DeleteSelection();
}

void EditorPage::DeleteSelection() {
  if (Selection().empty()) return;
  EndStroke();
  DeleteCells(canvas_, Selection());
  ShowCells();
}

// Prefers the encoded cell block. When there is none, or it does not decode, text is turned into
// cells in the drawing colours.
void EditorPage::Paste() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data) return;
  std::optional<CellBlock> block;
  if (data->hasFormat(kCellsMime)) {
    const QByteArray bytes = data->data(kCellsMime);
    block = DecodeCellBlock(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
  }
  if (!block && data->hasText()) {
    QString text = data->text();
    // CRLF becomes LF and one trailing newline is dropped, so "ab\r\ncd\r\n" gives two lines, not
    // a third empty one.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith('\n')) text.chop(1);
    const QStringList lines = text.split('\n');
    long long width = 0;
    std::vector<std::vector<char32_t>> chars;
    for (const QString& line : lines) {
      chars.emplace_back();
      for (const char32_t c : line.toUcs4()) chars.back().push_back(c);
      // The block is as wide as the longest line. Shorter lines leave their remaining cells
      // default-constructed, e.g. "abc" and "d" make a 3 × 2 block with two such cells after d.
      width = std::max<long long>(width, static_cast<long long>(chars.back().size()));
    }
    // The product is taken in long long and checked before the int casts and the allocation.
    const long long cells = width * static_cast<long long>(chars.size());
    if (cells > kMaxToolCells) {
      ShowAreaTooLarge(cells);
      return;
    }
    // Empty text splits into one empty line, giving 0 cells and no paste.
    if (cells == 0) return;
    block = CellBlock{static_cast<int>(width), static_cast<int>(chars.size()), {}};
    block->cells.resize(static_cast<size_t>(cells));
    for (size_t r = 0; r < chars.size(); ++r)
      for (size_t c = 0; c < chars[r].size(); ++c)
        block->cells[r * static_cast<size_t>(width) + c] =
            CanvasCell{CanvasChar(chars[r][c]), fg_, bg_};
  }
  if (!block) return;
  EndStroke();
  // The paste point is the selection's top left, else the current cell, else (0, 0).
  GridCell at{0, 0};
  if (!Selection().empty()) {
    at = {Selection().col, Selection().row};
  } else if (StringGrid1->currentIndex().isValid()) {
    at = {StringGrid1->currentIndex().column(), StringGrid1->currentIndex().row()};
  }
  StringGrid1->SetSelection(PasteCells(canvas_, *block, at.col, at.row));
  ShowCells();
}

void EditorPage::ZoomGrid(int steps, QPoint anchor) {
  // The zoom in use is always one of the steps.
  const int* first = std::begin(kGridZoomSteps);
  const int count = static_cast<int>(std::size(kGridZoomSteps));
  // lower_bound finds the first step not below zoom_, capped at the last. E.g. 100 is index 3, so
  // +2 gives index 5, 200. Steps past either end clamp to 25 or 800, and the early return then
  // skips the redraw.
  const int index =
      std::min(count - 1, static_cast<int>(std::lower_bound(first, first + count, zoom_) - first));
  const int zoom = first[std::clamp(index + steps, 0, count - 1)];
  if (zoom == zoom_) return;
  zoom_ = zoom;
  ShowGridFont();
  StringGrid1->SetPitch(Pitch(cellWidth_), Pitch(cellHeight_), anchor);
}

void EditorPage::ZoomGridKey(int steps) {
  // Keys zoom around the pointer while it is over the viewport, else around the viewport's centre.
  const QPoint pointer = StringGrid1->viewport()->mapFromGlobal(QCursor::pos());
  ZoomGrid(steps, StringGrid1->viewport()->rect().contains(pointer)
                      ? pointer
                      : StringGrid1->viewport()->rect().center());
}

void EditorPage::ResetGridZoom() {
  if (zoom_ == 100) return;
  zoom_ = 100;
  ShowGridFont();
  // A reset always anchors at the viewport's centre.
  StringGrid1->SetPitch(Pitch(cellWidth_), Pitch(cellHeight_),
                        StringGrid1->viewport()->rect().center());
}

}  // namespace tessitype
