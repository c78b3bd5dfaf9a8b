#pragma once
// TForm1, the main window: every control under its object name, the state the tools share,
// start-up and close. The window is split by page: the layout of each page and the handlers of
// each tool live in their own files; this header is the one place that declares them.
//
// A new tool's handlers go into a file of their own (here or in the tool's folder, listed in
// window.cmake), with a Connect... function called from the constructor beside
// ConnectImagePage, so that FormCreate's setting of control values runs them. Connect through
// Guarded(this, &TForm1::Handler): what escapes a handler is then shown, not unwound through
// Qt. Selections set by the program (cmbTextType, the page controls) are set under a
// QSignalBlocker, so index-change signals see user choices only.

#include <QMainWindow>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "banner/text_banner.h"
#include "base/font_spec.h"
#include "convert/adjusted_picture.h"
#include "convert/converter.h"
#include "convert/rgb_image.h"
#include "editor/canvas.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QStatusBar;
class QTabWidget;
class QTableView;
class QTextEdit;
class QToolButton;

namespace tessitype {

class CanvasGrid;
class CanvasModel;
class ColorSwatch;
class Desktop;
class ImageView;
class LimitedEdit;
class RadioGroup;
class TFormAbout;
class TFormLanguage;
class TextPanel;

// Where the window finds its files.
struct WindowPaths {
  std::string exeDir;        // the executable's folder, ending in "/"
  std::string settingsFile;  // full path of the settings file
};

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window and runs FormCreate. The dialogs and the desktop must outlive it.
  TForm1(WindowPaths paths, Dialogs& dialogs, Desktop& desktop, QWidget* parent = nullptr);
  ~TForm1() override;

  // ---- Handlers of the window as a whole (main_window.cpp) ----
  void FormCreate();
  void FormShow();
  void FormClose();  // writes the settings; a failed write is shown and the close goes on
  void FormCanResize();
  void PageControl2Change();
  void MLangEnglishClick();
  void MLangRussianClick();
  void MLangArabicClick();
  void MLangFrenchClick();
  // Sets every text of the windows for the language `name` and moves the menu check mark.
  void ApplyLanguage(const std::string& name);

  // ---- Image page: the picture (image_page.cpp) ----
  void ButtonOpenImageClick();
  void OpenSourceImage();
  // The first of the dropped files is loaded; the others are ignored.
  void StDropFiles1DropFiles(const QStringList& files);
  void TrackBarSizeChange();
  void TrackBarBrightnessChange();
  void TrackBarContrastChange();
  void TrackBarSaturationChange();
  void ButtonFlipHClick();
  void ButtonFlipVClick();
  void ButtonRotate90Click();
  void Button180Click();
  void ButtonRotate270Click();
  void ButtonRotateFreeClick();

  // ---- Image page: symbol options and conversion (symbol_options.cpp, convert_image.cpp) ----
  void ComboBoxSetChange();
  void EditSymbolChange();
  void CheckBoxRandomClick();
  void CheckBoxCustomClick();
  void RadioGroupCustomClick();
  void EditSymbolsChange();
  void ImageColorBGMouseMove();
  void ImageColorBGClick();
  // Converts the working image with the options of the controls and shows the art.
  void ConvertImage();
  // Fills RichEdit1 with the art lines in the art font, when it does not hold them yet.
  void UpdateRichEdit1();

  // The options of the symbol controls, the background colour and the art font's size.
  ConvertOptions GatherConvertOptions() const;

  // ---- Image page: saving the art (save_command.cpp) ----
  void ButtonSaveClick();
  // While the save dialog is open: the name box's text with the extension of type
  // `filterIndex` (1-based), to be written back into the box.
  QString SaveDialog1TypeChange(int filterIndex, const QString& nameText);
  // Writes the art to `path` in the output of save type `typeIndex` (1 to 7; others do
  // nothing). Throws Error naming the file when it cannot be written.
  void SaveArt(const std::string& path, int typeIndex);
  // The web address the saved documents name: the About box's link text, in the code page.
  std::string WebAddress() const;

  // ---- Text page (banner_view.cpp) ----
  // Redraws the banner in RichEditText from EditText, TextChar, TextCharBG, the selected mode
  // and the art font.
  void BuildTextBanner();
  void EditTextChange();  // rebuilds only while EditText has the keyboard focus
  void EditCharChange();
  void EditCharBGChange();
  void cmbTextTypeChange();
  void ButtonSaveTextClick();
  // RichEditText's lines as they stand, edits included, as bytes in the code page.
  std::vector<std::string> BannerViewLines() const;

  // ---- Editor page (editor_view.cpp) ----
  // Creates the 224 keyboard buttons in PanelKeyboard, key "#" down, and sets drawChar.
  void CreateKeyboard();
  // Moves the keyboard buttons to their places for PanelKeyboard's size, in the art font.
  void PlaceKeyboard();
  // Gives the grid canvasWidth × canvasHeight cells of cellWidth × cellHeight pixels.
  void ShowCanvasSize();
  void KeyButtonClick(int key);
  void SpeedButtonDrawClick();
  void SpeedButtonEraseClick();
  // Writes the cell that has become current (drawChar, or a blank in erase mode).
  void StringGrid1SelectCell(int col, int row);
  void ButtonEditorClearClick();
  void CSpinEditCanvasWidthChange();
  void CSpinEditCanvasHeightChange();
  void CSpinEditCellWidthChange();
  void CSpinEditCellHeightChange();
  // x, y: the pointer in the grid's viewport, pixels.
  void StringGrid1MouseMove(int x, int y);
  void ButtonEditorLoadClick();
  void ButtonEditorSaveClick();

  // ---- Desktop commands (desktop_commands.cpp) ----
  void MExitClick();
  void MSetFontClick();
  void MWallpaperClick();
  void MPrintClick();
  void MContentsClick();
  void MAboutClick();

  // The art picture (what ImageASCII shows; raster save, printing and the wallpaper use it).
  const RgbImage& ArtPicture() const;
  // The art font (FontDialog1's font) as a QFont.
  QFont ArtFont() const;
  Dialogs& DialogsInUse() const { return dialogs_; }
  Desktop& DesktopInUse() const { return desktop_; }

  // ---- Controls, named as their objects ----
  // Menu
  QMenu* MFile = nullptr;
  QAction* MPrint = nullptr;
  QAction* N1 = nullptr;
  QAction* MExit = nullptr;
  QMenu* MSettings = nullptr;
  QAction* MSetFont = nullptr;
  QAction* MWallpaper = nullptr;
  QMenu* MLanguage = nullptr;
  QAction* MLangEnglish = nullptr;
  QAction* MLangRussian = nullptr;
  QAction* MLangArabic = nullptr;
  QAction* MLangFrench = nullptr;
  QMenu* MHelp = nullptr;
  QAction* MContents = nullptr;
  QAction* MAbout = nullptr;

  QTabWidget* PageControl2 = nullptr;
  QWidget* TabSheetImage = nullptr;
  QWidget* TabSheetRTF = nullptr;
  QWidget* TabSheetText = nullptr;
  QWidget* TabSheetEditor = nullptr;
  QStatusBar* StatusBar1 = nullptr;

  // Image page
  QFrame* PanelOptions = nullptr;
  QFrame* PanelPreview = nullptr;
  ImageView* ImageOrg = nullptr;
  TextPanel* PanelSize = nullptr;
  QPushButton* ButtonOpenImage = nullptr;
  QPushButton* ButtonSave = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheetColor = nullptr;
  QWidget* TabSheetRotation = nullptr;
  QLabel* LabelBrightness = nullptr;
  QLabel* LabelContrast = nullptr;
  QLabel* LabelSaturation = nullptr;
  QSlider* TrackBarBrightness = nullptr;
  QSlider* TrackBarContrast = nullptr;
  QSlider* TrackBarSaturation = nullptr;
  QPushButton* ButtonFlipH = nullptr;
  QPushButton* ButtonRotate90 = nullptr;
  QPushButton* ButtonFlipV = nullptr;
  QPushButton* Button180 = nullptr;
  QPushButton* ButtonRotateFree = nullptr;
  QPushButton* ButtonRotate270 = nullptr;
  QLabel* LabelSet = nullptr;
  QComboBox* ComboBoxSet = nullptr;
  QGroupBox* GroupBoxOptions = nullptr;
  QLabel* LabelSymbol = nullptr;
  LimitedEdit* EditSymbol = nullptr;
  QCheckBox* CheckBoxRandom = nullptr;
  QLabel* LabelBG = nullptr;
  ColorSwatch* ImageColorBG = nullptr;
  QLabel* LabelFontSize = nullptr;
  QSlider* TrackBarSize = nullptr;
  LimitedEdit* EditImageSize = nullptr;
  QFrame* PanelSymbols = nullptr;
  QCheckBox* CheckBoxCustom = nullptr;
  RadioGroup* RadioGroupCustom = nullptr;
  QLineEdit* EditSymbols = nullptr;
  ImageView* ImageASCII = nullptr;

  // RTF page (its tab is never shown)
  QTextEdit* RichEdit1 = nullptr;

  // Text page
  QFrame* PanelTextTop = nullptr;
  QFrame* PanelText = nullptr;
  QLabel* LabelText = nullptr;
  QLineEdit* EditText = nullptr;
  QLabel* LabelChar = nullptr;
  LimitedEdit* EditChar = nullptr;
  QLabel* LabelCharBG = nullptr;
  LimitedEdit* EditCharBG = nullptr;
  QComboBox* cmbTextType = nullptr;
  QPushButton* ButtonSaveText = nullptr;
  QTextEdit* RichEditText = nullptr;

  // Editor page
  QFrame* PanelEditorLeft = nullptr;
  QFrame* PanelKeyboard = nullptr;
  QToolButton* SpeedButtonDraw = nullptr;
  QToolButton* SpeedButtonErase = nullptr;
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
  CanvasGrid* StringGrid1 = nullptr;

  // Dialog components: what each dialog keeps between uses.
  FileDialogSettings SaveDialog1;
  FileDialogSettings OpenImageEnDialog1;
  FileDialogSettings OpenDialog1;
  FileDialogSettings SaveDialog2;
  FileDialogSettings SaveDialog3;
  FontSpec FontDialog1;     // the art font
  TColor ColorDialog1 = 0;  // the colour the colour dialog showed last

  // Secondary windows, created by FormCreate and destroyed by FormClose.
  TFormLanguage* FormLanguage = nullptr;
  TFormAbout* FormAbout = nullptr;

  // ---- Main window state ----
  std::string exeDir;
  std::string helpFileEn;
  std::string helpFileRu;
  std::string languageName;
  bool firstStart = false;
  int canvasWidth = 0;
  int canvasHeight = 0;
  int cellWidth = 0;
  int cellHeight = 0;
  std::string TextChar;
  std::string TextCharBG;
  int textType = 0;
  TColor bgColor = 0;
  int fontSize = 0;  // points
  int imageSize = 0;
  int brightness = 0;
  int contrast = 0;
  int saturation = 0;
  AdjustedPicture preview;   // the picture ImageOrg shows
  AdjustedPicture workView;  // the working image, never shown
  std::string symbolSet;
  std::string curSymbol;
  std::vector<std::string> artLines;
  std::vector<std::string> docLines;
  std::string artTitle;
  std::string imageFileName;  // the name as the file system gives it (UTF-8)
  int keysPerRow = 38;
  int keyCount = 224;
  bool drawMode = false;
  std::string drawChar;
  std::string cellText;
  int hoverCol = -1;
  int hoverRow = -1;
  std::vector<QToolButton*> keyButtons;
  QButtonGroup* keyGroup = nullptr;
  Canvas canvas;
  CanvasModel* gridModel = nullptr;
  BannerRandom bannerRandom;  // one sequence for the whole run
  std::string editorFileName;
  std::string rotationText;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Layout, one function per part of the window (each in its own file).
  void BuildMenu();
  void BuildImagePage();
  void BuildRtfPage();
  void BuildTextPage();
  void BuildEditorPage();
  void ConnectImagePage();
  void ConnectSymbolOptions();
  void ConnectSave();
  void ConnectTextPage();
  void ConnectEditorPage();
  void ConnectDesktopCommands();
  void ConnectWindow();
  void CreateAboutBox();

  // Loads `path` into the preview and the working image and converts (the steps after the
  // open dialog). Throws Error naming the file when it cannot be read; nothing changes then.
  void LoadSourcePicture(const QString& path);
  // A drag or drop that carries local files: accepted, and on a drop the first file is loaded.
  // False for anything else.
  bool HandleFileDrag(QDropEvent* event);
  // Resamples the working image from the preview at imageSize.
  void ResampleWorkingImage();
  void ShowPreview();
  void ShowImageSize();
  void ApplyAdjustment();
  void RotateBoth(double degrees);
  void PaintArtBackground();

  WindowPaths paths_;
  Dialogs& dialogs_;
  Desktop& desktop_;
  bool shownOnce_ = false;
  bool closed_ = false;
  bool richEditCurrent_ = false;  // RichEdit1 holds the current art lines
  std::shared_ptr<const RgbImage> artPicture_;
};

}  // namespace tessitype
