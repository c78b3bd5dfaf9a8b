// The Image page's picture: open, drop, size, adjustments, flips and rotations.

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <algorithm>

#include "app/application.h"
#include "app/controls.h"
#include "app/image_page.h"
#include "app/image_view.h"
#include "app/page_context.h"
#include "app/text_bytes.h"
#include "app/translators.h"
#include "base/error.h"
#include "base/whole_number.h"
#include "convert/art_plan.h"
#include "convert/image_ops.h"
#include "export/save_types.h"
#include "pictures/picture_file.h"
#include "render/art_renderer.h"
#include "settings/settings.h"

namespace tessitype {

namespace {

// What the window's limits of the mosaic and shapes styles advise.
ErrorCause NarrowerArt() {
  return ErrorCause(ErrorReason::kChooseNarrowerArt, {});
}

// The picture open dialog's type list.
const char kPictureFilter[] =
    "Common Graphic Files (*.tif;*.gif;*.jpg;*.pcx;*.bmp;*.ico;*.cur;*.png;*.wmf;*.emf;*.tga;"
    "*.pxm;*.wbmp;*.jp2;*.j2k;*.dcx;*.crw;*.avi;*.mpg;*.wmv)|*.tif;*.gif;*.jpg;*.pcx;*.bmp;*.ico;"
    "*.cur;*.png;*.wmf;*.emf;*.tga;*.pxm;*.wbmp;*.jp2;*.j2k;*.dcx;*.crw;*.avi;*.mpg;*.wmv|"
    "All Files (*.*)|*.*|"
    "TIFF Bitmap (*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.xif)|*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.xif|"
    "CompuServe Bitmap (*.gif)|*.gif|"
    "JPEG Bitmap (*.jpg;*.jpeg;*.jpe;*.jif)|*.jpg;*.jpeg;*.jpe;*.jif|"
    "PaintBrush (*.pcx)|*.pcx|"
    "Windows Bitmap (*.bmp;*.dib;*.rle)|*.bmp;*.dib;*.rle|"
    "Windows Icon (*.ico)|*.ico|"
    "Windows Cursor (*.cur)|*.cur|"
    "Portable Network Graphics (*.png)|*.png|"
    "Windows Metafile (*.wmf)|*.wmf|"
    "Enhanced Windows Metafile (*.emf)|*.emf|"
    "Targa Bitmap (*.tga;*.targa;*.vda;*.icb;*.vst;*.pix)|*.tga;*.targa;*.vda;*.icb;*.vst;*.pix|"
    "Portable Pixmap, GrayMap, BitMap (*.pxm;*.ppm;*.pgm;*.pbm)|*.pxm;*.ppm;*.pgm;*.pbm|"
    "Wireless Bitmap (*.wbmp)|*.wbmp|"
    "JPEG2000 (*.jp2)|*.jp2|"
    "JPEG2000 Code Stream (*.j2k;*.jpc;*.j2c)|*.j2k;*.jpc;*.j2c|"
    "Multipage PCX (*.dcx)|*.dcx|"
    "Camera RAW (*.crw;*.cr2;*.nef;*.raw;*.pef;*.raf;*.x3f;*.bay;*.orf;*.srf;*.mrw;*.dcr)|"
    "*.crw;*.cr2;*.nef;*.raw;*.pef;*.raf;*.x3f;*.bay;*.orf;*.srf;*.mrw;*.dcr|"
    "Video for Windows (*.avi)|*.avi|"
    "Mpeg (*.mpeg;*.mpg)|*.mpeg;*.mpg|"
    "Windows Media Video (*.wmv)|*.wmv";

}  // namespace

std::vector<FileFilter> PictureOpenFilter() {
  return ParseFilterText(kPictureFilter);
}

ImagePage::ImagePage(PageContext& context, QStatusBar* statusBar, QWidget* parent)
    : QWidget(parent), context_(context), statusBar_(statusBar) {
  setObjectName("TabSheetImage");
  OpenImageEnDialog1.filters = PictureOpenFilter();
  SaveDialog1.filters = ParseFilterText(kSaveFilter);
  BuildControls();
  BuildRtfSheet();
}

ImagePage::~ImagePage() = default;

void ImagePage::Start(const Settings& settings) {
  // The open and save dialogs start in the folders beside the program.
  OpenImageEnDialog1.initialDir = QString::fromStdString(context_.folders.imagesDir);
  SaveDialog1.initialDir = QString::fromStdString(context_.SavesDir());
  {
    const QSignalBlocker block(PageControl1);
    PageControl1->setCurrentIndex(0);
  }
  // The converter's start values: no adjustment, white background, 8-point art.
  imageSize_ = TrackBarSize->value();
  EditImageSize->setText(QString::number(imageSize_));
  EditSymbols->setText(ShowBytes(DefaultSymbolAlphabet));
  EditSymbols->setCursorPosition(0);  // shown from its start
  brightness_ = 0;
  contrast_ = 0;
  saturation_ = 0;
  bgColor_ = 0xFFFFFF;
  fontSize_ = 8;
  // No picture is open yet: the preview is empty.
  ImageOrg->SetBackground(bgColor_);
  ImageOrg->SetPicture(nullptr);
  RichEdit1->setFont(context_.ArtFont());
  // No art yet: the view shows plain background, and the swatch shows that colour.
  layout_.reset();
  ImageASCII->SetBackground(bgColor_);
  ImageASCII->SetPicture(nullptr);
  ImageColorBG->SetColor(ToQColor(bgColor_));
  ColorDialog1 = bgColor_;
  // The stored style; a word of no entry shows Text and stays stored until another is chosen.
  styleSetting_ = settings.artStyle;
  ansiColors_ = settings.ansiColors;
  int style = 0;
  for (size_t i = 0; i < StyleEntries().size(); ++i)
    if (settings.artStyle == StyleEntries()[i].settingName) style = static_cast<int>(i);
  {
    const QSignalBlocker block(ComboBoxStyle);
    ComboBoxStyle->setCurrentIndex(style);
  }
  // The first preset symbol set is the active one.
  {
    const QSignalBlocker block(ComboBoxSet);
    ComboBoxSet->setCurrentIndex(0);
  }
  ShowOptionsInUse();
  // The zooms the user chose last; the picture and the art at their own size at first.
  ImageOrg->SetZoom(ValidZoom(settings.previewZoom));
  ImageASCII->SetZoom(ValidZoom(settings.artZoom));
  ShowZoom();
}

void ImagePage::ShowZoom() {
  LabelZoom->setText(
      ProgramMessage("Messages->Zoom").arg(ImageOrg->ShownZoom()).arg(ImageASCII->ShownZoom()));
}

void ImagePage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  LabelZoom->show();
}

void ImagePage::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  LabelZoom->hide();
}

RgbImage ImagePage::ArtPicture() const {
  if (layout_) return layout_->PaintWhole().picture;
  const QSize view = ImageASCII->viewport()->size();
  return RgbImage(qMax(1, view.width()), qMax(1, view.height()), FromTColor(bgColor_));
}

RgbImage ImagePage::ArtOwnPicture() const {
  if (!layout_) return ArtPicture();
  const ArtPictureExtent& art = layout_->CellExtent();
  return layout_->PaintRegion(0, 0, art.width, art.height);
}

void ImagePage::OpenSourceImage() {
  OpenImageEnDialog1.initialDir = QString::fromStdString(context_.folders.imagesDir);
  const std::optional<FileChoice> choice =
      context_.dialogs.OpenFile(context_.window, OpenImageEnDialog1);
  if (!choice) return;
  LoadSourcePicture(choice->path);
}

void ImagePage::DropFiles(const QStringList& files) {
  if (files.isEmpty()) return;
  LoadSourcePicture(files.first());
}

void ImagePage::LoadSourcePicture(const QString& path, const QString& shownName) {
  const BusyCursor busy;
  // Read and measured first: a file that cannot be read or made into art changes nothing. A
  // large picture comes reduced to what the widest art needs.
  WorkingPicture loaded =
      LoadPictureForWork(path.toStdString(), WorkingColumns(kMaxWindowArtWidth));
  const int fullWidth = loaded.width, fullHeight = loaded.height;
  // A tall picture gets the widest art that stays within the row limit.
  const int width = DefaultArtWidth(fullWidth, fullHeight, kMinArtWidth);
  CheckWorkingSize(fullWidth, fullHeight, width, kMaxWindowArtWidth);
  CheckFineSamples(GatherConvertOptions(), width, ResampledHeight(fullWidth, fullHeight, width),
                   NarrowerArt());
  imageFileName_ = (shownName.isEmpty() ? QFileInfo(path).fileName() : shownName).toStdString();
  picturePath_ = path.toStdString();
  openedCopy_ = loaded.picture;
  mosaicCopy_ = RgbImage();
  mosaicCopyColumns_ = 0;
  flippedH_ = flippedV_ = turned_ = false;
  mosaicViewWidth_ = -1;
  preview_.setPicture(loaded.picture, fullWidth, fullHeight);
  workView_.setPicture(std::move(loaded.picture), fullWidth, fullHeight);
  imageSize_ = width;
  const QSignalBlocker quiet(TrackBarSize);
  TrackBarSize->setValue(width);
  if (width != fullWidth) ResampleWorkingImage();
  ShowImageSize();
  PanelSize->setText(QString("%1x%2").arg(fullWidth).arg(fullHeight));
  ShowPreview();
  ConvertImage();
}

void ImagePage::ShowImageSize() {
  EditImageSize->setText(QString::number(imageSize_));
}

void ImagePage::ShowPreview() {
  ImageOrg->SetPicture(std::make_shared<RgbImage>(preview_.picture()));
}

void ImagePage::ResampleWorkingImage() {
  workView_.resampleFrom(preview_, imageSize_);
}

const RgbImage& ImagePage::ArtSource() {
  if (FineSamples(GatherConvertOptions(), 1, 1).fine()) return MosaicSamples();
  // The copy read for wide mosaics is let go with the style.
  mosaicCopy_ = RgbImage();
  mosaicCopyColumns_ = 0;
  mosaicView_ = AdjustedPicture();
  mosaicViewWidth_ = -1;
  return workView_.picture();
}

void ImagePage::CheckMosaicWidth(int width, const ConvertOptions& options) const {
  // A turned picture's samples are checked as they are made (MosaicSamples).
  if (preview_.picture().empty() || turned_) return;
  CheckFineSamples(options, width,
                   ResampledHeight(preview_.fullWidth(), preview_.fullHeight(), width),
                   NarrowerArt());
}

const RgbImage& ImagePage::MosaicSamples() {
  if (workView_.picture().empty()) return workView_.picture();
  const ConvertOptions options = GatherConvertOptions();
  if (turned_) {
    // As the converter does for a turned picture: the turned working image, adjusted, is
    // resampled to the samples.
    const RgbImage& turned = workView_.picture();
    CheckFineSamples(options, turned.width(), turned.height(), NarrowerArt());
    const SampleGrid grid = FineSamples(options, turned.width(), turned.height());
    mosaicView_.setAdjustment(Adjustment{});
    mosaicView_.setPicture(Resample(turned, grid.width, grid.height));
    mosaicViewWidth_ = -1;
    return mosaicView_.picture();
  }
  const int fullWidth = preview_.fullWidth(), fullHeight = preview_.fullHeight();
  const int width = imageSize_;
  const int height = ResampledHeight(fullWidth, fullHeight, width);
  CheckFineSamples(options, width, height, NarrowerArt());
  const SampleGrid grid = FineSamples(options, width, height);
  if (mosaicViewWidth_ != width || mosaicViewHeight_ != grid.height ||
      mosaicViewFlipH_ != flippedH_ || mosaicViewFlipV_ != flippedV_) {
    // The converter reads the picture for MosaicWorkingColumns: a copy read for other
    // columns serves when the reader makes the same one for both (SameWorkingCopy).
    const int columns = MosaicWorkingColumns(width);
    const auto same = [&](int c) { return SameWorkingCopy(picturePath_, fullWidth, columns, c); };
    const RgbImage* copy = &openedCopy_;
    if (!same(WorkingColumns(kMaxWindowArtWidth))) {
      if (mosaicCopyColumns_ == 0 || !same(mosaicCopyColumns_)) {
        mosaicCopy_ = RgbImage();
        mosaicCopy_ = LoadPictureForWork(picturePath_, columns).picture;
        mosaicCopyColumns_ = columns;
      }
      copy = &mosaicCopy_;
    }
    AdjustedPicture samples;
    samples.setPicture(Resample(*copy, grid.width, grid.height));
    if (flippedH_) samples.flipHorizontal();
    if (flippedV_) samples.flipVertical();
    mosaicView_ = std::move(samples);
    mosaicViewWidth_ = width;
    mosaicViewHeight_ = grid.height;
    mosaicViewFlipH_ = flippedH_;
    mosaicViewFlipV_ = flippedV_;
  }
  if (!(mosaicView_.adjustment() == workView_.adjustment()))
    mosaicView_.setAdjustment(workView_.adjustment());
  return mosaicView_.picture();
}

void ImagePage::SizeChanged() {
  try {
    CheckWorkingSize(preview_.fullWidth(), preview_.fullHeight(), TrackBarSize->value(),
                     kMaxWindowArtWidth);
    CheckMosaicWidth(TrackBarSize->value(), GatherConvertOptions());
  } catch (const Error&) {
    // The slider goes back to the width the art has.
    const QSignalBlocker quiet(TrackBarSize);
    TrackBarSize->setValue(imageSize_);
    throw;
  }
  imageSize_ = TrackBarSize->value();
  ShowImageSize();
  ResampleWorkingImage();
  ConvertImage();
}

void ImagePage::SizeTyped() {
  bool number = false;
  const int typed = EditImageSize->text().toInt(&number);
  if (!number) {
    ShowImageSize();
    return;
  }
  const int width = std::clamp(typed, TrackBarSize->minimum(), TrackBarSize->maximum());
  // The box shows the width taken, also when it was already the slider's.
  ShowImageSize();
  TrackBarSize->setValue(width);
}

void ImagePage::ApplyAdjustment() {
  Adjustment adjustment;
  adjustment.brightness = brightness_;
  adjustment.contrast = contrast_;
  adjustment.saturation = saturation_;
  preview_.setAdjustment(adjustment);
  workView_.setAdjustment(adjustment);
  ShowPreview();
  ConvertImage();
}

void ImagePage::BrightnessChanged() {
  brightness_ = TrackBarBrightness->value();
  ApplyAdjustment();
}

void ImagePage::ContrastChanged() {
  contrast_ = TrackBarContrast->value();
  ApplyAdjustment();
}

void ImagePage::SaturationChanged() {
  saturation_ = TrackBarSaturation->value();
  ApplyAdjustment();
}

void ImagePage::FlipHorizontal() {
  preview_.flipHorizontal();
  workView_.flipHorizontal();
  flippedH_ = !flippedH_;
  ShowPreview();
  ConvertImage();
}

void ImagePage::FlipVertical() {
  preview_.flipVertical();
  workView_.flipVertical();
  flippedV_ = !flippedV_;
  ShowPreview();
  ConvertImage();
}

void ImagePage::Rotate(double degrees) {
  // Both turns are planned before either is made: one refused leaves both as they were. The
  // preview keeps about kWorkingDetail pixels a column of the widest art, and the art stays
  // within the slider's widest, however often the picture is turned.
  const RotationPlan previewTurn = preview_.planRotation(degrees, kPreviewCopy);
  const RotationPlan workTurn = workView_.planRotation(degrees, ArtCopy(kMaxWindowArtWidth));
  preview_.rotate(previewTurn);
  workView_.rotate(workTurn);
  turned_ = true;
  ShowPreview();
  ConvertImage();
}

void ImagePage::RotateFree() {
  const std::optional<QString> text = context_.dialogs.InputText(
      context_.window, "Free Rotation", "Enter Angle", ShowBytes(rotationText_));
  if (!text) return;
  rotationText_ = TakeBytes(*text);
  // A typed positive number turns the picture clockwise. The turn is reduced to one within a
  // circle before its sign changes, so that no typed number overflows.
  Rotate(-(ParseWholeNumber(rotationText_) % 360));
}

}  // namespace tessitype
