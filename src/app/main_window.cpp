#include "app/main_window.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QMetaMethod>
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
#include <cstring>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <utility>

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
  text_ = new TextPage(context_, StatusBar1);
  editor_ = new EditorPage(context_);
  PageControl2->addTab(image_, "Image");
  PageControl2->addTab(image_->RtfSheet(), "RTF");
  PageControl2->addTab(text_, "Text");
  PageControl2->addTab(editor_, "Editor");
  // Hidden is not enough: Ctrl+Tab and the wheel over the tabs still reach a hidden tab.
  PageControl2->setTabVisible(1, false);
  PageControl2->setTabEnabled(1, false);
  commands_ = new DesktopCommands(context_, *image_, *text_, *editor_, this);
  // Every control's design hint, before any language file replaces it.
  WidgetTextTargets hints(this, nullptr);
  for (const LanguageKey& key : LanguageKeys())
    if (key.kind == TextKind::Hint) hints.setText(key, key.englishText);
  for (const LanguageKey& key : ProgramTextKeys())
    if (key.kind == TextKind::Hint) hints.setText(key, key.englishText);

  // Client area 875 × 618 below the menu, centred on the desktop.
  resize(875, 618 + menuBar()->sizeHint().height());
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }

  ConnectWindow();
  FormCreate();
}

TForm1::~TForm1() {
  // The pages go after this body; a box that loses the focus on the way (the typed width's
  // editingFinished) must not reach a window that is no longer whole.
  for (QObject* child : findChildren<QObject*>())
    QObject::disconnect(child, nullptr, this, nullptr);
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
  MOpen = item(MFile, "MOpen", FindLanguageKey("MOpen->Caption")->englishText, "Ctrl+O");
  MSave = item(MFile, "MSave", FindLanguageKey("MSave->Caption")->englishText, "Ctrl+S");
  MPrint = item(MFile, "MPrint", "Print", "Ctrl+P");
  N1 = MFile->addSeparator();
  N1->setObjectName("N1");
  MExit = item(MFile, "MExit", "Exit", "Ctrl+Q");
  MSettings = menu(nullptr, "MSettings", "Settings");
  MSetFont = item(MSettings, "MSetFont", "Set Font", "Ctrl+F");
  MWallpaper = item(MSettings, "MWallpaper", "Set On Desktop", "Ctrl+D");
  MLanguage = menu(MSettings, "MLanguage", "Language");
  QAction** languageItems[] = {&MLangEnglish, &MLangRussian, &MLangArabic, &MLangFrench};
  for (size_t i = 0; i < LanguageMenuItems().size(); ++i) {
    const std::string name = LanguageMenuItems()[i].menuItem;
    const std::string text = LanguageMenuText(i, FindLanguageKey(name + "->Caption")->englishText);
    *languageItems[i] = item(MLanguage, name.c_str(), text.c_str(), nullptr);
    (*languageItems[i])->setCheckable(true);
  }
  MLangEnglish->setChecked(true);
  MHelp = menu(nullptr, "MHelp", "Help");
  MContents = item(MHelp, "MContents", "Contents", nullptr);
  MAbout = item(MHelp, "MAbout", "About", nullptr);
}

namespace {

// Keeps a handler's type out of deduction, so that a lambda converts to it.
template <typename T>
struct Exactly {
  using type = T;
};

template <typename Control>
Control* ControlNamed(TForm1& form, const char* name) {
  auto* control = form.findChild<Control*>(QString::fromLatin1(name));
  if (!control) throw std::logic_error(std::string("the window has no control named ") + name);
  return control;
}

}  // namespace

struct TForm1::Handler {
  // A handler that takes none of the signal's arguments.
  template <typename Control, typename... Args>
  Handler(const char* objectName, void (Control::*signal)(Args...), void (*handler)(TForm1&))
      : object(objectName), signalName(QMetaMethod::fromSignal(signal).name()), run(handler) {
    connect = [objectName, signal, handler](TForm1& form) {
      TForm1* f = &form;
      QObject::connect(ControlNamed<Control>(form, objectName), signal, f, [f, handler] {
        try {
          handler(*f);
        } catch (...) {
          ReportEscapedException();
        }
      });
    };
  }
  // A handler that takes all of the signal's arguments.
  template <typename Control, typename... Args, typename = std::enable_if_t<(sizeof...(Args) > 0)>>
  Handler(const char* objectName, void (Control::*signal)(Args...),
          typename Exactly<void (*)(TForm1&, Args...)>::type handler)
      : object(objectName), signalName(QMetaMethod::fromSignal(signal).name()) {
    connect = [objectName, signal, handler](TForm1& form) {
      TForm1* f = &form;
      QObject::connect(ControlNamed<Control>(form, objectName), signal, f,
                       [f, handler](Args... args) {
                         try {
                           handler(*f, args...);
                         } catch (...) {
                           ReportEscapedException();
                         }
                       });
    };
  }

  const char* object;
  QByteArray signalName;
  void (*run)(TForm1&) = nullptr;  // null when the handler takes the signal's arguments
  std::function<void(TForm1&)> connect;
};

// What the window does on each event of its controls, in the order they are connected.
const std::vector<TForm1::Handler>& TForm1::Handlers() {
  static const std::vector<Handler> table = {
      // The window
      {"PageControl2", &QTabWidget::currentChanged,
       [](TForm1& f) {
         QWidget* page = f.PageControl2->currentWidget();
         if (page == f.text_) f.text_->TakeFocus();
         if (page == f.editor_) f.editor_->TakeFocus();
         f.MOpen->setEnabled(page != f.text_);
       }},
      {"MLangEnglish", &QAction::triggered, [](TForm1& f) { f.SetLanguage("English"); }},
      {"MLangRussian", &QAction::triggered, [](TForm1& f) { f.SetLanguage("Russian"); }},
      {"MLangArabic", &QAction::triggered, [](TForm1& f) { f.SetLanguage("Arabic"); }},
      {"MLangFrench", &QAction::triggered, [](TForm1& f) { f.SetLanguage("French"); }},

      // Image page
      {"ButtonOpenImage", &QPushButton::clicked, [](TForm1& f) { f.image_->OpenSourceImage(); }},
      {"TrackBarSize", &QSlider::valueChanged, [](TForm1& f) { f.image_->SizeChanged(); }},
      {"TrackBarBrightness", &QSlider::valueChanged,
       [](TForm1& f) { f.image_->BrightnessChanged(); }},
      {"TrackBarContrast", &QSlider::valueChanged, [](TForm1& f) { f.image_->ContrastChanged(); }},
      {"TrackBarSaturation", &QSlider::valueChanged,
       [](TForm1& f) { f.image_->SaturationChanged(); }},
      {"ButtonFlipH", &QPushButton::clicked, [](TForm1& f) { f.image_->FlipHorizontal(); }},
      {"ButtonFlipV", &QPushButton::clicked, [](TForm1& f) { f.image_->FlipVertical(); }},
      {"ButtonRotate90", &QPushButton::clicked, [](TForm1& f) { f.image_->Rotate(90); }},
      {"Button180", &QPushButton::clicked, [](TForm1& f) { f.image_->Rotate(180); }},
      {"ButtonRotate270", &QPushButton::clicked, [](TForm1& f) { f.image_->Rotate(270); }},
      {"ButtonRotateFree", &QPushButton::clicked, [](TForm1& f) { f.image_->RotateFree(); }},
      {"ComboBoxSet", &QComboBox::editTextChanged, [](TForm1& f) { f.image_->ConvertImage(); }},
      {"EditSymbol", &QLineEdit::textChanged, [](TForm1& f) { f.image_->ConvertImage(); }},
      {"CheckBoxRandom", &QCheckBox::toggled, [](TForm1& f) { f.image_->RandomClicked(); }},
      {"CheckBoxCustom", &QCheckBox::toggled, [](TForm1& f) { f.image_->CustomClicked(); }},
      {"CheckBoxDither", &QCheckBox::toggled, [](TForm1& f) { f.image_->ConvertImage(); }},
      {"ComboBoxStyle", &QComboBox::currentIndexChanged,
       [](TForm1& f) { f.image_->StyleChanged(); }},
      {"RadioGroupCustom", &RadioGroup::itemClicked,
       [](TForm1& f) { f.image_->CustomModeClicked(); }},
      {"EditSymbols", &QLineEdit::textChanged, [](TForm1& f) { f.image_->CustomSymbolsChanged(); }},
      {"ImageColorBG", &ColorSwatch::mouseMoved,
       [](TForm1& f) { f.image_->BackgroundSwatchHovered(); }},
      {"ImageColorBG", &ColorSwatch::clicked, [](TForm1& f) { f.image_->ChooseBackground(); }},
      {"ButtonSave", &QPushButton::clicked,
       [](TForm1& f) { f.image_->Save(TakeBytes(f.windowTitle()), f.WebAddress()); }},
      {"EditImageSize", &QLineEdit::editingFinished, [](TForm1& f) { f.image_->SizeTyped(); }},
      {"ButtonEditInEditor", &QToolButton::clicked, [](TForm1& f) { f.EditInEditor(); }},
      {"MEditInEditor", &QAction::triggered, [](TForm1& f) { f.EditInEditor(); }},

      // Text page
      {"EditText", &QLineEdit::textChanged, [](TForm1& f) { f.text_->TextChanged(); }},
      {"EditChar", &QLineEdit::textChanged, [](TForm1& f) { f.text_->CharChanged(); }},
      {"EditCharBG", &QLineEdit::textChanged, [](TForm1& f) { f.text_->CharBGChanged(); }},
      {"cmbTextType", &QComboBox::currentIndexChanged, [](TForm1& f) { f.text_->ModeChanged(); }},
      {"ButtonSaveText", &QPushButton::clicked, [](TForm1& f) { f.text_->Save(); }},

      // Editor page
      {"SpeedButtonDraw", &QToolButton::clicked, [](TForm1& f) { f.editor_->SetDrawMode(true); }},
      {"SpeedButtonErase", &QToolButton::clicked, [](TForm1& f) { f.editor_->SetDrawMode(false); }},
      {"SpeedButtonSelect", &QToolButton::clicked,
       [](TForm1& f) { f.editor_->SetTool(EditorTool::kSelect); }},
      {"SpeedButtonLine", &QToolButton::clicked,
       [](TForm1& f) { f.editor_->SetTool(EditorTool::kLine); }},
      {"SpeedButtonRectangle", &QToolButton::clicked,
       [](TForm1& f) { f.editor_->SetTool(EditorTool::kRectangle); }},
      {"SpeedButtonFill", &QToolButton::clicked,
       [](TForm1& f) { f.editor_->SetTool(EditorTool::kFill); }},
      {"StringGrid1", &CanvasGrid::gestureStarted,
       [](TForm1& f, int col, int row, bool shift) { f.editor_->GestureStarted(col, row, shift); }},
      {"StringGrid1", &CanvasGrid::gestureMoved,
       [](TForm1& f, int col, int row) { f.editor_->GestureMoved(col, row); }},
      {"StringGrid1", &CanvasGrid::gestureEnded,
       [](TForm1& f, int col, int row) { f.editor_->GestureEnded(col, row); }},
      {"StringGrid1", &CanvasGrid::zoomWheel,
       [](TForm1& f, int steps, QPoint anchor) { f.editor_->ZoomGrid(steps, anchor); }},
      {"ButtonEditorClear", &QPushButton::clicked, [](TForm1& f) { f.editor_->Clear(); }},
      {"ButtonEditorLoad", &QPushButton::clicked, [](TForm1& f) { f.editor_->Load(); }},
      {"ButtonEditorSave", &QPushButton::clicked, [](TForm1& f) { f.editor_->Save(); }},
      {"CSpinEditCanvasWidth", &QSpinBox::valueChanged,
       [](TForm1& f) { f.editor_->CanvasWidthChanged(); }},
      {"CSpinEditCanvasHeight", &QSpinBox::valueChanged,
       [](TForm1& f) { f.editor_->CanvasHeightChanged(); }},
      {"CSpinEditCellWidth", &QSpinBox::valueChanged,
       [](TForm1& f) { f.editor_->CellWidthChanged(); }},
      {"CSpinEditCellHeight", &QSpinBox::valueChanged,
       [](TForm1& f) { f.editor_->CellHeightChanged(); }},
      {"StringGrid1", &CanvasGrid::cellSelected,
       [](TForm1& f, int col, int row) { f.editor_->SelectCell(col, row); }},
      {"StringGrid1", &CanvasGrid::cellPicked,
       [](TForm1& f, int col, int row) { f.editor_->PickColors(col, row); }},
      {"EditorColorFG", &ColorSwatch::mouseMoved,
       [](TForm1& f) { f.editor_->ForegroundSwatchHovered(); }},
      {"EditorColorFG", &ColorSwatch::clicked, [](TForm1& f) { f.editor_->ChooseForeground(); }},
      {"EditorColorBG", &ColorSwatch::mouseMoved,
       [](TForm1& f) { f.editor_->BackgroundSwatchHovered(); }},
      {"EditorColorBG", &ColorSwatch::clicked, [](TForm1& f) { f.editor_->ChooseBackground(); }},
      // x, y: the pointer in the grid's viewport, pixels.
      {"StringGrid1", &CanvasGrid::pointerMoved,
       [](TForm1& f, int x, int y) { f.editor_->PointerMoved(x, y); }},
      {"keyGroup", &QButtonGroup::idClicked,
       [](TForm1& f, int key) { f.editor_->KeyClicked(key); }},

      // Menu commands
      {"MOpen", &QAction::triggered,
       [](TForm1& f) {
         QWidget* page = f.PageControl2->currentWidget();
         if (page == f.image_) f.image_->OpenSourceImage();
         if (page == f.editor_) f.editor_->Load();
       }},
      {"MSave", &QAction::triggered,
       [](TForm1& f) {
         QWidget* page = f.PageControl2->currentWidget();
         if (page == f.image_) f.image_->Save(TakeBytes(f.windowTitle()), f.WebAddress());
         if (page == f.text_) f.text_->Save();
         if (page == f.editor_) f.editor_->Save();
       }},
      {"MExit", &QAction::triggered, [](TForm1& f) { f.commands_->Exit(); }},
      {"MSetFont", &QAction::triggered, [](TForm1& f) { f.commands_->SetFont(); }},
      {"MWallpaper", &QAction::triggered, [](TForm1& f) { f.commands_->SetWallpaper(); }},
      {"MPrint", &QAction::triggered, [](TForm1& f) { f.commands_->Print(); }},
      {"MContents", &QAction::triggered,
       [](TForm1& f) { f.commands_->OpenContents(f.languageName); }},
      {"MAbout", &QAction::triggered,
       [](TForm1& f) {
         // The box shows the texts of the language in use, also after a language file changed.
         f.ApplyLanguage(f.languageName);
         f.dialogs_.ShowModal(f.FormAbout);
       }},
  };
  return table;
}

void TForm1::ConnectWindow() {
  for (const Handler& handler : Handlers()) handler.connect(*this);
  // Text boxes take drops of their own; files go to the window all the same.
  for (QWidget* child : findChildren<QWidget*>())
    if (child->acceptDrops()) child->installEventFilter(this);
}

void TForm1::Handle(const char* objectName, const char* signal) {
  const Handler* found = nullptr;
  for (const Handler& handler : Handlers()) {
    if (std::strcmp(handler.object, objectName) != 0 || !handler.run) continue;
    if (signal && handler.signalName != signal) continue;
    if (found)
      throw std::logic_error(std::string("name the signal of ") + objectName + " to handle");
    found = &handler;
  }
  if (!found)
    throw std::logic_error(std::string("the window handles no such signal of ") + objectName);
  found->run(*this);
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
  image_->Start(settings);
  editor_->ArtFontChanged();
  // The banner is drawn once so its page is not blank.
  text_->BuildTextBanner();
}

void TForm1::FormShow() {
  if (firstStart) {
    firstStart = false;
    ApplyLanguage(languageName);
    if (FormLanguage) dialogs_.ShowModal(FormLanguage);
  }
  // Taken once: a second show opens nothing again.
  const QStringList files = std::exchange(startFiles_, {});
  if (!files.isEmpty()) image_->DropFiles(files);
}

void TForm1::FormClose() {
  Settings settings;
  settings.languageName = languageName;
  settings.firstStart = firstStart;
  text_->StoreSettings(settings);
  editor_->StoreSettings(settings);
  image_->StoreSettings(settings);
  try {
    WriteSettings(paths_.settingsFile, settings);
  } catch (const std::exception& e) {
    // Nobody is kept in a window that cannot close: the message is shown, the close goes on.
    dialogs_.ShowError(this, ErrorMessage(e));
  }
  delete FormAbout;
  FormAbout = nullptr;
  delete FormLanguage;
  FormLanguage = nullptr;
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
  editor_->ShowAccessibleTexts();
  image_->ShowArtNotice();
  image_->ShowZoom();
  if (!applied.refusal.empty())
    StatusBar1->showMessage(
        QStringLiteral("The language file \"%1\" was not read: %2")
            .arg(QString::fromStdString(applied.file), QString::fromStdString(applied.refusal)));
  for (QWidget* page : pages) FitTexts(page);
}

void TForm1::EditInEditor() {
  std::vector<std::vector<CanvasCell>> cells = image_->ArtCanvasCells();
  if (cells.empty()) return;  // no art yet
  if (!editor_->OpenCells(std::move(cells))) return;
  PageControl2->setCurrentWidget(editor_);
}

void TForm1::SaveArt(const std::string& path, int typeIndex) {
  image_->SaveArt(path, typeIndex, TakeBytes(windowTitle()), WebAddress());
}

std::string TForm1::WebAddress() const {
  if (FormAbout) return TakeBytes(FormAbout->LabelSite->text());
  return kProgramWebAddress;
}

// Events of the window as a whole

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  editor_->PlaceKeyboard();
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

QStringList StartFiles(const QStringList& arguments, QStringList* ignored) {
  QStringList files;
  bool options = true;
  for (const QString& argument : arguments) {
    if (options && argument == QLatin1String("--")) {
      options = false;
      continue;
    }
    if (options && argument.startsWith('-')) {
      if (ignored) *ignored << argument;
      continue;
    }
    // File managers may pass addresses; a name with a colon in it stays a name.
    const QUrl url(argument);
    const QString path =
        argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) && url.isLocalFile()
            ? url.toLocalFile()
            : argument;
    files << QFileInfo(path).absoluteFilePath();
  }
  return files;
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
  const QMimeData* mime = event->mimeData();
  const QStringList files = LocalFiles(mime);
  // Picture data too (a picture dragged out of a browser), as a paste takes it.
  if (files.isEmpty() && !(mime && mime->hasImage())) return false;
  event->acceptProposedAction();
  if (event->type() == QEvent::Drop) {
    try {
      // The first of the dropped files is loaded; the others are ignored.
      if (!files.isEmpty())
        image_->DropFiles(files);
      else
        image_->OpenPictureData(mime);
    } catch (...) {
      ReportEscapedException();
    }
  }
  return true;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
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
