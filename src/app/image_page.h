#pragma once
// The Image page: the picture and its preview, the adjustments, flips and rotations, the
// symbol options, the art view and saving the art; and the hidden RTF page, whose rich text
// copy of the art goes with the RTF save.

#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "convert/adjusted_picture.h"
#include "convert/converter.h"
#include "convert/rgb_image.h"
#include "editor/canvas.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QTemporaryDir;
class QPushButton;
class QSlider;
class QStatusBar;
class QTabWidget;
class QTextEdit;
class QVBoxLayout;

class QToolButton;

namespace tessitype {

class ArtLayout;
class ByteSink;
class ColorSwatch;
class ImageView;
class LimitedEdit;
class RadioGroup;
class TextPanel;
struct PageContext;

struct Settings;

// The Style drop-down's entries, in its order: the style, the word the settings file keeps for
// it (the command line's --style name), and the language key of its caption (whose English
// text is the design caption). A new style is one row here and its key in the language files.
struct StyleEntry {
  ArtStyle style;
  const char* settingName;
  const char* captionKey;
};
const std::vector<StyleEntry>& StyleEntries();

// The picture open dialog's type list: the common graphic files, all files, then one entry
// per format.
std::vector<FileFilter> PictureOpenFilter();

class ImagePage : public QWidget {
  Q_OBJECT

 public:
  // The page is "TabSheetImage"; the RTF page ("TabSheetRTF") is made beside it.
  ImagePage(PageContext& context, QStatusBar* statusBar, QWidget* parent = nullptr);
  ~ImagePage() override;

  QWidget* RtfSheet() const { return TabSheetRTF; }
  // The start values: no picture, no adjustment, white background, the first preset set, and
  // the stored style (Text for a word no entry has).
  void Start(const Settings& settings);
  // The style's word: the chosen entry's, or the stored word while the drop-down has not
  // changed (so that a style this version lacks is kept); the views' zooms.
  void StoreSettings(Settings& settings) const;

  // The picture.
  void OpenSourceImage();
  // Loads the first file; the others are ignored.
  void DropFiles(const QStringList& files);
  // Opens what a clipboard or a drop holds: the first local file of a file list, else picture
  // data (named "clipboard"). False when it holds neither; throws Error as an open does.
  bool OpenPictureData(const QMimeData* data);

  // The clipboard: the art as text, as an HTML fragment with its colours and as a picture,
  // all at once or one of them; a picture from the clipboard as the source picture.
  enum class Copied { kAll, kText, kHtml, kPicture };
  void CopyArt(Copied what);
  void PastePicture();
  void SizeChanged();
  // The width typed into the box beside the slider: the slider takes it, within its limits.
  void SizeTyped();
  void BrightnessChanged();
  void ContrastChanged();
  void SaturationChanged();
  void FlipHorizontal();
  void FlipVertical();
  void Rotate(double degrees);
  void RotateFree();

  // The symbol options.
  void RandomClicked();
  void CustomClicked();
  void CustomModeClicked();
  void CustomSymbolsChanged();
  // Another entry of the Style drop-down: the art is converted in that style.
  void StyleChanged();
  void BackgroundSwatchHovered();
  void ChooseBackground();

  // Converts the working image with the options of the controls and shows the art.
  void ConvertImage();
  // The status bar's notice about the art: shown, in the language in use, while the art
  // picture is clipped; cleared otherwise.
  void ShowArtNotice();
  // The status bar's zooms of the preview and the art view, in the language in use.
  void ShowZoom();
  // Fills the RTF page with the art lines in the art font, when it does not hold them yet.
  void UpdateRichEdit1();
  // After the art font changed: the views in the new font, the art converted again.
  void ArtFontChanged();
  // The options of the symbol controls, the background colour and the art font's size.
  ConvertOptions GatherConvertOptions() const;

  // Saving: the save dialog, then the art in the chosen type. `caption` and `webAddress` are
  // the documents' footer.
  void Save(const std::string& caption, const std::string& webAddress);
  // While the save dialog is open: the name box's text with the extension of type
  // `filterIndex` (1-based), to be written back into the box.
  QString SaveTypeChange(int filterIndex, const QString& nameText) const;
  // Writes the art to `path` in the output of save type `typeIndex` (1 to kSaveTypeCount;
  // others do nothing). `caption` and `webAddress` are the documents' footer. Throws Error naming
  // the file when it cannot be written.
  void SaveArt(const std::string& path, int typeIndex, const std::string& caption,
               const std::string& webAddress);

  // What the page shows and holds.
  // The whole art picture as the view has it, margins to the view's size included, painted now
  // (the art view paints only what it shows). Before any art, the background at the view's size.
  RgbImage ArtPicture() const;
  // The art alone, every cell's box and no more, whatever the window's size: what picture
  // saves, printing and the wallpaper use (tessitype-convert draws the same). Before any art,
  // as ArtPicture.
  RgbImage ArtOwnPicture() const;
  const std::vector<std::string>& ArtLines() const { return artLines_; }
  // The art as editor cells, a row of cells a row of art: each character of the art lines
  // (two a cell in the text, fill and shapes styles, one in blocks and mosaic) in its colours
  // (the text style: the pixel's on the background). Empty before any art.
  std::vector<std::vector<CanvasCell>> ArtCanvasCells() const;
  // The working image the art is made from.
  const AdjustedPicture& WorkingImage() const { return workView_; }
  // What the art was converted from: the working image, or for the mosaic and the shapes
  // their samples.
  const RgbImage& ArtSourcePicture() const {
    return artStyle_ == ArtStyle::kMosaic || artStyle_ == ArtStyle::kShapes ? mosaicView_.picture()
                                                                            : workView_.picture();
  }
  const std::string& ImageFileName() const { return imageFileName_; }
  const std::string& ArtTitle() const { return artTitle_; }
  const std::string& RotationText() const { return rotationText_; }
  TColor BackgroundColor() const { return bgColor_; }
  int ImageSize() const { return imageSize_; }
  int FontSize() const { return fontSize_; }
  int Brightness() const { return brightness_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // The controls, under their object names (by which tests and language files find them).
  QFrame* PanelOptions = nullptr;
  QFrame* PanelPreview = nullptr;
  ImageView* ImageOrg = nullptr;
  TextPanel* PanelSize = nullptr;
  QPushButton* ButtonOpenImage = nullptr;
  QPushButton* ButtonSave = nullptr;
  QToolButton* ButtonEditInEditor = nullptr;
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
  // Dithering is an option of this run only; the style is kept in the settings file.
  QCheckBox* CheckBoxDither = nullptr;
  QLabel* LabelStyle = nullptr;
  QComboBox* ComboBoxStyle = nullptr;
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
  QLabel* LabelZoom = nullptr;  // in the status bar, while the page shows
  QWidget* TabSheetRTF = nullptr;
  QTextEdit* RichEdit1 = nullptr;

  // The page's controls: the options panel (the picture, the adjustment tabs, the symbol set,
  // the options group, top to bottom), the symbols strip along the bottom, the art view.
  void BuildControls();
  void BuildPictureControls(QVBoxLayout* column);  // preview, size, Open and Save
  void BuildAdjustmentTabs(QVBoxLayout* column);   // colour sliders, flips and turns
  void BuildSymbolSetRow(QVBoxLayout* column);
  void BuildOptionsGroup(QVBoxLayout* column);
  void BuildSymbolsStrip(QWidget* page, QGridLayout* grid);
  void AddSliderTips();
  // Ctrl+plus, Ctrl+minus and Ctrl+0: the preview while the pointer is on it, else the art.
  void AddZoomKeys();
  void BuildRtfSheet();
  // Loads `path` into the preview and the working image and converts. Throws Error naming
  // the file when it cannot be read; nothing changes then.
  void LoadSourcePicture(const QString& path, const QString& shownName = QString());
  // The art view's context menu: the copies and the paste, also reached by Ctrl+C and Ctrl+V.
  void AddClipboardActions();
  // The art's HTML page into `sink` (the mosaic matched again where the page's font needs it).
  void WriteArtHtml(ByteSink& sink, const std::string& caption, const std::string& webAddress,
                    bool compact = false);
  // The art converted again as it stands, for the writers that take a whole conversion; the
  // mosaic over `symbols` when they are given.
  ConvertResult ConvertAgain(bool withCells, std::optional<MosaicSymbols> symbols = std::nullopt);
  // The art's table from its compact page, in Unicode, with the style sheet it needs.
  QString ArtHtmlFragment();
  // The mosaic matched again over `symbols`, when it is the style and they are not its own.
  std::optional<ConvertResult> MosaicOver(MosaicSymbols symbols);
  void ResampleWorkingImage();
  // The samples of the mosaic or the shapes (FineSamples), adjusted, made as tessitype-convert
  // makes them at the slider's width. Throws Error past kMaxMosaicSamples.
  const RgbImage& MosaicSamples();
  // Throws Error, as MosaicSamples would, when art of `options` `width` cells wide would read
  // more samples than their limit; nothing for a style that reads no samples.
  void CheckMosaicWidth(int width, const ConvertOptions& options) const;
  // The art picture the art is converted from: the working image, or the samples.
  const RgbImage& ArtSource();
  void ShowPreview();
  void ShowImageSize();
  // Greys the Shapes style where the symbol mode has no choice to make, saying why.
  void ShowStyleChoices();
  // Greys the symbol controls that change nothing in the chosen style and symbol mode
  // (UsedOptions), and brings them back where they do.
  void ShowOptionsInUse();
  void ApplyAdjustment();

  PageContext& context_;
  QStatusBar* statusBar_;
  // What each dialog keeps between uses.
  FileDialogSettings OpenImageEnDialog1;
  FileDialogSettings SaveDialog1;
  TColor ColorDialog1 = 0;  // the colour the colour dialog showed last

  int imageSize_ = 0;
  int brightness_ = 0;
  int contrast_ = 0;
  int saturation_ = 0;
  TColor bgColor_ = 0xFFFFFF;
  int fontSize_ = 8;          // points
  AdjustedPicture preview_;   // the picture ImageOrg shows
  AdjustedPicture workView_;  // the working image, never shown
  // The mosaic reads finer samples than the working image holds, from the copy the converter
  // reads for them: the picture as opened (unflipped, unturned), the copy read again for wider
  // art while Mosaic is chosen (its columns; 0 for none), the flips made since it was opened
  // and whether it was turned (then the samples come from the working image, as the
  // converter takes them from its turned copy).
  std::string picturePath_;
  RgbImage openedCopy_;
  RgbImage mosaicCopy_;
  int mosaicCopyColumns_ = 0;
  bool flippedH_ = false, flippedV_ = false, turned_ = false;
  // The samples last made and what they were made for (width, -1 before any; samples down).
  AdjustedPicture mosaicView_;
  int mosaicViewWidth_ = -1, mosaicViewHeight_ = -1;
  bool mosaicViewFlipH_ = false, mosaicViewFlipV_ = false;
  std::vector<std::string> artLines_;
  // The fill and block styles' text and box colours per cell; empty otherwise.
  RgbImage fillText_, fillBox_;
  ArtStyle artStyle_ = ArtStyle::kText;  // the style artLines_ are in
  std::string artTitle_;
  std::string imageFileName_;  // the name as the file system gives it (UTF-8)
  // Pictures pasted or dropped as data are kept here as files while they are open, so that
  // they are read again as any file is (the mosaic reads finer copies).
  std::unique_ptr<QTemporaryDir> pastedDir_;
  int pastedCount_ = 0;
  std::string rotationText_;
  std::shared_ptr<const ArtLayout> layout_;  // the art's cells in the art font; null before any
  bool richEditCurrent_ = false;             // RichEdit1 holds the current art lines
  std::string styleSetting_ = "text";        // the style's word for the settings file
  std::string ansiColors_ = "truecolor";     // the terminal ANSI save's colours, as stored
};

}  // namespace tessitype
