// The Image page's picture: open, drop, size, adjustments, flips and rotations.

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cctype>
#include <climits>

#include "app/application.h"
#include "app/controls.h"
#include "app/image_page.h"
#include "app/image_view.h"
#include "app/main_window.h"
#include "app/text_bytes.h"
#include "base/error.h"
#include "convert/image_ops.h"
#include "render/picture_file_qt.h"

namespace tessitype {

namespace {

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

constexpr int kMinSize = 10;
constexpr int kMaxSize = 300;

}  // namespace

std::vector<FileFilter> PictureOpenFilter() {
  return ParseFilterText(kPictureFilter);
}

int ParseWholeNumber(const std::string& text) {
  // Leading blanks, an optional sign, then decimal digits or a hexadecimal number after
  // "$" or "0x"; nothing may follow.
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  long long value = 0;
  const size_t first = i;
  for (; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    int digit;
    if (std::isdigit(c)) {
      digit = c - '0';
    } else if (base == 16 && std::isxdigit(c)) {
      digit = std::tolower(c) - 'a' + 10;
    } else {
      break;
    }
    value = value * base + digit;
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  const long long signedValue = negative ? -value : value;
  if (i == first || i != text.size() || signedValue > INT_MAX || signedValue < INT_MIN)
    throw Error("'" + text + "' is not a valid integer value");
  return static_cast<int>(signedValue);
}

void TForm1::ConnectImagePage() {
  OpenImageEnDialog1.filters = PictureOpenFilter();
  connect(ButtonOpenImage, &QPushButton::clicked, this,
          Guarded(this, &TForm1::ButtonOpenImageClick));
  connect(TrackBarSize, &QSlider::valueChanged, this, Guarded(this, &TForm1::TrackBarSizeChange));
  connect(TrackBarBrightness, &QSlider::valueChanged, this,
          Guarded(this, &TForm1::TrackBarBrightnessChange));
  connect(TrackBarContrast, &QSlider::valueChanged, this,
          Guarded(this, &TForm1::TrackBarContrastChange));
  connect(TrackBarSaturation, &QSlider::valueChanged, this,
          Guarded(this, &TForm1::TrackBarSaturationChange));
  connect(ButtonFlipH, &QPushButton::clicked, this, Guarded(this, &TForm1::ButtonFlipHClick));
  connect(ButtonFlipV, &QPushButton::clicked, this, Guarded(this, &TForm1::ButtonFlipVClick));
  connect(ButtonRotate90, &QPushButton::clicked, this, Guarded(this, &TForm1::ButtonRotate90Click));
  connect(Button180, &QPushButton::clicked, this, Guarded(this, &TForm1::Button180Click));
  connect(ButtonRotate270, &QPushButton::clicked, this,
          Guarded(this, &TForm1::ButtonRotate270Click));
  connect(ButtonRotateFree, &QPushButton::clicked, this,
          Guarded(this, &TForm1::ButtonRotateFreeClick));
  ConnectSymbolOptions();
}

void TForm1::ButtonOpenImageClick() {
  OpenSourceImage();
}

void TForm1::OpenSourceImage() {
  OpenImageEnDialog1.initialDir = QString::fromStdString(exeDir + "images");
  const std::optional<FileChoice> choice = dialogs_.OpenFile(this, OpenImageEnDialog1);
  if (!choice) return;
  LoadSourcePicture(choice->path);
}

void TForm1::StDropFiles1DropFiles(const QStringList& files) {
  if (files.isEmpty()) return;
  LoadSourcePicture(files.first());
}

void TForm1::LoadSourcePicture(const QString& path) {
  // Read and measured first: a file that cannot be read or made into art changes nothing.
  RgbImage picture = LoadPicture(path.toStdString());
  int width = std::clamp(picture.width(), kMinSize, kMaxSize);
  // A tall picture gets the widest art that stays within the row limit.
  width = std::max(WidestFittingWidth(picture.width(), picture.height(), width), kMinSize);
  CheckWorkingSize(picture.width(), picture.height(), width, kMaxSize);
  imageFileName = QFileInfo(path).fileName().toStdString();
  preview.setPicture(picture);
  workView.setPicture(std::move(picture));
  imageSize = width;
  const QSignalBlocker quiet(TrackBarSize);
  TrackBarSize->setValue(width);
  if (width != preview.width()) ResampleWorkingImage();
  ShowImageSize();
  PanelSize->setText(QString("%1x%2").arg(preview.width()).arg(preview.height()));
  ShowPreview();
  ConvertImage();
}

void TForm1::ShowImageSize() {
  EditImageSize->setText(QString::number(imageSize));
}

void TForm1::ShowPreview() {
  ImageOrg->SetPicture(std::make_shared<RgbImage>(preview.picture()));
}

void TForm1::ResampleWorkingImage() {
  workView.resampleFrom(preview, imageSize);
}

void TForm1::TrackBarSizeChange() {
  try {
    CheckWorkingSize(preview.width(), preview.height(), TrackBarSize->value(), kMaxSize);
  } catch (const Error&) {
    // The slider goes back to the width the art has.
    const QSignalBlocker quiet(TrackBarSize);
    TrackBarSize->setValue(imageSize);
    throw;
  }
  imageSize = TrackBarSize->value();
  ShowImageSize();
  ResampleWorkingImage();
  ConvertImage();
}

void TForm1::ApplyAdjustment() {
  Adjustment adjustment;
  adjustment.brightness = brightness;
  adjustment.contrast = contrast;
  adjustment.saturation = saturation;
  preview.setAdjustment(adjustment);
  workView.setAdjustment(adjustment);
  ShowPreview();
  ConvertImage();
}

void TForm1::TrackBarBrightnessChange() {
  brightness = TrackBarBrightness->value();
  ApplyAdjustment();
}

void TForm1::TrackBarContrastChange() {
  contrast = TrackBarContrast->value();
  ApplyAdjustment();
}

void TForm1::TrackBarSaturationChange() {
  saturation = TrackBarSaturation->value();
  ApplyAdjustment();
}

void TForm1::ButtonFlipHClick() {
  preview.flipHorizontal();
  workView.flipHorizontal();
  ShowPreview();
  ConvertImage();
}

void TForm1::ButtonFlipVClick() {
  preview.flipVertical();
  workView.flipVertical();
  ShowPreview();
  ConvertImage();
}

void TForm1::RotateBoth(double degrees) {
  preview.rotate(degrees);
  workView.rotate(degrees);
  ShowPreview();
  ConvertImage();
}

void TForm1::ButtonRotate90Click() {
  RotateBoth(90);
}
void TForm1::Button180Click() {
  RotateBoth(180);
}
void TForm1::ButtonRotate270Click() {
  RotateBoth(270);
}

void TForm1::ButtonRotateFreeClick() {
  const std::optional<QString> text =
      dialogs_.InputText(this, "Free Rotation", "Enter Angle", ShowBytes(rotationText));
  if (!text) return;
  rotationText = TakeBytes(*text);
  // A typed positive number turns the picture clockwise.
  const int angle = -ParseWholeNumber(rotationText);
  RotateBoth(angle);
}

}  // namespace tessitype
