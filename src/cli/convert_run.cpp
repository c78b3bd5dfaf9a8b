#include "cli/convert_run.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "base/atomic_file.h"
#include "base/code_page.h"
#include "base/error.h"
#include "cli/convert_render.h"
#include "convert/adjusted_picture.h"
#include "convert/image_ops.h"
#include "export/html_writer.h"
#include "export/picture_save.h"
#include "export/plain_text_writer.h"
#include "export/rtf_writer.h"
#include "export/save_types.h"

namespace tessitype::cli {
namespace {

std::string BaseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithoutExtension(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

const char* PictureFormat(OutputFormat format) {
  switch (format) {
    case OutputFormat::kBmp:
      return kSaveTypes[kSaveTypeBmp - 1].format;
    case OutputFormat::kJpg:
      return kSaveTypes[kSaveTypeJpeg - 1].format;
    case OutputFormat::kGif:
      return kSaveTypes[kSaveTypeGif - 1].format;
    default:
      return kSaveTypes[kSaveTypePng - 1].format;
  }
}

void AppendColor(std::string& out, const char* lead, Rgb c) {
  out += lead;
  out += std::to_string(c.r) + ';' + std::to_string(c.g) + ';' + std::to_string(c.b) + 'm';
}

void WriteStandardOutput(const std::string& bytes) {
  if (int err = WriteAll(STDOUT_FILENO, bytes))
    throw Error(std::string("Cannot write to standard output: ") + std::strerror(err));
}

}  // namespace

std::vector<Target> PlanTargets(const CommandLine& cl) {
  std::vector<Target> targets;
  std::map<std::string, std::string> writers;  // output file -> the input writing it
  for (const auto& input : cl.inputs) {
    Target t;
    t.input = input;
    if (!cl.outputDir.empty()) {
      t.format = cl.format.value_or(OutputFormat::kTxt);
      std::string dir = cl.outputDir;
      if (dir.back() != '/') dir += '/';
      t.output = dir + WithoutExtension(BaseName(input)) + ExtensionOf(t.format);
      auto [it, fresh] = writers.emplace(t.output, input);
      if (!fresh)
        throw UsageError("\"" + it->second + "\" and \"" + input + "\" would both write \"" +
                         t.output + "\"");
    } else {
      t.output = cl.output == "-" ? "" : cl.output;
      t.format = cl.format
                     ? *cl.format
                     : (t.output.empty() ? OutputFormat::kTxt : FormatForOutputName(t.output));
    }
    targets.push_back(t);
  }
  return targets;
}

int ArtWidth(int pictureWidth, int requested) {
  return requested > 0 ? requested : std::clamp(pictureWidth, 10, 300);
}

Art MakeArt(const RgbImage& picture, const CommandLine& cl) {
  const int width = ArtWidth(picture.width(), cl.width);
  AdjustedPicture working;
  // The adjustment comes last so it is worked out once; the result does not depend on when
  // it is set, as in the window.
  working.setPicture(width == picture.width() ? picture : Resample(picture, width));
  for (char f : cl.flips) f == 'h' ? working.flipHorizontal() : working.flipVertical();
  // Positive degrees turn clockwise here, as in the window's Free box.
  if (cl.rotateDegrees != 0) working.rotate(-static_cast<double>(cl.rotateDegrees));
  working.setAdjustment(cl.adjustment);
  Art art;
  art.working = working.picture();
  art.result = ConvertImage(art.working, cl.convert);
  return art;
}

std::string BuildAnsi(const Art& art, TColor background) {
  const CodePage& codePage = CodePage::System();
  const Rgb bg = FromTColor(background);
  std::string out;
  out.reserve(static_cast<size_t>(art.working.width()) * art.working.height() * 24);
  for (int y = 0; y < art.working.height(); ++y) {
    const std::string& line = art.result.artLines[static_cast<size_t>(y)];
    AppendColor(out, "\x1b[48;2;", bg);
    Rgb current{};
    for (int x = 0; x < art.working.width(); ++x) {
      const Rgb c = art.working.at(x, y);
      if (x == 0 || c != current) AppendColor(out, "\x1b[38;2;", c);
      current = c;
      for (size_t k = 2 * static_cast<size_t>(x); k < std::min(line.size(), 2 * size_t(x) + 2);
           ++k) {
        unsigned char b = static_cast<unsigned char>(line[k]);
        // Control codes would drive the terminal instead of showing.
        if (b < 0x20 || b == 0x7F) b = ' ';
        if (b < 0x80)
          out += static_cast<char>(b);
        else
          AppendUtf8(out, codePage.toUnicode(b));
      }
    }
    out += "\x1b[0m\n";
  }
  return out;
}

std::string BuildOutput(const Art& art, const Target& target, const CommandLine& cl,
                        std::string* warning) {
  switch (target.format) {
    case OutputFormat::kHtml: {
      HtmlPageTexts texts;
      if (cl.title) {
        texts.title = *cl.title;
      } else {
        // Names on disk are UTF-8; the page is in the program's code page.
        std::string title = TitleFromFileName(target.output.empty() ? target.input : target.output);
        texts.title = IsValidUtf8(title) ? CodePage::System().fromUtf8(title) : title;
      }
      texts.bgColor = cl.convert.bgColor;
      texts.fontSize = cl.font.pointSize;
      return BuildHtml(art.working, art.result.artLines, texts);
    }
    case OutputFormat::kTxt:
      return BuildPlainText(art.result.artLines);
    case OutputFormat::kRtf:
      return BuildRtf(art.result.artLines, cl.font, CodePage::System().number());
    case OutputFormat::kAnsi:
      return BuildAnsi(art, cl.convert.bgColor);
    default:
      break;
  }
  RenderedArt rendered = RenderArtPicture(art.result.cells, cl.font, cl.convert.bgColor);
  if (rendered.clipped && warning)
    *warning = "the art picture was clipped to " + std::to_string(rendered.picture.width()) +
               " x " + std::to_string(rendered.picture.height()) + " pixels";
  return EncodeArtPicture(rendered.picture, PictureFormat(target.format),
                          target.output.empty() ? "standard output" : target.output);
}

void RunTarget(const Target& target, const CommandLine& cl, std::string* warning) {
  const RgbImage picture = LoadPictureAsTheWindow(target.input);
  const Art art = MakeArt(picture, cl);
  const std::string bytes = BuildOutput(art, target, cl, warning);
  if (target.output.empty())
    WriteStandardOutput(bytes);
  else
    WriteFileAtomically(target.output, bytes);
}

}  // namespace tessitype::cli
