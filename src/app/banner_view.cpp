// The Text page's banner: drawn in the art font, scanned into lines, shown in RichEditText.

#include <QComboBox>
#include <QLineEdit>
#include <QTextEdit>

#include "app/main_window.h"
#include "app/text_bytes.h"
#include "banner/banner_raster.h"

namespace tessitype {

void TForm1::BuildTextBanner() {
  BannerOptions options;
  options.fillChar = TextChar;
  options.backgroundChar = TextCharBG;
  // The mode is the list's selection; none selected fills with TextChar.
  options.mode = cmbTextType->currentIndex() >= 0 ? cmbTextType->currentIndex() : textType;
  const RgbImage raster = RasterizeBannerText(TakeBytes(EditText->text()), FontDialog1);
  const std::vector<std::string> lines = tessitype::BuildTextBanner(raster, options, bannerRandom);
  TextCharBG = options.backgroundChar;
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) text += '\n';
    text += ReplaceControlCodes(lines[i]);
  }
  RichEditText->setPlainText(ShowBytes(text));
}

}  // namespace tessitype
