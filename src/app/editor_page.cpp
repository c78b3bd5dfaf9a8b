// The Editor page: the grid over the canvas, the on-screen keyboard, the tools, the size
// fields, the pointer position, and loading and saving the canvas.

#include <QButtonGroup>
#include <QClipboard>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>
#include <climits>

#include "app/application.h"
#include "app/canvas_grid.h"
#include "app/canvas_model.h"
#include "app/controls.h"
#include "app/editor_page.h"
#include "app/page_context.h"
#include "app/text_bytes.h"
#include "app/translators.h"
#include "app/widget_texts.h"
#include "base/code_page.h"
#include "base/error.h"
#include "base/safe_file.h"
#include "editor/canvas_file.h"
#include "editor/keyboard.h"
#include "export/ansi_art_reader.h"
#include "export/ansi_art_writer.h"
#include "export/ansi_writer.h"
#include "export/save_types.h"
#include "settings/settings.h"

namespace tessitype {

namespace {
const char kCanvasFilter[] =
    "TXT files (*.txt)|*.txt|ANSI Art (*.ans)|*.ans|ANSI for Terminals (*.ansi)|*.ansi";

// The canvas's files: text (characters only), ANSI art (code page 437, the 16 VGA colours,
// SAUCE) and terminal ANSI (UTF-8, 24-bit colours). The name's extension decides, else the
// type chosen in the dialog.
enum class CanvasFileKind { kText, kAnsiArt, kTerminalAnsi };

CanvasFileKind KindOf(const QString& path, int filterIndex) {
  const QString name = path.toLower();
  if (name.endsWith(".ans")) return CanvasFileKind::kAnsiArt;
  if (name.endsWith(".ansi")) return CanvasFileKind::kTerminalAnsi;
  if (name.endsWith(".txt")) return CanvasFileKind::kText;
  return filterIndex == 2   ? CanvasFileKind::kAnsiArt
         : filterIndex == 3 ? CanvasFileKind::kTerminalAnsi
                            : CanvasFileKind::kText;
}

char32_t UnicodeOf(std::uint32_t ch) {
  if (ch == 0) return U' ';
  if (ch & kUnicodeChar) return static_cast<char32_t>(ch & ~kUnicodeChar);
  return CodePage::System().toUnicode(static_cast<unsigned char>(ch));
}

// The shown cells as ANSI art cells. Throws Error past what an ANSI file may hold.
CellGrid GridOfCanvas(const Canvas& canvas, const std::string& path) {
  const long long cells = static_cast<long long>(canvas.columns()) * canvas.rows();
  if (canvas.columns() > kMaxGridColumns || canvas.rows() > kMaxGridRows || cells > kMaxGridCells)
    throw Error::AboutFile(
        "Cannot write", path,
        "the canvas of " + std::to_string(canvas.columns()) + " by " +
            std::to_string(canvas.rows()) + " cells is larger than an ANSI file holds (at most " +
            std::to_string(kMaxGridColumns) + " by " + std::to_string(kMaxGridRows) + ")");
  CellGrid grid;
  grid.width = canvas.columns();
  grid.height = canvas.rows();
  grid.cells.reserve(static_cast<size_t>(cells));
  for (int row = 0; row < grid.height; ++row)
    for (int col = 0; col < grid.width; ++col) {
      const CanvasCell cell = canvas.at(col, row);
      grid.cells.push_back(
          AnsiCell{UnicodeOf(cell.ch), RgbOfCanvasColor(cell.fg), RgbOfCanvasColor(cell.bg)});
    }
  return grid;
}

std::vector<std::vector<CanvasCell>> CellsOfGrid(const CellGrid& grid) {
  std::vector<std::vector<CanvasCell>> rows(static_cast<size_t>(grid.height));
  for (int y = 0; y < grid.height; ++y) {
    rows[static_cast<size_t>(y)].reserve(static_cast<size_t>(grid.width));
    for (int x = 0; x < grid.width; ++x) {
      const AnsiCell& cell = grid.at(x, y);
      rows[static_cast<size_t>(y)].push_back(CanvasCell{CanvasChar(cell.character),
                                                        CanvasColorOf(cell.foreground),
                                                        CanvasColorOf(cell.background)});
    }
  }
  return rows;
}
}  // namespace

std::uint32_t CanvasChar(char32_t c) {
  if (c == 0) return 0;
  std::string utf8;
  AppendUtf8(utf8, c);
  const CodePage& codePage = CodePage::System();
  if (c < 0x80 || codePage.firstMissing(utf8) == 0) {
    const std::string byte = codePage.fromUtf8(utf8);
    if (byte.size() == 1 && byte[0] != 0) return static_cast<unsigned char>(byte[0]);
  }
  return kUnicodeChar | static_cast<std::uint32_t>(c);
}

EditorPage::EditorPage(PageContext& context, QWidget* parent) : QWidget(parent), context_(context) {
  setObjectName("TabSheetEditor");
  OpenDialog1.filters = ParseFilterText(kCanvasFilter);
  OpenDialog1.mustExist = false;  // a missing file is the load's to report
  SaveDialog2.filters = ParseFilterText(kCanvasFilter);
  BuildControls();
  PanelKeyboard->installEventFilter(this);
  // The page's own bookkeeping, not a command: the cells of a drag become one undo step.
  connect(StringGrid1, &CanvasGrid::strokeEnded, this, &EditorPage::EndStroke);
  AddEditActions();
  // On the whole page, so that a field with the focus keeps its own undo (it takes the keys
  // first).
  const auto shortcut = [this](const char* keys, void (EditorPage::*run)()) {
    auto* key = new QShortcut(QKeySequence(keys), this);
    key->setContext(Qt::WidgetWithChildrenShortcut);
    connect(key, &QShortcut::activated, this, [this, run] {
      try {
        (this->*run)();
      } catch (...) {
        ReportEscapedException();
      }
    });
  };
  shortcut("Ctrl+Z", &EditorPage::Undo);
  shortcut("Ctrl+Shift+Z", &EditorPage::Redo);
  shortcut("Ctrl+Y", &EditorPage::Redo);
  // The zoom keys wherever the focus is on the page, as on the Image page.
  const auto zoomKey = [this](const QKeySequence& keys, auto run) {
    auto* key = new QShortcut(keys, this);
    key->setContext(Qt::WindowShortcut);
    connect(key, &QShortcut::activated, this, [this, run] {
      if (isVisible()) run(this);
    });
  };
  zoomKey(QKeySequence::ZoomIn, [](EditorPage* p) { p->ZoomGridKey(1); });
  zoomKey(QKeySequence("Ctrl+="), [](EditorPage* p) { p->ZoomGridKey(1); });
  zoomKey(QKeySequence::ZoomOut, [](EditorPage* p) { p->ZoomGridKey(-1); });
  zoomKey(QKeySequence("Ctrl+0"), [](EditorPage* p) { p->ResetGridZoom(); });
  keyGroup = new QButtonGroup(this);
  keyGroup->setObjectName("keyGroup");  // the window connects to it by name
  keyGroup->setExclusive(true);
}

void EditorPage::Start(const Settings& settings) {
  canvasWidth_ = settings.canvasWidth;
  canvasHeight_ = settings.canvasHeight;
  cellWidth_ = settings.cellWidth;
  cellHeight_ = settings.cellHeight;
  CSpinEditCanvasWidth->setValue(canvasWidth_);
  CSpinEditCanvasHeight->setValue(canvasHeight_);
  CSpinEditCellWidth->setValue(cellWidth_);
  CSpinEditCellHeight->setValue(cellHeight_);
  ShowCanvasSize();
  drawMode_ = true;
  // The stored sizes are where the user starts, not steps to undo.
  canvas_.clearHistory();
  savedRevision_ = canvas_.revision();
}

void EditorPage::StoreSettings(Settings& settings) const {
  settings.canvasWidth = canvasWidth_;
  settings.canvasHeight = canvasHeight_;
  settings.cellWidth = cellWidth_;
  settings.cellHeight = cellHeight_;
}

void EditorPage::ArtFontChanged() {
  gridModel_->SetFont(context_.ArtFont());
  ShowGridFont();
  PlaceKeyboard();
}

void EditorPage::ShowGridFont() {
  // The art font, at the grid's zoom.
  QFont font = context_.ArtFont();
  if (font.pointSizeF() > 0)
    font.setPointSizeF(font.pointSizeF() * zoom_ / 100.0);
  else if (font.pixelSize() > 0)
    font.setPixelSize(std::max(1, font.pixelSize() * zoom_ / 100));
  StringGrid1->setFont(font);
}

int EditorPage::Pitch(int entered) const {
  const long long shown = static_cast<long long>(ShownCellSize(entered)) * zoom_ / 100;
  return GridPitch(static_cast<int>(std::clamp<long long>(shown, 1, kMaxShownCellPixels)));
}

void EditorPage::ShowCanvasSize() {
  if (!gridModel_) {
    gridModel_ = new CanvasModel(canvas_, this);
    gridModel_->SetFont(context_.ArtFont());
    StringGrid1->setModel(gridModel_);
    connect(StringGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &EditorPage::ShowGridState);
  }
  EndStroke();
  // The reset forgets the current cell; it stays where it was, or as near as the size allows.
  const QModelIndex current = StringGrid1->currentIndex();
  canvas_.setWidth(canvasWidth_);
  canvas_.setHeight(canvasHeight_);
  gridModel_->Reset();
  if (current.isValid()) {
    StringGrid1->setCurrentIndex(
        gridModel_->index(std::min(current.row(), gridModel_->rowCount() - 1),
                          std::min(current.column(), gridModel_->columnCount() - 1)));
  }
  StringGrid1->horizontalHeader()->setDefaultSectionSize(Pitch(cellWidth_));
  StringGrid1->verticalHeader()->setDefaultSectionSize(Pitch(cellHeight_));
  ShowGridState();
}

void EditorPage::ShowGridState() {
  // In the words and the numbering the page shows: the Canvas Size frame and the Position
  // frame's column and row.
  QString state = QStringLiteral("%1 %2 \u00D7 %3")
                      .arg(GroupBoxCanvas->title().trimmed(), QString::number(canvas_.columns()),
                           QString::number(canvas_.rows()));
  const QModelIndex current = StringGrid1->currentIndex();
  if (current.isValid())
    state += QStringLiteral(", %1 %2, %3 %4")
                 .arg(LabelPosColTitle->text(), QString::number(current.column()),
                      LabelPosRowTitle->text(), QString::number(current.row()));
  SetAccessibleState(StringGrid1, state);
}

void EditorPage::ShowAccessibleTexts() {
  const std::vector<KeyboardKey>& keys = KeyboardKeys();
  const QString format = ProgramMessage("Messages->KeyName");
  for (size_t i = 0; i < keyButtons_.size() && i < keys.size(); ++i) {
    const int code = static_cast<unsigned char>(keys[i].label[0]);
    // A blank says nothing read aloud; a byte the code page leaves undefined has no character,
    // and goes by its code in hexadecimal, as its tip shows it.
    QString shown = keyButtons_[i]->text().replace("&&", "&");
    if (code == ' ')
      shown = ProgramMessage("Messages->SpaceKey");
    else if (shown.isEmpty())
      shown = QStringLiteral("0x%1").arg(code, 2, 16, QChar('0'));
    keyButtons_[i]->setAccessibleName(format.arg(shown, QString::number(code)));
  }
  ShowGridState();
}

void EditorPage::CreateKeyboard() {
  const std::vector<KeyboardKey>& keys = KeyboardKeys();
  for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
    auto* button = new QToolButton(PanelKeyboard);
    button->setObjectName(QString::fromStdString(keys[i].name));
    QString label = ShowBytes(keys[i].label);
    label.replace('&', "&&");  // a key label, not a mnemonic
    // A byte the code page leaves undefined has no character to show; its key still types it.
    if (CodePage::System().toUnicode(static_cast<unsigned char>(keys[i].label[0])) == 0xFFFD)
      label.clear();
    button->setText(label);
    // The keys share the keyboard's hint; below it, the character and its code.
    const int code = static_cast<unsigned char>(keys[i].label[0]);
    const QString shown = label.isEmpty() ? QString() : ShowBytes(keys[i].label);
    ShareParentHint(button, QStringLiteral("%1  %2  0x%3")
                                .arg(shown, QString::number(code),
                                     QStringLiteral("%1").arg(code, 2, 16, QChar('0')))
                                .trimmed());
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->resize(kKeySize, kKeySize);
    keyGroup->addButton(button, i);
    keyButtons_.push_back(button);
  }
  keyButtons_[kStartKey]->setChecked(true);
  drawChar_ = keys[kStartKey].label;
  ShowAccessibleTexts();
}

void EditorPage::PlaceKeyboard() {
  if (keyButtons_.empty()) return;
  const std::vector<KeyPosition> places =
      tessitype::PlaceKeyboard(PanelKeyboard->width(), PanelKeyboard->height());
  const QFont font = context_.ArtFont();
  for (size_t i = 0; i < keyButtons_.size() && i < places.size(); ++i) {
    keyButtons_[i]->setGeometry(places[i].left, places[i].top, kKeySize, kKeySize);
    keyButtons_[i]->setFont(font);
  }
}

void EditorPage::TakeFocus() {
  StringGrid1->setFocus();
}

bool EditorPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == PanelKeyboard && event->type() == QEvent::Resize) PlaceKeyboard();
  return QWidget::eventFilter(watched, event);
}

void EditorPage::KeyClicked(int key) {
  if (key < 0 || key >= static_cast<int>(keyButtons_.size())) return;
  keyButtons_[static_cast<size_t>(key)]->setChecked(true);
  drawChar_ = KeyboardKeys()[static_cast<size_t>(key)].label;
}

void EditorPage::SetDrawMode(bool draw) {
  SetTool(draw ? EditorTool::kDraw : EditorTool::kErase);
}

void EditorPage::SetTool(EditorTool tool) {
  EndStroke();
  tool_ = tool;
  if (tool == EditorTool::kDraw || tool == EditorTool::kErase)
    drawMode_ = tool == EditorTool::kDraw;
  StringGrid1->SetFreehand(tool == EditorTool::kDraw || tool == EditorTool::kErase);
  QToolButton* button = tool == EditorTool::kDraw        ? SpeedButtonDraw
                        : tool == EditorTool::kErase     ? SpeedButtonErase
                        : tool == EditorTool::kSelect    ? SpeedButtonSelect
                        : tool == EditorTool::kLine      ? SpeedButtonLine
                        : tool == EditorTool::kRectangle ? SpeedButtonRectangle
                                                         : SpeedButtonFill;
  button->setChecked(true);
}

void EditorPage::SelectCell(int col, int row) {
  // The cursor keys move the current cell under every tool; only draw and erase write.
  if (tool_ != EditorTool::kDraw && tool_ != EditorTool::kErase) return;
  if (StringGrid1->Dragging()) {
    if (!strokeOpen_) canvas_.beginStep();
    strokeOpen_ = true;
  }
  canvas_.writeCell(col, row, drawMode_, drawChar_, fg_, bg_);
  gridModel_->CellChanged(col, row);
}

void EditorPage::EndStroke() {
  if (!strokeOpen_) return;
  strokeOpen_ = false;
  canvas_.endStep();
}

void EditorPage::PickColors(int col, int row) {
  const CanvasCell cell = canvas_.at(col, row);
  fg_ = cell.fg;
  bg_ = cell.bg;
  EditorColorFG->SetColor(QColor::fromRgb(static_cast<QRgb>(fg_)));
  EditorColorBG->SetColor(QColor::fromRgb(static_cast<QRgb>(bg_)));
}

void EditorPage::ForegroundSwatchHovered() {
  EditorColorFG->setCursor(Qt::PointingHandCursor);
}

void EditorPage::BackgroundSwatchHovered() {
  EditorColorBG->setCursor(Qt::PointingHandCursor);
}

void EditorPage::ChooseForeground() {
  const std::optional<QColor> color =
      context_.dialogs.ChooseColor(context_.window, QColor::fromRgb(static_cast<QRgb>(fg_)));
  if (!color) return;
  fg_ = color->rgb() & 0xFFFFFFu;
  EditorColorFG->SetColor(QColor::fromRgb(static_cast<QRgb>(fg_)));
}

void EditorPage::ChooseBackground() {
  const std::optional<QColor> color =
      context_.dialogs.ChooseColor(context_.window, QColor::fromRgb(static_cast<QRgb>(bg_)));
  if (!color) return;
  bg_ = color->rgb() & 0xFFFFFFu;
  EditorColorBG->SetColor(QColor::fromRgb(static_cast<QRgb>(bg_)));
}

bool EditorPage::OpenCells(std::vector<std::vector<CanvasCell>> rows) {
  if (Modified() &&
      !context_.dialogs.Confirm(context_.window, ProgramMessage("Messages->CanvasModified")))
    return false;
  EndStroke();
  size_t width = 0;
  for (const std::vector<CanvasCell>& row : rows) width = std::max(width, row.size());
  const int height = static_cast<int>(std::min<size_t>(rows.size(), INT_MAX));
  canvas_.beginStep();
  canvas_.setWidth(static_cast<int>(std::min<size_t>(width, INT_MAX)));
  canvas_.setHeight(height);
  canvas_.loadCells(std::move(rows));
  canvas_.endStep();
  DropSelection();  // a selection of the canvas that was
  ShowCanvas();
  StringGrid1->scrollToTop();
  return true;
}

void EditorPage::Undo() {
  EndStroke();
  if (canvas_.undo()) ShowCanvas();
}

void EditorPage::Redo() {
  EndStroke();
  if (canvas_.redo()) ShowCanvas();
}

void EditorPage::ShowCanvas() {
  canvasWidth_ = canvas_.width();
  canvasHeight_ = canvas_.height();
  {
    const QSignalBlocker blockWidth(CSpinEditCanvasWidth), blockHeight(CSpinEditCanvasHeight);
    CSpinEditCanvasWidth->setValue(canvasWidth_);
    CSpinEditCanvasHeight->setValue(canvasHeight_);
  }
  if (gridModel_->columnCount() != std::min(canvas_.columns(), kMaxShownCells) ||
      gridModel_->rowCount() != std::min(canvas_.rows(), kMaxShownCells)) {
    ShowCanvasSize();
  } else {
    gridModel_->AllCellsChanged();
  }
  StringGrid1->viewport()->update();
}

void EditorPage::Clear() {
  EndStroke();
  canvas_.clear();
  gridModel_->AllCellsChanged();
  StringGrid1->setFocus();
}

void EditorPage::CanvasWidthChanged() {
  canvasWidth_ = CSpinEditCanvasWidth->value();
  ShowCanvasSize();
}

void EditorPage::CanvasHeightChanged() {
  canvasHeight_ = CSpinEditCanvasHeight->value();
  ShowCanvasSize();
}

void EditorPage::CellWidthChanged() {
  cellWidth_ = CSpinEditCellWidth->value();
  StringGrid1->horizontalHeader()->setDefaultSectionSize(Pitch(cellWidth_));
}

void EditorPage::CellHeightChanged() {
  cellHeight_ = CSpinEditCellHeight->value();
  StringGrid1->verticalHeader()->setDefaultSectionSize(Pitch(cellHeight_));
}

void EditorPage::PointerMoved(int x, int y) {
  GridGeometry grid;
  grid.columns = gridModel_->columnCount();
  grid.rows = gridModel_->rowCount();
  grid.cellWidth = Pitch(cellWidth_) - 1;
  grid.cellHeight = Pitch(cellHeight_) - 1;
  grid.gridLine = 1;
  grid.scrollX = StringGrid1->horizontalHeader()->offset();
  grid.scrollY = StringGrid1->verticalHeader()->offset();
  const GridCell cell = HoverCell(grid, x, y);
  hoverCol_ = cell.col;
  hoverRow_ = cell.row;
  LabelPosCol->setText(QString::number(hoverCol_));
  LabelPosRow->setText(QString::number(hoverRow_));
}

void EditorPage::Load() {
  OpenDialog1.initialDir = QString::fromStdString(context_.SavesDir());
  const std::optional<FileChoice> choice = context_.dialogs.OpenFile(context_.window, OpenDialog1);
  if (!choice) return;
  // The name is kept even when the file then cannot be read.
  editorFileName_ = QFileInfo(choice->path).fileName().toStdString();
  const BusyCursor busy;
  EndStroke();
  const std::string path = choice->path.toStdString();
  if (KindOf(choice->path, choice->filterIndex) != CanvasFileKind::kText) {
    // An ANSI file brings its own size and colours.
    const CellGrid grid = ReadAnsiArtFile(path);
    if (!OpenCells(CellsOfGrid(grid))) return;
  } else {
    LoadCanvasFile(canvas_, path);
  }
  savedRevision_ = canvas_.revision();
  gridModel_->AllCellsChanged();
  StringGrid1->setFocus();
}

void EditorPage::CopyCanvas() {
  if (!Selection().empty()) {
    CopySelection();
    return;
  }
  // Empty cells are copied as blanks, as a save writes them; the canvas itself stays.
  QString text = ShowBytes(CanvasText(canvas_));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (text.endsWith('\n')) text.chop(1);
  QGuiApplication::clipboard()->setText(text);
}

void EditorPage::Save() {
  SaveDialog2.initialDir = QString::fromStdString(context_.SavesDir());
  SaveDialog2.fileName =
      QString::fromStdString(editorFileName_.empty() ? "ascii.txt" : editorFileName_);
  const std::optional<FileChoice> choice =
      context_.dialogs.SaveFile(context_.window, SaveDialog2, {});
  if (!choice) return;
  const BusyCursor busy;
  const std::string path = choice->path.toStdString();
  const CanvasFileKind kind = KindOf(choice->path, choice->filterIndex);
  if (kind == CanvasFileKind::kAnsiArt) {
    AnsiArtOptions options;
    options.title = TitleFromFileName(path);
    WriteFileSafely(path, BuildAnsiArtCells(GridOfCanvas(canvas_, path), options));
  } else if (kind == CanvasFileKind::kTerminalAnsi) {
    const ConvertResult art = GridArt(GridOfCanvas(canvas_, path));
    WriteFileSafely(path, BuildAnsi(art, art.foreground, kCanvasPaper, AnsiColors::kTrueColor));
  }
  if (kind != CanvasFileKind::kText) {
    savedRevision_ = canvas_.revision();
    ShowSaved(StatusBarOf(context_.window), choice->path);
    return;
  }
  try {
    SaveCanvasFile(canvas_, choice->path.toStdString());
  } catch (...) {
    gridModel_->AllCellsChanged();  // the blanks that went in before the failure
    throw;
  }
  gridModel_->AllCellsChanged();
  savedRevision_ = canvas_.revision();
  ShowSaved(StatusBarOf(context_.window), choice->path);
}

}  // namespace tessitype
