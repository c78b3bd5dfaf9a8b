// The window and tessitype-convert make the same files from the same picture and settings: the
// window driven through its controls and saved through its Save command, the converter run as a
// program with the matching options.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "app/controls.h"
#include "base/safe_file.h"
#include "support/process_runner.h"
#include "window_test_support.h"

namespace tessitype {
namespace {

// A photo-like picture with some pure white pixels, which the converter treats apart.
RgbImage Fixture(int width, int height) {
  RgbImage picture = TestPicture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((x + y) % 7 == 0) picture.at(x, y) = kWhite;
  return picture;
}

// A JPEG file given an EXIF block (little-endian, IFD0 with the orientation alone) that says
// its picture is stored turned a quarter to the left (orientation 6).
void MarkTurned(const std::string& path) {
  const std::string exif("Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0",
                         6 + 8 + 2 + 12 + 4);
  const std::string jpeg = ReadWholeFile(path);
  const size_t length = exif.size() + 2;
  WriteFileSafely(path, jpeg.substr(0, 2) + "\xFF\xE1" + static_cast<char>(length >> 8) +
                            static_cast<char>(length & 0xFF) + exif + jpeg.substr(2));
}

void TypeInto(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  QTest::keyClicks(box, text);
}

void Slide(TForm1& f, const char* slider, int value) {
  Find<QSlider>(f, slider)->setValue(value);
}

void Click(TForm1& f, const char* button) {
  Find<QAbstractButton>(f, button)->click();
}

struct Case {
  const char* name;
  std::vector<std::string> args;                         // the converter's options
  std::function<void(TForm1&, ScriptedDialogs&)> steps;  // the same, done in the window
  std::string input = "pic.png";
  std::string output = "art.txt";
  int saveType = 2;  // TXT
};

class WindowAndConverter : public ::testing::TestWithParam<Case> {};

TEST_P(WindowAndConverter, MakeTheSameFile) {
  const Case& c = GetParam();
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
  const size_t errorsBefore = TestErrors().size();
  TForm1& f = h.Start(true);
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));

  const std::string input = h.Dir() + c.input;
  if (c.input == "wide.png") {
    // Wider than ImageMagick's policy allows: the PNG decoder both use takes it.
    QImage wide(16500, 3, QImage::Format_RGB888);
    for (int y = 0; y < wide.height(); ++y)
      for (int x = 0; x < wide.width(); ++x) wide.setPixel(x, y, qRgb(x % 256, y * 90, 40));
    ASSERT_TRUE(wide.save(QString::fromStdString(input), "PNG"));
  } else if (c.input == "turned.jpg") {
    h.WritePicture(c.input, Fixture(4000, 2667));
    MarkTurned(input);
  } else {
    h.WritePicture(c.input, c.input == "photo.jpg"   ? Fixture(330, 200)
                            : c.input == "large.jpg" ? Fixture(4000, 2667)
                            : c.input == "w1000.png" ? Fixture(1000, 750)
                            : c.input == "w2400.png" ? Fixture(2400, 1350)
                                                     : Fixture(40, 22));
  }
  h.dialogs.openAnswers.push_back(QString::fromStdString(input));
  Click(f, "ButtonOpenImage");
  ASSERT_FALSE(f.Image().ArtLines().empty());
  if (c.steps) c.steps(f, h.dialogs);

  const std::string windowFile = h.MakeFolder("window") + c.output;
  h.dialogs.saveAnswers.push_back(FileChoice{QString::fromStdString(windowFile), c.saveType});
  Click(f, "ButtonSave");
  ASSERT_TRUE(h.dialogs.errors.empty()) << h.dialogs.errors[0].toStdString();
  ASSERT_EQ(TestErrors().size(), errorsBefore) << TestErrors().back().toStdString();

  const std::string cliFile = h.MakeFolder("cli") + c.output;
  std::vector<std::string> args = c.args;
  args.insert(args.end(), {"-o", cliFile, input});
  const test::RunResult r =
      test::RunProgram(std::string(TESSITYPE_BUILD_DIR) + "/tessitype-convert", args);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string windowBytes = ReadWholeFile(windowFile);
  ASSERT_FALSE(windowBytes.empty());
  EXPECT_EQ(ReadWholeFile(cliFile), windowBytes);
}

// Art `width` cells wide from `input`, set by the slider and by -w.
Case AtWidth(const char* name, int width, const char* input) {
  return {name,
          {"-w", std::to_string(width)},
          [width](TForm1& f, ScriptedDialogs&) { Slide(f, "TrackBarSize", width); },
          input};
}

// Mosaic art `width` cells wide from `input`: the samples are read from the copy the converter
// reads for them, which past the slider's 300 columns of detail is not the window's own.
Case MosaicAtWidth(const char* name, int width, const char* input) {
  return {name,
          {"--style", "mosaic", "-w", std::to_string(width)},
          [width](TForm1& f, ScriptedDialogs&) {
            Slide(f, "TrackBarSize", width);
            ChooseStyle(f, ArtStyle::kMosaic);
          },
          input};
}

const Case kCases[] = {
    {"Defaults", {}, {}},
    {"Width", {"-w", "17"}, [](TForm1& f, ScriptedDialogs&) { Slide(f, "TrackBarSize", 17); }},
    {"PresetSet",
     {"--set", "ab"},
     [](TForm1& f, ScriptedDialogs&) {
       auto* sets = Find<QComboBox>(f, "ComboBoxSet");
       sets->lineEdit()->clear();
       sets->setFocus();
       QTest::keyClicks(sets, "ab");
     }},
    {"FixedSymbol",
     {"--symbol", "@"},
     [](TForm1& f, ScriptedDialogs&) { Click(f, "CheckBoxRandom"); }},
    {"NoSymbol",
     {"--symbol", ""},
     [](TForm1& f, ScriptedDialogs&) {
       Click(f, "CheckBoxRandom");
       Find<LimitedEdit>(f, "EditSymbol")->clear();
     }},
    {"CustomSymbols",
     {"--custom", "xyz"},
     [](TForm1& f, ScriptedDialogs&) {
       Click(f, "CheckBoxCustom");
       TypeInto(Find<QLineEdit>(f, "EditSymbols"), "xyz");
     }},
    {"Sentence",
     {"--sentence", "ASCII "},
     [](TForm1& f, ScriptedDialogs&) {
       Click(f, "CheckBoxCustom");
       Find<RadioGroup>(f, "RadioGroupCustom")->Button(1)->click();
     }},
    {"Adjustments",
     {"--brightness", "40", "--contrast", "-30", "--saturation", "50"},
     [](TForm1& f, ScriptedDialogs&) {
       Slide(f, "TrackBarBrightness", 40);
       Slide(f, "TrackBarContrast", -30);
       Slide(f, "TrackBarSaturation", 50);
     }},
    {"Flips",
     {"--flip", "h", "--flip", "v"},
     [](TForm1& f, ScriptedDialogs&) {
       Click(f, "ButtonFlipH");
       Click(f, "ButtonFlipV");
     }},
    {"FreeRotation",
     {"--rotate", "90"},
     [](TForm1& f, ScriptedDialogs& d) {
       d.inputAnswers.push_back(QString("90"));
       Click(f, "ButtonRotateFree");
     }},
    {"RotationAdjustmentAndWidth",
     {"--rotate=-30", "--brightness=-20", "-w", "25"},
     [](TForm1& f, ScriptedDialogs& d) {
       Slide(f, "TrackBarSize", 25);
       Slide(f, "TrackBarBrightness", -20);
       d.inputAnswers.push_back(QString("-30"));
       Click(f, "ButtonRotateFree");
     }},
    {"Jpeg",
     {"--contrast", "20"},
     [](TForm1& f, ScriptedDialogs&) { Slide(f, "TrackBarContrast", 20); },
     "photo.jpg"},
    {"WiderThanImageMagickAllows", {}, {}, "wide.png"},
    // Read at a quarter of its size in the DCT domain by both.
    {"LargeJpeg",
     {"--saturation", "30"},
     [](TForm1& f, ScriptedDialogs&) { Slide(f, "TrackBarSaturation", 30); },
     "large.jpg"},
    // A phone photo stored sideways: upright 2667 pixels wide, read at half its size, turned.
    {"TurnedPhoto",
     {"-w", "90"},
     [](TForm1& f, ScriptedDialogs&) { Slide(f, "TrackBarSize", 90); },
     "turned.jpg"},
    {"RichTextOfWideArt",
     {"-w", "120"},
     [](TForm1& f, ScriptedDialogs&) { Slide(f, "TrackBarSize", 120); },
     "pic.png",
     "art.rtf",
     3},
    // Below the slider's widest, both resample from the same copy of the picture: whole up to
    // 1800 pixels wide, reduced to 900 past that.
    AtWidth("Width10Of1000", 10, "w1000.png"),
    AtWidth("Width77Of1000", 77, "w1000.png"),
    AtWidth("Width120Of1000", 120, "w1000.png"),
    AtWidth("Width10Of2400", 10, "w2400.png"),
    AtWidth("Width77Of2400", 77, "w2400.png"),
    AtWidth("Width120Of2400", 120, "w2400.png"),
    MosaicAtWidth("Mosaic10Of1000", 10, "w1000.png"),
    MosaicAtWidth("Mosaic77Of1000", 77, "w1000.png"),
    MosaicAtWidth("Mosaic120Of1000", 120, "w1000.png"),
    MosaicAtWidth("Mosaic10Of2400", 10, "w2400.png"),
    MosaicAtWidth("Mosaic77Of2400", 77, "w2400.png"),
    MosaicAtWidth("Mosaic120Of2400", 120, "w2400.png"),
    MosaicAtWidth("MosaicOfALargeJpeg", 200, "large.jpg"),
    // The style chosen first, then the width, flips and an adjustment.
    {"MosaicFlippedAndAdjusted",
     {"--style", "mosaic", "-w", "150", "--flip", "h", "--flip", "v", "--contrast", "25"},
     [](TForm1& f, ScriptedDialogs&) {
       ChooseStyle(f, ArtStyle::kMosaic);
       Click(f, "ButtonFlipH");
       Slide(f, "TrackBarSize", 150);
       Click(f, "ButtonFlipV");
       Slide(f, "TrackBarContrast", 25);
     },
     "w2400.png"},
    {"MosaicTurned",
     {"--style", "mosaic", "--rotate", "90", "-w", "30"},
     [](TForm1& f, ScriptedDialogs& d) {
       Slide(f, "TrackBarSize", 30);
       ChooseStyle(f, ArtStyle::kMosaic);
       d.inputAnswers.push_back(QString("90"));
       Click(f, "ButtonRotateFree");
     },
     "w1000.png"},
    // Pages and documents are matched over the blocks, as the converter makes them.
    {"MosaicPage",
     {"--style", "mosaic", "-w", "90"},
     [](TForm1& f, ScriptedDialogs&) {
       Slide(f, "TrackBarSize", 90);
       ChooseStyle(f, ArtStyle::kMosaic);
     },
     "w2400.png",
     "mosaic.htm",
     1},
    {"MosaicRichText",
     {"--style", "mosaic", "-w", "40"},
     [](TForm1& f, ScriptedDialogs&) {
       Slide(f, "TrackBarSize", 40);
       ChooseStyle(f, ArtStyle::kMosaic);
     },
     "w1000.png",
     "mosaic.rtf",
     3},
    // The shapes style's glyphs come from the same art font in both.
    {"Shapes",
     {"--style", "shapes", "-w", "77"},
     [](TForm1& f, ScriptedDialogs&) {
       ChooseStyle(f, ArtStyle::kShapes);
       Slide(f, "TrackBarSize", 77);
     },
     "w2400.png"},
    {"ShapesOfCustomSymbolsFlippedPage",
     {"--style", "shapes", "--custom", "/\\|-_ ", "-w", "60", "--flip", "h"},
     [](TForm1& f, ScriptedDialogs&) {
       ChooseStyle(f, ArtStyle::kShapes);
       Click(f, "CheckBoxCustom");
       TypeInto(Find<QLineEdit>(f, "EditSymbols"), "/\\|-_ ");
       Slide(f, "TrackBarSize", 60);
       Click(f, "ButtonFlipH");
     },
     "w1000.png",
     "shapes.htm",
     1},
    {"ShapesTurnedRichText",
     {"--style", "shapes", "--rotate", "90", "-w", "30"},
     [](TForm1& f, ScriptedDialogs& d) {
       Slide(f, "TrackBarSize", 30);
       ChooseStyle(f, ArtStyle::kShapes);
       d.inputAnswers.push_back(QString("90"));
       Click(f, "ButtonRotateFree");
     },
     "w1000.png",
     "shapes.rtf",
     3},
    // Turned art that would pass the slider's widest is fitted within it by both.
    {"FreeRotationFittedWithinTheWidest",
     {"--rotate", "45"},
     [](TForm1& f, ScriptedDialogs& d) {
       d.inputAnswers.push_back(QString("45"));
       Click(f, "ButtonRotateFree");
     },
     "w1000.png"},
    // 9 pixel rows: the last row of cells has the background as its lower half.
    {"BlocksOnAnOddHeight",
     {"--style", "blocks", "-w", "17"},
     [](TForm1& f, ScriptedDialogs&) {
       Slide(f, "TrackBarSize", 17);
       ChooseStyle(f, ArtStyle::kBlocks);
     },
     "pic.png",
     "blocks.htm",
     1},
    {"HtmlWithBackground",
     {"--bg", "A02030"},
     [](TForm1& f, ScriptedDialogs& d) {
       d.colorAnswers.push_back(QColor(0xA0, 0x20, 0x30));
       QTest::mouseClick(Find<ColorSwatch>(f, "ImageColorBG"), Qt::LeftButton);
     },
     "pic.png",
     "my.art.htm",
     1},
    // The save types beyond the first seven: the converter's formats of the same names.
    {"CompactPage",
     {"--compact", "-w", "40"},
     [](TForm1& f, ScriptedDialogs&) { Slide(f, "TrackBarSize", 40); },
     "photo.jpg",
     "art.htm",
     8},
    {"AnsiArtText",
     {"-w", "30"},
     [](TForm1& f, ScriptedDialogs&) { Slide(f, "TrackBarSize", 30); },
     "photo.jpg",
     "art.ans",
     9},
    {"AnsiArtMosaic",
     {"--style", "mosaic", "-w", "50"},
     [](TForm1& f, ScriptedDialogs&) {
       Slide(f, "TrackBarSize", 50);
       ChooseStyle(f, ArtStyle::kMosaic);
     },
     "photo.jpg",
     "art.ans",
     9},
    {"TerminalAnsiFill",
     {"--style", "fill", "-w", "30"},
     [](TForm1& f, ScriptedDialogs&) {
       Slide(f, "TrackBarSize", 30);
       ChooseStyle(f, ArtStyle::kFill);
     },
     "photo.jpg",
     "art.ansi",
     10},
    {"SvgText",
     {"-w", "30"},
     [](TForm1& f, ScriptedDialogs&) { Slide(f, "TrackBarSize", 30); },
     "photo.jpg",
     "art.svg",
     11},
    {"SvgBlocks",
     {"--style", "blocks", "-w", "40"},
     [](TForm1& f, ScriptedDialogs&) {
       Slide(f, "TrackBarSize", 40);
       ChooseStyle(f, ArtStyle::kBlocks);
     },
     "photo.jpg",
     "art.svg",
     11},
};

INSTANTIATE_TEST_SUITE_P(Settings, WindowAndConverter, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tessitype
