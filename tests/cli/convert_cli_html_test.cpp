// The compact HTML page in a real browser: Chromium draws it as it draws the full page.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/safe_file.h"
#include "cli_runner.h"
#include "convert/rgb_image.h"
#include "pictures/picture_encode.h"
#include "pictures/picture_file.h"
#include "support/temp_dir.h"

namespace tessitype {
namespace {

using test::RunConvert;
using test::TempDir;

// The browser's program, or "" when none is installed.
std::string Chromium() {
  for (const char* name : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
    if (access(name, X_OK) == 0) return name;
  return "";
}

// A picture with flat parts, as a logo has, beside smooth ones, as a photo has.
RgbImage LogoAndPhoto() {
  RgbImage picture(48, 32, kWhite);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 48; ++x) {
      if (x < 16)
        picture.at(x, y) = y < 16 ? Rgb{215, 10, 83} : kWhite;
      else if (x < 32)
        picture.at(x, y) = y % 8 < 4 ? Rgb{30, 78, 156} : Rgb{245, 183, 0};
      else
        picture.at(x, y) = Rgb{static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 8),
                               static_cast<uint8_t>((x * y) % 256)};
    }
  return picture;
}

// Chromium's picture of the page `page`, in a window of 800 x 700 with a profile of its own
// inside `dir`, its home there too, so nothing of the machine's own is read or written.
RgbImage Screenshot(const std::string& chromium, const TempDir& dir, const std::string& page) {
  const std::string shot = page + ".png";
  const std::string profile = page + ".profile";
  const test::RunResult r = test::RunProgram(
      "/usr/bin/env",
      {"HOME=" + dir.path().string(), "XDG_CONFIG_HOME=" + dir.path().string(),
       "XDG_CACHE_HOME=" + dir.path().string(), "timeout", "120", chromium, "--headless",
       "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
       "--disable-background-networking", "--disable-component-update", "--disable-sync",
       "--hide-scrollbars", "--user-data-dir=" + profile, "--window-size=800,700",
       "--screenshot=" + shot, "file://" + page});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return LoadPicture(shot);
}

bool Near(Rgb p, Rgb q) {
  return std::abs(p.r - q.r) <= 8 && std::abs(p.g - q.g) <= 8 && std::abs(p.b - q.b) <= 8;
}

// The pixels whose colours differ by more than a shade of antialiasing.
int DifferentPixels(const RgbImage& a, const RgbImage& b) {
  int count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) count += !Near(a.at(x, y), b.at(x, y));
  return count;
}

// --compact asks the writer for its compact page, and changes nothing but HTML.
TEST(CompactHtmlOption, ComesToTheHtmlWriterOnly) {
  TempDir dir;
  SavePicture(LogoAndPhoto(), dir / "p.png");
  for (const std::string format : {"html", "txt", "rtf", "ansi"}) {
    const test::RunResult full = RunConvert({"-f", format, "-w", "20", dir / "p.png"});
    const test::RunResult compact =
        RunConvert({"-f", format, "-w", "20", "--compact", dir / "p.png"});
    ASSERT_EQ(full.exitCode, 0) << full.err;
    ASSERT_EQ(compact.exitCode, 0) << compact.err;
    EXPECT_EQ(compact.out == full.out, format != "html") << format;
    if (format == "html") {
      EXPECT_NE(compact.out.find("<STYLE>pre i{font-style:normal}"), std::string::npos);
    }
  }
}

TEST(CompactHtmlInChromium, DrawsAsTheFullPage) {
  const std::string chromium = Chromium();
  if (chromium.empty())
    GTEST_SKIP() << "chromium is not installed (scripts/install-deps installs it): the compact "
                    "page is not compared with the full page in a browser";
  TempDir dir;
  SavePicture(LogoAndPhoto(), dir / "p.png");
  for (const std::string style : {"text", "blocks"}) {
    // Cells of whole pixels (10 points: 16 pixels). Where cells fall between pixels (12.8 at
    // the default 8 points), Chromium starts each element on its own fraction of a pixel, and
    // the glyphs of a merged run take other shades of antialiasing than one element a cell.
    const std::vector<std::string> common = {
        "-w", "40", "--font-size", "10", "--style", style, "--title", "same", dir / "p.png"};
    std::vector<std::string> full = {"-o", dir / (style + "-full.htm")};
    std::vector<std::string> compact = {"-o", dir / (style + "-compact.htm"), "--compact"};
    full.insert(full.end(), common.begin(), common.end());
    compact.insert(compact.end(), common.begin(), common.end());
    ASSERT_EQ(RunConvert(full).exitCode, 0);
    ASSERT_EQ(RunConvert(compact).exitCode, 0);
    EXPECT_LT(ReadWholeFile(dir / (style + "-compact.htm")).size(),
              ReadWholeFile(dir / (style + "-full.htm")).size() / 2)
        << style;

    const RgbImage fullShot = Screenshot(chromium, dir, dir / (style + "-full.htm"));
    const RgbImage compactShot = Screenshot(chromium, dir, dir / (style + "-compact.htm"));
    ASSERT_EQ(fullShot.width(), 800);
    ASSERT_EQ(compactShot.width(), fullShot.width());
    ASSERT_EQ(compactShot.height(), fullShot.height());
    // The art is there: the logo's red is drawn.
    int red = 0;
    for (int y = 0; y < fullShot.height(); ++y)
      for (int x = 0; x < fullShot.width(); ++x) red += Near(fullShot.at(x, y), Rgb{215, 10, 83});
    EXPECT_GT(red, 100) << style;
    EXPECT_LE(DifferentPixels(fullShot, compactShot), 40) << style;
  }
}

}  // namespace
}  // namespace tessitype
