// tessitype-convert's SVG documents as their readers take them: xmllint validates them and
// rsvg-convert draws them like the art picture.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/safe_file.h"
#include "cli_runner.h"
#include "pictures/picture_encode.h"
#include "pictures/picture_file.h"
#include "support/temp_dir.h"

namespace tessitype {
namespace {

using test::RunConvert;
using test::RunProgram;
using test::TempDir;

// The program's path in PATH, or "" when it is not installed.
std::string FindTool(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (size_t at = 0; at <= dirs.size();) {
    size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    const std::string file = dirs.substr(at, end - at) + "/" + name;
    if (end > at && access(file.c_str(), X_OK) == 0) return file;
    at = end + 1;
  }
  return "";
}

// Like a photo: smooth shading in every hue, soft and sharp edges, grain.
RgbImage PhotoLike(int w, int h) {
  RgbImage img(w, h);
  uint32_t seed = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const double grain = static_cast<double>(seed >> 24) / 255.0 * 24 - 12;
      const double dx = x - w * 0.6, dy = y - h * 0.4;
      const double disc = dx * dx + dy * dy < w * h * 0.05 ? 60 : 0;
      const auto channel = [&](double v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v + grain, 0.0, 255.0)));
      };
      img.at(x, y) = Rgb{channel(128 + 90 * std::sin(x / 17.0) + disc),
                         channel(110 + 80 * std::cos(y / 11.0 + x / 29.0)),
                         channel(60 + 150.0 * y / h - disc)};
    }
  return img;
}

// Root mean square difference of two pictures' channels, 0..1; 1 when their sizes differ.
double Rmse(const RgbImage& a, const RgbImage& b) {
  if (a.width() != b.width() || a.height() != b.height()) return 1;
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const Rgb p = a.at(x, y), q = b.at(x, y);
      const int d[3] = {p.r - q.r, p.g - q.g, p.b - q.b};
      for (int v : d) sum += v * v / (255.0 * 255.0);
    }
  return std::sqrt(sum / (3.0 * a.width() * a.height()));
}

const char* const kStyles[] = {"text", "fill", "blocks", "mosaic", "shapes"};

TEST(ConvertCliSvg, EveryStyleIsValidSelfContainedXml) {
  const std::string xmllint = FindTool("xmllint");
  if (xmllint.empty()) GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
  TempDir dir;
  const std::string input = dir / "pic.png";
  SavePicture(PhotoLike(48, 32), input);
  for (const char* style : kStyles) {
    SCOPED_TRACE(style);
    // The extension chooses the format.
    const std::string out = dir / (std::string(style) + ".svg");
    const auto r = RunConvert({"--style", style, "-w", "24", "--title", "a<b", "-o", out, input});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lint = RunProgram(xmllint, {"--noout", out});
    EXPECT_EQ(lint.exitCode, 0) << lint.err;
    EXPECT_EQ(lint.err, "");
    const std::string svg = ReadWholeFile(out);
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
    EXPECT_NE(svg.find("xml:space=\"preserve\""), std::string::npos);
    for (const char* outside : {"<style", " style=", "<script", "href", "url("})
      EXPECT_EQ(svg.find(outside), std::string::npos) << outside;
  }
}

// A batch on several threads writes each picture's document with the .svg extension, the same
// as the one written alone.
TEST(ConvertCliSvg, BatchWritesTheSameDocumentsOnEveryThread) {
  TempDir dir;
  SavePicture(PhotoLike(40, 30), dir / "a.png");
  SavePicture(PhotoLike(33, 51), dir / "b.png");
  std::filesystem::create_directories(dir / "out");
  const auto r = RunConvert({"-d", dir / "out", "-f", "svg", "--style", "fill", "-w", "20", "-j",
                             "2", dir / "a.png", dir / "b.png"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const std::string name : {"a", "b"}) {
    const auto alone = RunConvert(
        {"-f", "svg", "--style", "fill", "-w", "20", "--title", name, dir / (name + ".png")});
    ASSERT_EQ(alone.exitCode, 0) << alone.err;
    EXPECT_EQ(ReadWholeFile(dir / ("out/" + name + ".svg")), alone.out) << name;
  }
}

TEST(ConvertCliSvg, RsvgDrawsTheBlocksAndTheMosaicAsTheArtPicture) {
  const std::string rsvg = FindTool("rsvg-convert");
  if (rsvg.empty()) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
  TempDir dir;
  const std::string input = dir / "photo.png";
  SavePicture(PhotoLike(320, 240), input);
  for (const char* style : {"blocks", "mosaic"}) {
    SCOPED_TRACE(style);
    const std::string svg = dir / (std::string(style) + ".svg");
    const std::string ours = dir / (std::string(style) + ".png");
    const std::string drawn = dir / (std::string(style) + "-rsvg.png");
    for (const std::string& out : {svg, ours}) {
      const auto r = RunConvert({"--style", style, "-w", "80", "-o", out, input});
      ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    const auto r = RunProgram(rsvg, {svg, "-o", drawn});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const RgbImage a = LoadPicture(ours), b = LoadPicture(drawn);
    EXPECT_EQ(b.width(), a.width());
    EXPECT_EQ(b.height(), a.height());
    EXPECT_LE(Rmse(a, b), 0.03);
  }
}

}  // namespace
}  // namespace tessitype
