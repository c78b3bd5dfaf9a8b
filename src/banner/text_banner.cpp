#include "banner/text_banner.h"

namespace tessitype {

const std::array<std::string_view, 70>& KeyLabels() {
  static const std::array<std::string_view, 70> labels = {
      "!",  "@", "#", "$",  "%", "^", "&", "*", "(", ")", "~", "_", "|", "?",        // 0..13
      "1",  "2", "3", "4",  "5", "6", "7", "8", "9", "0",                            // 14..23
      "-",  "+", "=", "\\",                                                          // 24..27
      "A",  "B", "C", "D",  "E", "F", "G", "H", "I", "J", "K", "L", "M",             // 28..40
      "N",  "O", "P", "Q",  "R", "S", "T", "U", "V", "W", "X", "Y", "Z",             // 41..53
      "\"",                                                                          // 54
      "[",  "]", ";", "{",  "}", ";", "'", ":", "[", "]", ",", ".", "/", "<", ">"};  // 55..69
  return labels;
}

std::vector<std::string> BuildTextBanner(const RgbImage& raster, BannerOptions& options,
                                         BannerRandom& random) {
  std::vector<std::string> lines;
  if (raster.empty()) return lines;
  if (options.backgroundChar.empty()) options.backgroundChar = " ";
  const std::string background = options.backgroundChar + options.backgroundChar;
  const auto& labels = KeyLabels();

  std::string row;
  for (int i = 0; i < raster.height(); ++i) {
    row.clear();
    bool anyFill = false;
    const Rgb* pixels = raster.row(i);
    for (int j = 0; j < raster.width(); ++j) {
      const Rgb p = pixels[j];
      // The average of the three components, divided as integers, must be 0.
      if ((p.r + p.g + p.b) / 3 != 0) {
        row += background;
        continue;
      }
      anyFill = true;
      switch (options.mode) {
        case kBannerRowStep:
          row += static_cast<char>((i + 61) % 256);
          break;
        case kBannerColStep:
          row += static_cast<char>((j + 65) % 256);
          break;
        case kBannerRandom:
          row += labels[static_cast<size_t>(random.next() % 70)];
          break;
        default:  // one char, and any mode number the list does not know
          row += options.fillChar;
          break;
      }
      row += ' ';
    }
    if (anyFill) lines.push_back(row);
  }
  return lines;
}

std::string ReplaceControlCodes(std::string_view line) {
  std::string out(line);
  for (char& c : out) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) c = '?';
  }
  return out;
}

}  // namespace tessitype
