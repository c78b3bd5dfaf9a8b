#include "app/main_window.h"
#include "app/application.h"
#include "app/canvas_grid.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QUrl>

#include "app/about_box.h"
#include "app/controls.h"
#include "app/image_view.h"
#include "app/language_dialog.h"
#include "app/text_bytes.h"
#include "app/widget_texts.h"
#include "base/version.h"
#include "convert/converter.h"
#include "i18n/apply_language.h"
#include "render/qt_font.h"
#include "settings/settings.h"

namespace tessitype {

TForm1::TForm1(WindowPaths paths, Dialogs& dialogs, Desktop& desktop, QWidget* parent)
    : QMainWindow(parent), paths_(std::move(paths)), dialogs_(dialogs), desktop_(desktop) {
  setObjectName("Form1");
  setWindowTitle(kProgramCaption);
  // The design font is SimSun, 12 pixels; where it is missing, the desktop's own font at that
  // size (fontconfig would otherwise substitute a serif face).
  QFont font = this->font();
  if (QFontDatabase::families().contains("SimSun")) font.setFamily("SimSun");
  font.setPixelSize(12);
  setFont(font);
  setAcceptDrops(true);

  BuildMenu();
  PageControl2 = new QTabWidget(this);
  PageControl2->setObjectName("PageControl2");
  setCentralWidget(PageControl2);
  TabSheetImage = new QWidget;
  TabSheetRTF = new QWidget;
  TabSheetText = new QWidget;
  TabSheetEditor = new QWidget;
  TabSheetImage->setObjectName("TabSheetImage");
  TabSheetRTF->setObjectName("TabSheetRTF");
  TabSheetText->setObjectName("TabSheetText");
  TabSheetEditor->setObjectName("TabSheetEditor");
  PageControl2->addTab(TabSheetImage, "Image");
  PageControl2->addTab(TabSheetRTF, "RTF");
  PageControl2->addTab(TabSheetText, "Text");
  PageControl2->addTab(TabSheetEditor, "Editor");
  PageControl2->setTabVisible(1, false);
  BuildImagePage();
  BuildRtfPage();
  BuildTextPage();
  BuildEditorPage();

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setFixedHeight(19);
  setStatusBar(StatusBar1);

  // Client area 875 × 618 below the menu, centred on the desktop.
  resize(875, 618 + menuBar()->sizeHint().height());
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }

  ConnectWindow();
  ConnectImagePage();
  ConnectSave();
  ConnectTextPage();
  ConnectEditorPage();
  ConnectDesktopCommands();
  FormCreate();
}

TForm1::~TForm1() {
  delete FormLanguage;
  delete FormAbout;
}

void TForm1::BuildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu1");
  auto menu = [&](QMenu* parentMenu, const char* name, const char* title) {
    QMenu* m = parentMenu ? parentMenu->addMenu(title) : bar->addMenu(title);
    m->setObjectName(name);
    return m;
  };
  auto item = [this](QMenu* m, const char* name, const char* text, const char* shortcut) {
    QAction* a = m->addAction(text);
    a->setObjectName(name);
    if (shortcut) a->setShortcut(QKeySequence(shortcut));
    a->setShortcutContext(Qt::WindowShortcut);
    return a;
  };
  MFile = menu(nullptr, "MFile", "File");
  MPrint = item(MFile, "MPrint", "Print", "Ctrl+P");
  N1 = MFile->addSeparator();
  N1->setObjectName("N1");
  MExit = item(MFile, "MExit", "Exit", "Ctrl+Q");
  MSettings = menu(nullptr, "MSettings", "Settings");
  MSetFont = item(MSettings, "MSetFont", "Set Font", "Ctrl+F");
  MWallpaper = item(MSettings, "MWallpaper", "Set On Desktop", "Ctrl+D");
  MLanguage = menu(MSettings, "MLanguage", "Language");
  MLangEnglish = item(MLanguage, "MLangEnglish", "English", nullptr);
  MLangRussian = item(MLanguage, "MLangRussian", "Russian", nullptr);
  MLangArabic = item(MLanguage, "MLangArabic", "Arabic", nullptr);
  MLangFrench = item(MLanguage, "MLangFrench", "French", nullptr);
  for (QAction* a : {MLangEnglish, MLangRussian, MLangArabic, MLangFrench}) a->setCheckable(true);
  MLangEnglish->setChecked(true);
  MHelp = menu(nullptr, "MHelp", "Help");
  MContents = item(MHelp, "MContents", "Contents", nullptr);
  MAbout = item(MHelp, "MAbout", "About", nullptr);
}

void TForm1::ConnectWindow() {
  connect(PageControl2, &QTabWidget::currentChanged, this,
          Guarded(this, &TForm1::PageControl2Change));
  PanelKeyboard->installEventFilter(this);
  // Text boxes take drops of their own; files go to the window all the same.
  for (QWidget* child : findChildren<QWidget*>())
    if (child->acceptDrops()) child->installEventFilter(this);
  connect(MLangEnglish, &QAction::triggered, this, Guarded(this, &TForm1::MLangEnglishClick));
  connect(MLangRussian, &QAction::triggered, this, Guarded(this, &TForm1::MLangRussianClick));
  connect(MLangArabic, &QAction::triggered, this, Guarded(this, &TForm1::MLangArabicClick));
  connect(MLangFrench, &QAction::triggered, this, Guarded(this, &TForm1::MLangFrenchClick));
}

void TForm1::FormCreate() {
  // Dialogs and message boxes carry the window's title; the help files sit beside the program.
  QGuiApplication::setApplicationDisplayName(windowTitle());
  exeDir = paths_.exeDir;
  helpFileEn = exeDir + "Help - EN.chm";
  helpFileRu = exeDir + "Help - RU.chm";
  // The language dialog and the About box exist from the start, hidden until shown modally.
  FormLanguage = new TFormLanguage([this](const std::string& name) {
    languageName = name;
    ApplyLanguage(languageName);
  });
  CreateAboutBox();
  // The open and save dialogs start in the folders beside the program.
  OpenImageEnDialog1.initialDir = QString::fromStdString(exeDir + "images");
  SaveDialog1.initialDir = QString::fromStdString(exeDir + "saves");
  // What the last run stored; missing or odd values have already become their defaults.
  const Settings settings = ReadSettings(paths_.settingsFile);
  languageName = settings.languageName;
  canvasWidth = settings.canvasWidth;
  canvasHeight = settings.canvasHeight;
  cellWidth = settings.cellWidth;
  cellHeight = settings.cellHeight;
  firstStart = settings.firstStart;
  TextChar = settings.TextChar;
  TextCharBG = settings.TextCharBG;
  textType = settings.textType;
  // The texts of the stored language, before any control shows them.
  ApplyLanguage(languageName);
  // The banner's characters and fill mode (the text change handlers store the same values back).
  EditChar->setText(ShowBytes(TextChar));
  EditCharBG->setText(ShowBytes(TextCharBG));
  {
    const QSignalBlocker block(cmbTextType);
    cmbTextType->setCurrentIndex(textType >= 0 && textType < cmbTextType->count() ? textType : -1);
  }
  // The canvas and cell sizes of the editor.
  CSpinEditCanvasWidth->setValue(canvasWidth);
  CSpinEditCanvasHeight->setValue(canvasHeight);
  CSpinEditCellWidth->setValue(cellWidth);
  CSpinEditCellHeight->setValue(cellHeight);
  ShowCanvasSize();
  // Every run starts on the Image page, whatever page the designer left open.
  {
    const QSignalBlocker block1(PageControl1);
    const QSignalBlocker block2(PageControl2);
    PageControl1->setCurrentIndex(0);
    PageControl2->setCurrentIndex(0);
  }
  // The on-screen keyboard's 224 keys are made once.
  CreateKeyboard();
  // The converter's start values: no adjustment, white background, 8-point art.
  curSymbol = TakeBytes(EditSymbol->text());
  imageSize = TrackBarSize->value();
  EditImageSize->setText(QString::number(imageSize));
  EditSymbols->setText(ShowBytes(DefaultSymbolAlphabet));
  brightness = 0;
  contrast = 0;
  saturation = 0;
  bgColor = 0xFFFFFF;
  fontSize = 8;
  // No picture is open yet: the preview is empty.
  ImageOrg->SetBackground(bgColor);
  ImageOrg->SetPicture(nullptr);
  // The art font is "Courier New" 8 points at every start; it is never stored.
  FontDialog1 = FontSpec{};
  FontDialog1.family = "Courier New";
  FontDialog1.pointSize = 8;
  RichEdit1->setFont(ArtFont());
  StringGrid1->setFont(ArtFont());
  // The art picture starts as plain background, and the swatch shows that colour.
  PaintArtBackground();
  ImageColorBG->SetColor(ToQColor(bgColor));
  ColorDialog1 = bgColor;
  // The first preset symbol set is the active one.
  {
    const QSignalBlocker block(ComboBoxSet);
    ComboBoxSet->setCurrentIndex(0);
  }
  // The banner is drawn once so its page is not blank; the editor's grid starts in draw mode.
  BuildTextBanner();
  drawMode = true;
}

void TForm1::CreateAboutBox() {
  FormAbout = new TFormAbout(desktop_);
}

void TForm1::PaintArtBackground() {
  ImageASCII->SetBackground(bgColor);
  const QSize view = ImageASCII->viewport()->size();
  artPicture_ = std::make_shared<RgbImage>(qMax(1, view.width()), qMax(1, view.height()),
                                           FromTColor(bgColor));
  ImageASCII->SetPicture(artPicture_);
}

const RgbImage& TForm1::ArtPicture() const {
  return ImageASCII->Picture();
}

QFont TForm1::ArtFont() const {
  return ToQFont(FontDialog1);
}

void TForm1::FormShow() {
  if (!firstStart) return;
  firstStart = false;
  ApplyLanguage(languageName);
  if (FormLanguage) dialogs_.ShowModal(FormLanguage);
}

void TForm1::FormClose() {
  Settings settings;
  settings.languageName = languageName;
  settings.canvasWidth = canvasWidth;
  settings.canvasHeight = canvasHeight;
  settings.cellWidth = cellWidth;
  settings.cellHeight = cellHeight;
  settings.firstStart = firstStart;
  settings.TextChar = TextChar;
  settings.TextCharBG = TextCharBG;
  settings.textType = textType;
  try {
    WriteSettings(paths_.settingsFile, settings);
  } catch (const std::exception& e) {
    // Nobody is kept in a window that cannot close: the message is shown, the close goes on.
    dialogs_.ShowError(this, QString::fromUtf8(e.what()));
  }
  delete FormAbout;
  FormAbout = nullptr;
  delete FormLanguage;
  FormLanguage = nullptr;
}

void TForm1::FormCanResize() {
  PlaceKeyboard();
}

void TForm1::PageControl2Change() {
  QWidget* page = PageControl2->currentWidget();
  if (page == TabSheetText) EditText->setFocus();
  if (page == TabSheetEditor) StringGrid1->setFocus();
}

void TForm1::MLangEnglishClick() {
  languageName = "English";
  ApplyLanguage(languageName);
}

void TForm1::MLangRussianClick() {
  languageName = "Russian";
  ApplyLanguage(languageName);
}

void TForm1::MLangArabicClick() {
  languageName = "Arabic";
  ApplyLanguage(languageName);
}

void TForm1::MLangFrenchClick() {
  languageName = "French";
  ApplyLanguage(languageName);
}

void TForm1::ApplyLanguage(const std::string& name) {
  WidgetTextTargets targets(this, FormAbout);
  const AppliedLanguage applied = tessitype::ApplyLanguage(exeDir, name, targets);
  QAction* items[] = {MLangEnglish, MLangRussian, MLangArabic, MLangFrench};
  for (int i = 0; i < 4; ++i) items[i]->setChecked(i == applied.checkedMenuItem);
  // The fill-mode list shows the mode in use under its new text.
  const QSignalBlocker block(cmbTextType);
  cmbTextType->setCurrentIndex(textType >= 0 && textType < cmbTextType->count() ? textType : -1);
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  FormCanResize();
  // The language dialog comes once the window itself is on the screen.
  QMetaObject::invokeMethod(this, Guarded(this, &TForm1::FormShow), Qt::QueuedConnection);
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (!closed_) {
    closed_ = true;
    FormClose();
  }
  event->accept();
}

namespace {

QStringList LocalFiles(const QMimeData* mime) {
  QStringList files;
  if (!mime) return files;
  for (const QUrl& url : mime->urls())
    if (url.isLocalFile()) files << url.toLocalFile();
  return files;
}

}  // namespace

bool TForm1::HandleFileDrag(QDropEvent* event) {
  const QStringList files = LocalFiles(event->mimeData());
  if (files.isEmpty()) return false;
  event->acceptProposedAction();
  if (event->type() == QEvent::Drop) {
    try {
      StDropFiles1DropFiles(files);
    } catch (...) {
      ReportEscapedException();
    }
  }
  return true;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // The keyboard panel takes its size from the window's, also while its page is hidden.
  if (watched == PanelKeyboard && event->type() == QEvent::Resize) FormCanResize();
  // Files dropped anywhere on the window are the window's, also over a text box.
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      if (HandleFileDrag(static_cast<QDropEvent*>(event))) return true;
      break;
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  HandleFileDrag(event);
}

void TForm1::dropEvent(QDropEvent* event) {
  HandleFileDrag(event);
}

}  // namespace tessitype
