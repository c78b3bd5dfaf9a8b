#include "app/main_window.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>

#include "app/about_box.h"
#include "app/application.h"
#include "app/canvas_grid.h"
#include "app/controls.h"
#include "app/desktop_commands.h"
#include "app/editor_page.h"
#include "app/image_page.h"
#include "app/language_dialog.h"
#include "app/layout_helpers.h"
#include "app/text_bytes.h"
#include "app/text_fit.h"
#include "app/text_page.h"
#include "app/translators.h"
#include "app/widget_texts.h"
#include "base/version.h"
#include "i18n/apply_language.h"
#include "render/qt_font.h"
#include "settings/settings.h"

namespace tessitype {

QFont PageContext::ArtFont() const {
  return ToQFont(artFont);
}

TForm1::TForm1(WindowPaths paths, Dialogs& dialogs, Desktop& desktop, QWidget* parent)
    : QMainWindow(parent),
      paths_(std::move(paths)),
      dialogs_(dialogs),
      context_(this, dialogs, desktop, paths_),
      translators_(std::make_unique<LanguageTranslators>()) {
  setObjectName("Form1");
  setWindowTitle(kProgramCaption);
  setFont(layout::DesignFont(font()));
  setAcceptDrops(true);

  BuildMenu();
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setFixedHeight(19);
  setStatusBar(StatusBar1);

  PageControl2 = new QTabWidget(this);
  PageControl2->setObjectName("PageControl2");
  setCentralWidget(PageControl2);
  // The window may be made as small as the user likes: the pages keep their controls' places
  // and are clipped, rather than setting a minimum for the whole window.
  PageControl2->setMinimumSize(1, 1);
  image_ = new ImagePage(context_, StatusBar1);
  text_ = new TextPage(context_);
  editor_ = new EditorPage(context_);
  PageControl2->addTab(image_, "Image");
  PageControl2->addTab(image_->RtfSheet(), "RTF");
  PageControl2->addTab(text_, "Text");
  PageControl2->addTab(editor_, "Editor");
  // Hidden is not enough: Ctrl+Tab and the wheel over the tabs still reach a hidden tab.
  PageControl2->setTabVisible(1, false);
  PageControl2->setTabEnabled(1, false);
  commands_ = new DesktopCommands(context_, *image_, *text_, *editor_, this);

  // Client area 875 × 618 below the menu, centred on the desktop.
  resize(875, 618 + menuBar()->sizeHint().height());
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }

  ConnectWindow();
  ConnectImagePage();
  ConnectTextPage();
  ConnectEditorPage();
  ConnectMenuCommands();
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
  auto item = [](QMenu* m, const char* name, const char* text, const char* shortcut) {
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
  editor_->PanelKeyboard->installEventFilter(this);
  // Text boxes take drops of their own; files go to the window all the same.
  for (QWidget* child : findChildren<QWidget*>())
    if (child->acceptDrops()) child->installEventFilter(this);
  connect(MLangEnglish, &QAction::triggered, this, Guarded(this, &TForm1::MLangEnglishClick));
  connect(MLangRussian, &QAction::triggered, this, Guarded(this, &TForm1::MLangRussianClick));
  connect(MLangArabic, &QAction::triggered, this, Guarded(this, &TForm1::MLangArabicClick));
  connect(MLangFrench, &QAction::triggered, this, Guarded(this, &TForm1::MLangFrenchClick));
}

void TForm1::ConnectImagePage() {
  ImagePage& p = *image_;
  connect(p.ButtonOpenImage, &QPushButton::clicked, this,
          Guarded(this, &TForm1::ButtonOpenImageClick));
  connect(p.TrackBarSize, &QSlider::valueChanged, this, Guarded(this, &TForm1::TrackBarSizeChange));
  connect(p.TrackBarBrightness, &QSlider::valueChanged, this,
          Guarded(this, &TForm1::TrackBarBrightnessChange));
  connect(p.TrackBarContrast, &QSlider::valueChanged, this,
          Guarded(this, &TForm1::TrackBarContrastChange));
  connect(p.TrackBarSaturation, &QSlider::valueChanged, this,
          Guarded(this, &TForm1::TrackBarSaturationChange));
  connect(p.ButtonFlipH, &QPushButton::clicked, this, Guarded(this, &TForm1::ButtonFlipHClick));
  connect(p.ButtonFlipV, &QPushButton::clicked, this, Guarded(this, &TForm1::ButtonFlipVClick));
  connect(p.ButtonRotate90, &QPushButton::clicked, this,
          Guarded(this, &TForm1::ButtonRotate90Click));
  connect(p.Button180, &QPushButton::clicked, this, Guarded(this, &TForm1::Button180Click));
  connect(p.ButtonRotate270, &QPushButton::clicked, this,
          Guarded(this, &TForm1::ButtonRotate270Click));
  connect(p.ButtonRotateFree, &QPushButton::clicked, this,
          Guarded(this, &TForm1::ButtonRotateFreeClick));
  connect(p.ComboBoxSet, &QComboBox::editTextChanged, this,
          Guarded(this, &TForm1::ComboBoxSetChange));
  connect(p.EditSymbol, &QLineEdit::textChanged, this, Guarded(this, &TForm1::EditSymbolChange));
  connect(p.CheckBoxRandom, &QCheckBox::toggled, this, Guarded(this, &TForm1::CheckBoxRandomClick));
  connect(p.CheckBoxCustom, &QCheckBox::toggled, this, Guarded(this, &TForm1::CheckBoxCustomClick));
  connect(p.CheckBoxDither, &QCheckBox::toggled, this, Guarded(this, &TForm1::StyleOptionClick));
  connect(p.CheckBoxFill, &QCheckBox::toggled, this, Guarded(this, &TForm1::CheckBoxFillClick));
  connect(p.CheckBoxBlocks, &QCheckBox::toggled, this, Guarded(this, &TForm1::CheckBoxBlocksClick));
  connect(p.RadioGroupCustom, &RadioGroup::itemClicked, this,
          Guarded(this, &TForm1::RadioGroupCustomClick));
  connect(p.EditSymbols, &QLineEdit::textChanged, this, Guarded(this, &TForm1::EditSymbolsChange));
  connect(p.ImageColorBG, &ColorSwatch::mouseMoved, this,
          Guarded(this, &TForm1::ImageColorBGMouseMove));
  connect(p.ImageColorBG, &ColorSwatch::clicked, this, Guarded(this, &TForm1::ImageColorBGClick));
  connect(p.ButtonSave, &QPushButton::clicked, this, Guarded(this, &TForm1::ButtonSaveClick));
}

void TForm1::ConnectTextPage() {
  TextPage& p = *text_;
  connect(p.EditText, &QLineEdit::textChanged, this, Guarded(this, &TForm1::EditTextChange));
  connect(p.EditChar, &QLineEdit::textChanged, this, Guarded(this, &TForm1::EditCharChange));
  connect(p.EditCharBG, &QLineEdit::textChanged, this, Guarded(this, &TForm1::EditCharBGChange));
  connect(p.cmbTextType, &QComboBox::currentIndexChanged, this,
          Guarded(this, &TForm1::cmbTextTypeChange));
  connect(p.ButtonSaveText, &QPushButton::clicked, this,
          Guarded(this, &TForm1::ButtonSaveTextClick));
}

void TForm1::ConnectEditorPage() {
  EditorPage& p = *editor_;
  connect(p.SpeedButtonDraw, &QToolButton::clicked, this,
          Guarded(this, &TForm1::SpeedButtonDrawClick));
  connect(p.SpeedButtonErase, &QToolButton::clicked, this,
          Guarded(this, &TForm1::SpeedButtonEraseClick));
  connect(p.ButtonEditorClear, &QPushButton::clicked, this,
          Guarded(this, &TForm1::ButtonEditorClearClick));
  connect(p.ButtonEditorLoad, &QPushButton::clicked, this,
          Guarded(this, &TForm1::ButtonEditorLoadClick));
  connect(p.ButtonEditorSave, &QPushButton::clicked, this,
          Guarded(this, &TForm1::ButtonEditorSaveClick));
  connect(p.CSpinEditCanvasWidth, &QSpinBox::valueChanged, this,
          Guarded(this, &TForm1::CSpinEditCanvasWidthChange));
  connect(p.CSpinEditCanvasHeight, &QSpinBox::valueChanged, this,
          Guarded(this, &TForm1::CSpinEditCanvasHeightChange));
  connect(p.CSpinEditCellWidth, &QSpinBox::valueChanged, this,
          Guarded(this, &TForm1::CSpinEditCellWidthChange));
  connect(p.CSpinEditCellHeight, &QSpinBox::valueChanged, this,
          Guarded(this, &TForm1::CSpinEditCellHeightChange));
  connect(p.StringGrid1, &CanvasGrid::cellSelected, this, [this](int col, int row) {
    try {
      StringGrid1SelectCell(col, row);
    } catch (...) {
      ReportEscapedException();
    }
  });
  connect(p.StringGrid1, &CanvasGrid::pointerMoved, this,
          [this](int x, int y) { StringGrid1MouseMove(x, y); });
  connect(p.keyGroup, &QButtonGroup::idClicked, this, [this](int key) {
    try {
      KeyButtonClick(key);
    } catch (...) {
      ReportEscapedException();
    }
  });
}

void TForm1::ConnectMenuCommands() {
  connect(MExit, &QAction::triggered, this, Guarded(this, &TForm1::MExitClick));
  connect(MSetFont, &QAction::triggered, this, Guarded(this, &TForm1::MSetFontClick));
  connect(MWallpaper, &QAction::triggered, this, Guarded(this, &TForm1::MWallpaperClick));
  connect(MPrint, &QAction::triggered, this, Guarded(this, &TForm1::MPrintClick));
  connect(MContents, &QAction::triggered, this, Guarded(this, &TForm1::MContentsClick));
  connect(MAbout, &QAction::triggered, this, Guarded(this, &TForm1::MAboutClick));
}

void TForm1::FormCreate() {
  // The language dialog and the About box exist from the start, hidden until shown modally.
  FormLanguage = new TFormLanguage([this](const std::string& name) { SetLanguage(name); });
  FormAbout = new TFormAbout(context_.desktop);
  // What the last run stored; missing or odd values have already become their defaults.
  const Settings settings = ReadSettings(paths_.settingsFile);
  languageName = settings.languageName;
  firstStart = settings.firstStart;
  // The texts of the stored language, before any control shows them.
  ApplyLanguage(languageName);
  text_->Start(settings);
  editor_->Start(settings);
  // Every run starts on the Image page, whatever page was open when the window was built.
  {
    const QSignalBlocker block(PageControl2);
    PageControl2->setCurrentIndex(0);
  }
  // The on-screen keyboard's 224 keys are made once.
  editor_->CreateKeyboard();
  // The art font is "Courier New" 8 points at every start; it is never stored.
  context_.artFont = FontSpec{};
  context_.artFont.family = "Courier New";
  context_.artFont.pointSize = 8;
  image_->Start();
  editor_->ArtFontChanged();
  // The banner is drawn once so its page is not blank.
  text_->BuildTextBanner();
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
  settings.firstStart = firstStart;
  text_->StoreSettings(settings);
  editor_->StoreSettings(settings);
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
  editor_->PlaceKeyboard();
}

void TForm1::PageControl2Change() {
  QWidget* page = PageControl2->currentWidget();
  if (page == text_) text_->EditText->setFocus();
  if (page == editor_) editor_->StringGrid1->setFocus();
}

void TForm1::MLangEnglishClick() {
  SetLanguage("English");
}

void TForm1::MLangRussianClick() {
  SetLanguage("Russian");
}

void TForm1::MLangArabicClick() {
  SetLanguage("Arabic");
}

void TForm1::MLangFrenchClick() {
  SetLanguage("French");
}

void TForm1::SetLanguage(const std::string& name) {
  languageName = name;
  ApplyLanguage(languageName);
}

void TForm1::ApplyLanguage(const std::string& name) {
  // The pages' places and sizes with the design texts are the least they take.
  QWidget* const pages[] = {image_, text_, editor_};
  for (QWidget* page : pages) RememberDesign(page);
  WidgetTextTargets targets(this, FormAbout, &translators_->Messages());
  const AppliedLanguage applied = tessitype::ApplyLanguage(context_.folders.dataDir, name, targets);
  QAction* items[] = {MLangEnglish, MLangRussian, MLangArabic, MLangFrench};
  for (int i = 0; i < 4; ++i) items[i]->setChecked(i == applied.checkedMenuItem);
  // Qt's dialogs and standard buttons speak the window's language, not English beside it: they
  // change when the window's texts do, from a language file.
  if (applied.applied) translators_->UseQtLanguage(name);
  // The fill-mode list shows the mode in use under its new text.
  text_->ShowTextType();
  image_->ShowArtNotice();
  if (!applied.refusal.empty())
    StatusBar1->showMessage(
        QStringLiteral("The language file \"%1\" was not read: %2")
            .arg(QString::fromStdString(applied.file), QString::fromStdString(applied.refusal)));
  for (QWidget* page : pages) FitTexts(page);
}

// Image page

void TForm1::ButtonOpenImageClick() {
  image_->OpenSourceImage();
}
void TForm1::OpenSourceImage() {
  image_->OpenSourceImage();
}
void TForm1::StDropFiles1DropFiles(const QStringList& files) {
  image_->DropFiles(files);
}
void TForm1::TrackBarSizeChange() {
  image_->SizeChanged();
}
void TForm1::TrackBarBrightnessChange() {
  image_->BrightnessChanged();
}
void TForm1::TrackBarContrastChange() {
  image_->ContrastChanged();
}
void TForm1::TrackBarSaturationChange() {
  image_->SaturationChanged();
}
void TForm1::ButtonFlipHClick() {
  image_->FlipHorizontal();
}
void TForm1::ButtonFlipVClick() {
  image_->FlipVertical();
}
void TForm1::ButtonRotate90Click() {
  image_->Rotate(90);
}
void TForm1::Button180Click() {
  image_->Rotate(180);
}
void TForm1::ButtonRotate270Click() {
  image_->Rotate(270);
}
void TForm1::ButtonRotateFreeClick() {
  image_->RotateFree();
}
void TForm1::ComboBoxSetChange() {
  image_->ConvertImage();
}
void TForm1::EditSymbolChange() {
  image_->ConvertImage();
}
void TForm1::CheckBoxRandomClick() {
  image_->RandomClicked();
}
void TForm1::CheckBoxCustomClick() {
  image_->CustomClicked();
}
void TForm1::StyleOptionClick() {
  image_->ConvertImage();
}
void TForm1::CheckBoxFillClick() {
  image_->StyleClicked(image_->CheckBoxFill);
}
void TForm1::CheckBoxBlocksClick() {
  image_->StyleClicked(image_->CheckBoxBlocks);
}
void TForm1::RadioGroupCustomClick() {
  image_->CustomModeClicked();
}
void TForm1::EditSymbolsChange() {
  image_->CustomSymbolsChanged();
}
void TForm1::ImageColorBGMouseMove() {
  image_->BackgroundSwatchHovered();
}
void TForm1::ImageColorBGClick() {
  image_->ChooseBackground();
}

void TForm1::ButtonSaveClick() {
  image_->Save(TakeBytes(windowTitle()), WebAddress());
}

void TForm1::SaveArt(const std::string& path, int typeIndex) {
  image_->SaveArt(path, typeIndex, TakeBytes(windowTitle()), WebAddress());
}

std::string TForm1::WebAddress() const {
  if (FormAbout) return TakeBytes(FormAbout->LabelSite->text());
  return kProgramWebAddress;
}

// Text page

void TForm1::EditTextChange() {
  text_->TextChanged();
}
void TForm1::EditCharChange() {
  text_->CharChanged();
}
void TForm1::EditCharBGChange() {
  text_->CharBGChanged();
}
void TForm1::cmbTextTypeChange() {
  text_->ModeChanged();
}
void TForm1::ButtonSaveTextClick() {
  text_->Save();
}

// Editor page

void TForm1::KeyButtonClick(int key) {
  editor_->KeyClicked(key);
}
void TForm1::SpeedButtonDrawClick() {
  editor_->SetDrawMode(true);
}
void TForm1::SpeedButtonEraseClick() {
  editor_->SetDrawMode(false);
}
void TForm1::StringGrid1SelectCell(int col, int row) {
  editor_->SelectCell(col, row);
}
void TForm1::ButtonEditorClearClick() {
  editor_->Clear();
}
void TForm1::CSpinEditCanvasWidthChange() {
  editor_->CanvasWidthChanged();
}
void TForm1::CSpinEditCanvasHeightChange() {
  editor_->CanvasHeightChanged();
}
void TForm1::CSpinEditCellWidthChange() {
  editor_->CellWidthChanged();
}
void TForm1::CSpinEditCellHeightChange() {
  editor_->CellHeightChanged();
}
void TForm1::StringGrid1MouseMove(int x, int y) {
  editor_->PointerMoved(x, y);
}
void TForm1::ButtonEditorLoadClick() {
  editor_->Load();
}
void TForm1::ButtonEditorSaveClick() {
  editor_->Save();
}

// Menu commands

void TForm1::MExitClick() {
  commands_->Exit();
}
void TForm1::MSetFontClick() {
  commands_->SetFont();
}
void TForm1::MWallpaperClick() {
  commands_->SetWallpaper();
}
void TForm1::MPrintClick() {
  commands_->Print();
}
void TForm1::MContentsClick() {
  commands_->OpenContents(languageName);
}

void TForm1::MAboutClick() {
  // The box shows the texts of the language in use, also after a language file changed.
  ApplyLanguage(languageName);
  dialogs_.ShowModal(FormAbout);
}

// Events of the window as a whole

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
  if (watched == editor_->PanelKeyboard && event->type() == QEvent::Resize) FormCanResize();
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
