// Controls that explain themselves: greyed where they change nothing, a tool tip on each.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>
#include <fstream>
#include <string>
#include <vector>

#include "app/controls.h"
#include "app/image_view.h"
#include "app/widget_texts.h"
#include "banner/text_banner.h"
#include "base/profile_file.h"
#include "i18n/language_keys.h"
#include "window_test_support.h"

namespace tessitype {
namespace {

// The symbol controls, in the table's column order.
const char* const kSymbolControls[] = {"ComboBoxSet",    "CheckBoxRandom",   "EditSymbol",
                                       "CheckBoxCustom", "RadioGroupCustom", "EditSymbols",
                                       "CheckBoxDither"};

// Each style and symbol mode greys exactly the controls the art ignores there (the converter's
// tests hold that the art's bytes stay the same whatever such a control says).
TEST(WindowOptions, ControlsThatChangeNothingAreGreyedPerStyleAndMode) {
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
  TForm1& f = h.Start(true);
  h.dialogs.openAnswers.push_back(h.WritePicture("pic.png", TestPicture(40, 30)));
  Find<QPushButton>(f, "ButtonOpenImage")->click();
  auto* style = Find<QComboBox>(f, "ComboBoxStyle");
  auto* random = Find<QCheckBox>(f, "CheckBoxRandom");
  auto* custom = Find<QCheckBox>(f, "CheckBoxCustom");
  auto* group = Find<RadioGroup>(f, "RadioGroupCustom");

  enum Mode { kPreset, kFixed, kSymbols, kSentence };
  const struct {
    int style;  // ComboBoxStyle's entry: Text, Fill, Blocks, Mosaic, Shapes
    Mode mode;
    const char* enabled;  // Set, Random, Symbol, Custom, symbols/sentence, custom text, Dither
  } cases[] = {
      {0, kPreset, "1101001"},   {0, kFixed, "0111001"},    {0, kSymbols, "0001111"},
      {0, kSentence, "0001110"}, {1, kPreset, "1101001"},   {1, kFixed, "0111001"},
      {1, kSymbols, "0001111"},  {1, kSentence, "0001110"}, {2, kPreset, "0000000"},
      {2, kFixed, "0000000"},    {2, kSymbols, "0000000"},  {2, kSentence, "0000000"},
      {3, kPreset, "0000000"},   {3, kFixed, "0000000"},    {3, kSymbols, "0000000"},
      {3, kSentence, "0000000"}, {4, kPreset, "1101000"},   {4, kFixed, "0111001"},
      {4, kSymbols, "0001110"},  {4, kSentence, "0001110"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(StyleEntries()[static_cast<size_t>(c.style)].settingName) + " " +
                 std::to_string(c.mode));
    // The mode is chosen in the text style, where every control is in use, as a user would.
    style->setCurrentIndex(0);
    if (custom->isChecked() != (c.mode >= kSymbols)) custom->click();
    if (c.mode >= kSymbols) {
      group->Button(c.mode == kSentence ? 1 : 0)->click();
    } else if (random->isChecked() != (c.mode == kPreset)) {
      random->click();
    }
    style->setCurrentIndex(c.style);
    for (size_t i = 0; i < std::size(kSymbolControls); ++i)
      EXPECT_EQ(Find(f, kSymbolControls[i])->isEnabled(), c.enabled[i] == '1')
          << kSymbolControls[i];
    // Whatever is greyed, the art is what the converter makes of the window's options.
    EXPECT_EQ(
        f.Image().ArtLines(),
        ConvertImage(f.Image().ArtSourcePicture(), f.Image().GatherConvertOptions()).artLines);
  }
}

// The banner's Char fills the letters in the one-char mode only: the steps and the random mode
// make their own characters, so Char is greyed there and changes none of their bytes.
TEST(WindowOptions, CharIsGreyedInTheBannerModesThatMakeTheirOwnCharacters) {
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
  TForm1& f = h.Start(true);
  auto* mode = Find<QComboBox>(f, "cmbTextType");
  RgbImage raster(6, 3, Rgb{255, 255, 255});
  for (int x = 1; x < 5; ++x) raster.at(x, 1) = Rgb{0, 0, 0};
  for (int m = kBannerOneChar; m <= kBannerRandom; ++m) {
    SCOPED_TRACE(m);
    mode->setCurrentIndex(m);
    EXPECT_EQ(Find(f, "EditChar")->isEnabled(), m == kBannerOneChar);
    std::vector<std::string> lines[2];
    for (const char* fill : {"@", "X"}) {
      BannerOptions options;
      options.mode = m;
      options.fillChar = fill;
      BannerRandom fresh;
      lines[fill[0] == 'X'] = BuildTextBanner(raster, options, fresh);
    }
    EXPECT_EQ(lines[0] == lines[1], m != kBannerOneChar);
  }
}

TEST(WindowHints, EveryInteractiveControlHasItsLanguagesToolTip) {
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
  TForm1& f = h.Start(true);
  // The greyed controls too: blocks grey the symbol controls.
  Find<QComboBox>(f, "ComboBoxStyle")->setCurrentIndex(2);
  ASSERT_FALSE(Find(f, "CheckBoxDither")->isEnabled());
  size_t walked = 0;
  for (const char* language : {"English", "Russian", "French", "Arabic"}) {
    SCOPED_TRACE(language);
    f.SetLanguage(language);
    QCoreApplication::processEvents();
    ProfileFile file(h.Dir() + "language/" + language + ".ini");
    for (const char* page : {"TabSheetImage", "TabSheetText", "TabSheetEditor"}) {
      const std::vector<QWidget*> controls = InteractiveControls(Find(f, page));
      walked += controls.size();
      for (QWidget* w : controls) {
        const std::string name = w->objectName().toStdString();
        EXPECT_FALSE(w->toolTip().isEmpty()) << page << " " << name;
        // The control's own hint in this language, or the one its group or keyboard shares.
        const std::string own = file.readString("Interface", name + "->Hint", "");
        const std::string parent = file.readString(
            "Interface", w->parentWidget()->objectName().toStdString() + "->Hint", "");
        const std::string hint = own.empty() ? parent : own;
        EXPECT_FALSE(hint.empty()) << page << " " << name << " has no hint key";
        EXPECT_EQ(Hint(w).toStdString(), hint) << name;
        EXPECT_TRUE(w->toolTip().contains(QString::fromStdString(hint).toHtmlEscaped())) << name;
      }
    }
  }
  // 26 controls of the Image page, 6 of the Text page, 240 of the Editor page (224 keys).
  EXPECT_EQ(walked, 4u * (26 + 6 + 240));
  // A key's tip names its character and code below the shared hint.
  EXPECT_TRUE(Find(f, "sbKey33")->toolTip().contains("A  65  0x41"));
}

// A caption cut short shows in full above the hint, and the hint alone again once it fits; a
// note on the state (why Shapes is greyed) shows below it.
TEST(WindowHints, TheWholeCaptionAndTheStateNoteShowBesideTheHint) {
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\nartStyle=shapes\r\n");
  {
    std::ofstream file(h.Dir() + "language/Long.ini", std::ios::binary);
    file << "[Interface]\r\nCheckBoxRandom->Caption=" << std::string(300, 'W') << "\r\n";
  }
  TForm1& f = h.Start(true);
  auto* random = Find<QCheckBox>(f, "CheckBoxRandom");
  const QString hint = Hint(random);
  ASSERT_FALSE(hint.isEmpty());
  EXPECT_EQ(random->toolTip(), PlainToolTip(hint));
  f.SetLanguage("Long");
  QCoreApplication::processEvents();
  EXPECT_EQ(random->toolTip(), PlainToolTip(QString(300, 'W') + "\n" + hint));
  f.SetLanguage("English");
  QCoreApplication::processEvents();
  EXPECT_EQ(random->toolTip(), PlainToolTip(hint));

  auto* style = Find<QComboBox>(f, "ComboBoxStyle");
  const QString styleHint = Hint(style);
  random->click();  // a fixed symbol: Shapes has nothing to choose among
  EXPECT_TRUE(style->toolTip().contains(styleHint.left(20)));
  EXPECT_NE(style->toolTip(), PlainToolTip(styleHint));
  random->click();
  EXPECT_EQ(style->toolTip(), PlainToolTip(styleHint));
}

}  // namespace
}  // namespace tessitype
