#include "cli/convert_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <new>
#include <optional>

#include "base/code_page.h"
#include "base/error.h"
#include "base/safe_file.h"
#include "cli/convert_render.h"
#include "convert/adjusted_picture.h"
#include "convert/art_plan.h"
#include "convert/image_ops.h"
#include "convert/palette.h"
#include "export/ansi_art_reader.h"
#include "export/ansi_art_writer.h"
#include "export/html_writer.h"
#include "export/plain_text_writer.h"
#include "export/program_texts.h"
#include "export/rtf_writer.h"
#include "export/save_types.h"
#include "export/svg_writer.h"
#include "pictures/picture_encode.h"
#include "pictures/picture_file.h"
#include "pictures/picture_save.h"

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

PictureFormat PictureFormatOf(OutputFormat format) {
  switch (format) {
    case OutputFormat::kBmp:
      return PictureFormat::kBmp;
    case OutputFormat::kJpg:
      return PictureFormat::kJpeg;
    case OutputFormat::kGif:
      return PictureFormat::kGif;
    default:
      return PictureFormat::kPng;
  }
}

}  // namespace

namespace {

// Whether the locale's characters are UTF-8 (the locale the code page comes from).
bool LocaleIsUtf8() {
  std::string lower = CharacterLocale();
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
}

}  // namespace

std::vector<Target> PlanTargets(const CommandLine& cl) {
  if (std::count(cl.inputs.begin(), cl.inputs.end(), "-") > 1)
    throw UsageError("standard input (\"-\") can be read only once");
  std::vector<Target> targets;
  std::map<std::string, std::string> writers;  // output file -> the input writing it
  for (const auto& input : cl.inputs) {
    Target t;
    t.input = input;
    if (!cl.outputDir.empty()) {
      t.format = cl.format.value_or(OutputFormat::kTxt);
      std::string dir = cl.outputDir;
      if (dir.back() != '/') dir += '/';
      const std::string base = input == "-" ? "stdin" : WithoutExtension(BaseName(input));
      t.output = dir + base + ExtensionOf(t.format);
      auto [it, fresh] = writers.emplace(t.output, input);
      if (!fresh)
        throw UsageError("\"" + it->second + "\" and \"" + input + "\" would both write \"" +
                         t.output + "\"");
    } else {
      t.output = cl.output == "-" ? "" : cl.output;
      // A terminal shows the art in its colours; a file or a pipe gets plain text.
      const OutputFormat toStandardOutput =
          cl.standardOutputIsTerminal ? OutputFormat::kAnsi : OutputFormat::kTxt;
      t.format = cl.format ? *cl.format
                           : (t.output.empty() ? toStandardOutput : FormatForOutputName(t.output));
    }
    targets.push_back(t);
  }
  return targets;
}

namespace {

// The file open as `fd` when writing over it would destroy it (a regular file or a disk),
// else nullopt: a pipe or a terminal on both sides harms nothing.
std::optional<std::pair<dev_t, ino_t>> DescriptorFile(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISBLK(st.st_mode))) return std::nullopt;
  return std::make_pair(st.st_dev, st.st_ino);
}

}  // namespace

void CheckTargets(const std::vector<Target>& targets, bool standardOutputIsTerminal) {
  std::map<std::pair<dev_t, ino_t>, std::string> inputs;  // the same file under any name
  for (const Target& t : targets) {
    const auto identity = t.input == "-" ? DescriptorFile(STDIN_FILENO) : FileIdentity(t.input);
    if (identity) inputs.emplace(*identity, t.input);
  }
  auto named = [](const std::string& input) {
    return input == "-" ? std::string("(standard input)") : "\"" + input + "\"";
  };
  for (const Target& t : targets) {
    if (t.output.empty()) {
      if (IsPicture(t.format) && standardOutputIsTerminal)
        throw UsageError(
            "a picture is not written to a terminal; name a file with -o, or redirect "
            "standard output");
      if (t.format == OutputFormat::kAns && standardOutputIsTerminal)
        throw UsageError(
            "an ANSI art file is not written to a terminal (its characters are code page 437, "
            "for art viewers); name a file with -o, redirect standard output, or use -f ansi");
      const auto identity = DescriptorFile(STDOUT_FILENO);
      const auto same = identity ? inputs.find(*identity) : inputs.end();
      if (same != inputs.end())
        throw UsageError("standard output is the input " + named(same->second) +
                         "; the art would be written into it");
      continue;
    }
    const auto identity = FileIdentity(t.output);
    const auto same = identity ? inputs.find(*identity) : inputs.end();
    if (same != inputs.end())
      throw UsageError("the output \"" + t.output + "\" is the input " + named(same->second) +
                       "; it would be replaced by its own art");
  }
}

void CheckDither(const CommandLine& cl, const std::vector<Target>& targets,
                 bool standardOutputIsTerminal) {
  if (!cl.convert.dither) return;
  const ArtStyle style = cl.convert.style;
  const bool sentence = cl.convert.custom && cl.convert.customMode == kCustomSentence;
  if ((style == ArtStyle::kText || style == ArtStyle::kFill) && !sentence) return;
  for (const Target& t : targets)
    if ((t.format == OutputFormat::kAnsi &&
         PaletteOf(ResolveColors(cl.colors, t.output.empty() && standardOutputIsTerminal))) ||
        t.format == OutputFormat::kAns)
      return;
  throw UsageError(
      "--dither applies to the symbol set modes of the text and fill styles, to ansi output in "
      "256, 16 or 8 colours and to ans files; this art has none of them");
}

int ArtWidth(int pictureWidth, int requested) {
  return requested > 0 ? requested : std::clamp(pictureWidth, kMinArtWidth, kMaxWindowArtWidth);
}

int ArtColumns(const CommandLine& cl, int fitWidth) {
  const int width = cl.width > 0 ? cl.width : fitWidth > 0 ? fitWidth : kMaxWindowArtWidth;
  // The mosaic and the shapes read several samples across a cell: their copy holds as many,
  // and no more, so a big photo is still read at a fraction of its size.
  return FineSamples(cl.convert, 1, 1).fine() ? MosaicWorkingColumns(width) : WorkingColumns(width);
}

int ArtRows(int pictureWidth, int pictureHeight, int width, ArtStyle style) {
  const int height = ResampledHeight(pictureWidth, pictureHeight, width);
  return style == ArtStyle::kBlocks || style == ArtStyle::kMosaic ? (height + 1) / 2 : height;
}

int WidthForRows(int pictureWidth, int pictureHeight, int width, int rows, ArtStyle style) {
  // The rows grow with the width: halving finds the widest that fits.
  int low = 1, high = std::max(width, 1);
  if (ArtRows(pictureWidth, pictureHeight, high, style) <= rows) return high;
  while (high - low > 1) {
    const int middle = low + (high - low) / 2;
    (ArtRows(pictureWidth, pictureHeight, middle, style) <= rows ? low : high) = middle;
  }
  return low;
}

Art MakeArt(const WorkingPicture& picture, const CommandLine& cl, int fitWidth, bool withCells,
            int fitRows) {
  // The rules go by the picture's own size, which a reduced copy keeps beside it.
  const int fullWidth = picture.width, fullHeight = picture.height;
  const bool asked = cl.width > 0;
  // Without a width asked for, a tall picture gets the widest art within the row limit.
  int width = asked          ? cl.width
              : fitWidth > 0 ? std::max(WidestFittingWidth(fullWidth, fullHeight, fitWidth), 1)
                             : DefaultArtWidth(fullWidth, fullHeight, 1);
  // The samples of art matched by shape, for a width.
  const auto samples = [&](int w) {
    const SampleGrid grid = FineSamples(cl.convert, w, ResampledHeight(fullWidth, fullHeight, w));
    return static_cast<long long>(grid.width) * grid.height;
  };
  // Art matched by shape and not given a width is narrowed until its samples are within
  // their limit.
  if (!asked)
    while (width > 1 && samples(width) > kMaxMosaicSamples) --width;
  // A turned picture is fitted to the rows by its turn's plan below.
  if (fitRows > 0 && cl.rotateDegrees == 0)
    width = WidthForRows(fullWidth, fullHeight, width, fitRows, cl.convert.style);
  CheckWorkingSize(fullWidth, fullHeight, width, kMaxCommandLineArtWidth);
  // The block style pads an odd last row with the background, as the window does.
  const int height = ResampledHeight(fullWidth, fullHeight, width);
  // Positive degrees turn clockwise here, as in the window's Free box.
  const double degrees = -static_cast<double>(cl.rotateDegrees);
  // The turn is planned in sizes before any picture is made: past a limit it is refused, and
  // art whose width was not asked for is fitted as the window fits it.
  std::optional<RotationPlan> turn;
  if (cl.rotateDegrees != 0) {
    CheckRotatedPicture(fullWidth, fullHeight, degrees);
    if (asked) CheckRotatedArt(width, height, degrees, kMaxCommandLineArtWidth);
    CopyLimits limits = ArtCopy(asked          ? kMaxCommandLineArtWidth
                                : fitWidth > 0 ? fitWidth
                                               : kMaxWindowArtWidth);
    // The turn's pixel rows for the rows of cells asked: two a cell for the blocks and the
    // mosaic.
    const bool halves =
        cl.convert.style == ArtStyle::kBlocks || cl.convert.style == ArtStyle::kMosaic;
    if (fitRows > 0)
      limits.rows = std::min(limits.rows, static_cast<int>(std::min<long long>(
                                              kMaxArtRows, fitRows * (halves ? 2LL : 1LL))));
    turn = PlanRotation(width, height, width, height, degrees, limits);
  }
  // The mosaic and the shapes read their samples from the picture itself, not from the
  // cells' pixels (the mosaic two pixel rows a cell as blocks, an odd last row's lower half
  // left to the background). A turned picture is sampled from its turned working copy.
  const bool matched = FineSamples(cl.convert, 1, 1).fine();
  const bool fine = matched && !turn;
  // The samples are refused past their limit before any is made.
  CheckFineSamples(cl.convert, turn ? turn->width : width, turn ? turn->height : height,
                   "ask for a smaller -w");
  AdjustedPicture working;
  // The adjustment comes last so it is worked out once; the result does not depend on when
  // it is set, as in the window.
  if (fine) {
    const SampleGrid grid = FineSamples(cl.convert, width, height);
    working.setPicture(Resample(picture.picture, grid.width, grid.height));
  } else
    working.setPicture(width == fullWidth && height == picture.picture.height()
                           ? picture.picture
                           : Resample(picture.picture, width, height));
  for (char f : cl.flips) f == 'h' ? working.flipHorizontal() : working.flipVertical();
  if (turn) working.rotate(*turn);
  working.setAdjustment(cl.adjustment);
  Art art;
  art.working = working.picture();
  if (matched && !fine) {
    const SampleGrid grid = FineSamples(cl.convert, art.working.width(), art.working.height());
    art.working = Resample(art.working, grid.width, grid.height);
  }
  art.result = ConvertImage(art.working, cl.convert, withCells);
  return art;
}

std::string BuildAnsi(const Art& art, TColor background, AnsiColors colors, bool dither,
                      bool paintBackground) {
  return BuildAnsi(art.result, art.working, background, colors, dither, paintBackground);
}

// A mosaic page's repertoire and the note its font list carries.
PageMosaicSymbols PageSymbols(const CommandLine& cl) {
  return ChoosePageMosaicSymbols(
      cl.font.family, cl.artFontHasSextants,
      cl.symbolsGiven ? std::optional<MosaicSymbols>(cl.convert.symbols) : std::nullopt);
}

HtmlPageTexts HtmlTexts(const Target& target, const CommandLine& cl) {
  HtmlPageTexts texts;
  if (cl.title) {
    texts.title = *cl.title;
  } else {
    // Names on disk are UTF-8; the page is in the program's code page.
    std::string title = !target.output.empty() ? TitleFromFileName(target.output)
                        : target.input == "-"  ? std::string("stdin")
                                               : TitleFromFileName(target.input);
    texts.title = IsValidUtf8(title) ? CodePage::System().fromUtf8(title) : title;
  }
  texts.bgColor = cl.convert.bgColor;
  texts.fontSize = cl.font.pointSize;
  texts.fontFamily = cl.font.family;
  texts.codePage = CodePage::System().number();
  if (cl.convert.style == ArtStyle::kMosaic) texts.fontNote = PageSymbols(cl).note;
  texts.compact = cl.compact;
  return texts;
}

// The cell colours of the fill and block styles, for the page; null for the text style.
std::optional<HtmlCellBoxes> HtmlBoxes(const Art& art) {
  if (art.result.style == ArtStyle::kText) return std::nullopt;
  HtmlCellBoxes boxes;
  boxes.colors = &art.result.background;
  boxes.blocks = art.result.style == ArtStyle::kBlocks;
  boxes.mosaic = art.result.style == ArtStyle::kMosaic;
  boxes.characters = art.result.style == ArtStyle::kShapes;
  return boxes;
}

const RgbImage& TextColors(const Art& art) {
  return art.result.style == ArtStyle::kText ? art.working : art.result.foreground;
}

namespace {

// What a terminal gets after the art when --footer asks: the plain text file's footer, with
// a terminal's line ends.
std::string TerminalFooter(bool footer) {
  return footer
             ? std::string("\nCreated with ") + kProgramCaption + "\n" + kProgramWebAddress + "\n\n"
             : std::string();
}

// The art as an SVG document in the art font's pixels (needs StartPictureRendering).
std::string BuildArtSvg(const Art& art, const Target& target, const CommandLine& cl) {
  SvgPage page;
  page.bgColor = cl.convert.bgColor;
  page.font = cl.font;
  page.cell = ArtFontCellsFor(cl.font);
  // The art picture's own size; the document grows past its side limit where the cells do.
  const ArtPictureExtent size = ArtPictureSizeFor(art.result.cells, cl.font);
  page.width = size.width, page.height = size.height;
  page.title = HtmlTexts(target, cl).title;
  return BuildSvg(art.result, page);
}

}  // namespace

std::string BuildOutput(const Art& art, const Target& target, const CommandLine& cl) {
  const bool terminal = target.output.empty() && cl.standardOutputIsTerminal;
  switch (target.format) {
    case OutputFormat::kHtml: {
      const auto boxes = HtmlBoxes(art);
      return BuildHtml(TextColors(art), art.result.artLines, HtmlTexts(target, cl),
                       boxes ? &*boxes : nullptr);
    }
    case OutputFormat::kTxt: {
      if (!terminal) return BuildPlainText(art.result.artLines);
      // A terminal ends its lines with LF alone, and the footer is no part of the art there.
      std::string out;
      for (const std::string& line : art.result.artLines) out += line + '\n';
      return out + TerminalFooter(cl.footer);
    }
    case OutputFormat::kRtf: {
      const RtfCellColors colors{
          &art.result.foreground, &art.result.background, art.result.style == ArtStyle::kBlocks,
          art.result.style == ArtStyle::kMosaic, art.result.style == ArtStyle::kShapes};
      return BuildRtf(art.result.artLines, cl.font, CodePage::System().number(),
                      kMonospaceAdvanceMilliEm,
                      art.result.style == ArtStyle::kText ? nullptr : &colors);
    }
    case OutputFormat::kSvg:
      return BuildArtSvg(art, target, cl);
    case OutputFormat::kAnsi:
      // On a terminal the text style shows on the terminal's own background unless --bg asks.
      return BuildAnsi(art, cl.convert.bgColor, ResolveColors(cl.colors, terminal),
                       cl.convert.dither, !terminal || cl.bgGiven) +
             (terminal ? TerminalFooter(cl.footer) : std::string());
    case OutputFormat::kAns: {
      AnsiArtOptions options;
      options.background = cl.convert.bgColor;
      options.dither = cl.convert.dither;
      // Titles on the command line are in the program's code page, names on disk in UTF-8.
      options.title = cl.title                 ? CodePage::System().toUtf8(*cl.title)
                      : !target.output.empty() ? TitleFromFileName(target.output)
                      : target.input == "-"    ? std::string("stdin")
                                               : TitleFromFileName(target.input);
      return BuildAnsiArt(art.result, art.working, options);
    }
    default:
      throw Error("BuildOutput makes documents, not pictures");
  }
}

void WriteArtPicture(const Art& art, const Target& target, const CommandLine& cl,
                     std::string* warning) {
  const PictureFormat format = PictureFormatOf(target.format);
  const std::string name = target.output.empty() ? "standard output" : target.output;
  const ArtPictureExtent size = ArtPictureSizeFor(art.result.cells, cl.font);
  CheckArtPictureSize(name, format, size.width, size.height);
  const RenderedArt rendered = [&] {
    try {
      return RenderArtPicture(art.result.cells, cl.font, cl.convert.bgColor);
    } catch (const std::bad_alloc&) {
      throw Error::AboutFile("Cannot write", name,
                             "there is not enough memory to draw its art picture of " +
                                 std::to_string(size.width) + " x " + std::to_string(size.height) +
                                 " pixels");
    }
  }();
  if (rendered.clipped && warning)
    *warning = "the art picture was clipped to " + std::to_string(rendered.picture.width()) +
               " x " + std::to_string(rendered.picture.height()) + " pixels";
  auto produce = [&](ByteSink& sink) { EncodePicture(rendered.picture, format, name, sink); };
  if (target.output.empty())
    WriteToDescriptor(STDOUT_FILENO, name, produce);
  else
    WriteFileSafely(target.output, produce);
}

bool NeedsArtFontCheck(const CommandLine& cl, const Target& target) {
  return cl.convert.style == ArtStyle::kMosaic && !cl.symbolsGiven &&
         target.format == OutputFormat::kHtml;
}

namespace {

bool EndsWithNoCase(const std::string& name, const std::string& end) {
  if (name.size() < end.size()) return false;
  for (size_t i = 0; i < end.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[name.size() - end.size() + i])) != end[i])
      return false;
  return true;
}

// Whether `input` is ANSI art rather than a picture: named .ans or .ansi, or starting with an
// escape sequence, as no picture format does.
bool IsAnsiArtInput(const std::string& input) {
  if (input == "-") return false;
  if (EndsWithNoCase(input, ".ans") || EndsWithNoCase(input, ".ansi")) return true;
  std::ifstream file(input, std::ios::binary);
  char head[2] = {0, 0};
  return file.read(head, 2) && head[0] == '\x1b' && head[1] == '[';
}

bool StartsAnsiArt(const std::string& head) {
  return head.size() >= 2 && head[0] == '\x1b' && head[1] == '[';
}

// ANSI art in: its cells as they are, in the format asked. `grid` is the art read from the
// target's input.
void RunArtInput(const Target& target, const CommandLine& cl, const CellGrid& grid,
                 std::string* warning) {
  const std::string shown = target.input == "-" ? "standard input" : target.input;
  if (grid.height == 0)
    throw Error::AboutFile("Cannot read the ANSI art", shown, "it draws no characters");
  std::string note;
  if (cl.width > 0)
    note = "-w " + std::to_string(cl.width) + " is ignored: the ANSI art " +
           (target.input == "-" ? shown : "\"" + shown + "\"") + " keeps its " +
           std::to_string(grid.width) + " x " + std::to_string(grid.height) + " cells";
  const auto say = [&](const std::string& more) {
    if (!warning || more.empty()) return;
    *warning += (warning->empty() ? "" : "; ") + more;
  };
  say(note);
  if (!target.output.empty()) {
    const std::string refusal = WriteRefusal(target.output);
    if (!refusal.empty()) RefuseWrite(target.output, refusal);
  }
  const bool drawn = IsPicture(target.format) || target.format == OutputFormat::kSvg;
  const ArtFontCells font = drawn ? ArtFontCellsFor(cl.font) : ArtFontCells{};
  Art art;
  art.result = GridArt(grid, drawn ? &font : nullptr);
  art.working = art.result.foreground;
  if (IsPicture(target.format)) {
    std::string clipped;
    WriteArtPicture(art, target, cl, &clipped);
    return say(clipped);
  }
  std::string bytes;
  if (target.format == OutputFormat::kAns) {
    // The file's own record says the same again; a file without one is named as any art.
    const bool recorded = !grid.title.empty() || !grid.date.empty();
    AnsiArtOptions options;
    options.title = cl.title                 ? CodePage::System().toUtf8(*cl.title)
                    : recorded               ? grid.title
                    : !target.output.empty() ? TitleFromFileName(target.output)
                    : target.input == "-"    ? std::string("stdin")
                                             : TitleFromFileName(target.input);
    options.date = grid.date;
    bytes = BuildAnsiArtCells(grid, options);
  } else {
    bytes = BuildOutput(art, target, cl);
  }
  if (target.output.empty())
    WriteToDescriptor(STDOUT_FILENO, "standard output", [&](ByteSink& sink) { sink.write(bytes); });
  else
    WriteFileSafely(target.output, bytes);
}

}  // namespace

void RunTarget(const Target& target, const CommandLine& asked, std::string* warning) {
  if (IsAnsiArtInput(target.input))
    return RunArtInput(target, asked, ReadAnsiArtFile(target.input), warning);
  // Standard input is ANSI art when it starts as ANSI art does; what was read to tell goes on
  // to the picture reader otherwise.
  std::string stdinHead;
  if (target.input == "-") {
    ReadUpTo(STDIN_FILENO, "standard input", stdinHead, 2);
    if (StartsAnsiArt(stdinHead)) {
      ReadUpTo(STDIN_FILENO, "standard input", stdinHead,
               static_cast<size_t>(kMaxAnsiFileBytes) + 1);
      if (stdinHead.size() > static_cast<size_t>(kMaxAnsiFileBytes))
        throw Error::AboutFile(
            "Cannot read the ANSI art", "standard input",
            "it is larger than " + std::to_string(kMaxAnsiFileBytes >> 20) + " MB");
      return RunArtInput(target, asked, ReadAnsiArt(stdinHead, "standard input"), warning);
    }
  }
  // An ANSI art file fills the screen's width unless a width is asked for.
  CommandLine cl = asked;
  if (target.format == OutputFormat::kAns && cl.width == 0)
    cl.width = AnsiArtDefaultWidth(EffectiveStyle(cl.convert));
  // A read-only output is known before any work is spent on it.
  if (!target.output.empty()) {
    const std::string refusal = WriteRefusal(target.output);
    if (!refusal.empty()) RefuseWrite(target.output, refusal);
  }
  // The picture read is let go before any art picture is drawn. A large one is read at the
  // scale the art needs, as the window reads it.
  const int fitWidth = target.output.empty() ? cl.terminalWidth : 0;
  const int fitRows = cl.height > 0 ? cl.height : target.output.empty() ? cl.terminalRows : 0;
  WorkingPicture picture =
      target.input == "-"
          ? LoadPictureForWorkFromDescriptor("standard input", STDIN_FILENO,
                                             ArtColumns(cl, fitWidth), std::move(stdinHead))
          : LoadPictureForWork(target.input, ArtColumns(cl, fitWidth));
  // A page or a document is drawn by its reader's font, which may have no sextants: a page
  // keeps them where the art font has them, a document takes the blocks unless asked.
  std::optional<CommandLine> forPage;
  // An ANSI art file's code page has the half blocks, not the sextants.
  if (cl.convert.style == ArtStyle::kMosaic && !cl.symbolsGiven &&
      (target.format == OutputFormat::kHtml || target.format == OutputFormat::kRtf ||
       target.format == OutputFormat::kAns)) {
    forPage = cl;
    forPage->convert.symbols =
        target.format == OutputFormat::kHtml ? PageSymbols(cl).symbols : MosaicSymbols::kBlocks;
  }
  const Art art = [&] {
    try {
      return MakeArt(picture, forPage ? *forPage : cl, fitWidth,
                     IsPicture(target.format) || target.format == OutputFormat::kSvg, fitRows);
    } catch (const std::bad_alloc&) {
      throw Error::AboutFile(
          "Cannot convert the picture", target.input == "-" ? "standard input" : target.input,
          "there is not enough memory to make art of its " + std::to_string(picture.width) + " x " +
              std::to_string(picture.height) + " pixels" +
              (cl.width > 0 ? ", " + std::to_string(cl.width) + " cells wide" : std::string()));
    }
  }();
  picture = WorkingPicture();
  if (IsPicture(target.format)) return WriteArtPicture(art, target, cl, warning);
  if (target.format == OutputFormat::kHtml) {
    // Pages are large: they go out a chunk at a time.
    const HtmlPageTexts texts = HtmlTexts(target, cl);
    const auto boxes = HtmlBoxes(art);
    auto produce = [&](ByteSink& sink) {
      WriteHtml(sink, TextColors(art), art.result.artLines, texts, boxes ? &*boxes : nullptr);
    };
    if (target.output.empty())
      WriteToDescriptor(STDOUT_FILENO, "standard output", produce);
    else
      WriteFileSafely(target.output, produce);
    return;
  }
  std::string bytes = BuildOutput(art, target, cl);
  // A UTF-8 terminal shows code page bytes above 127 as garbage; files keep them.
  if (target.format == OutputFormat::kTxt && target.output.empty() && cl.standardOutputIsTerminal &&
      LocaleIsUtf8() && art.result.style != ArtStyle::kBlocks &&
      art.result.style != ArtStyle::kMosaic)
    bytes = CodePage::System().toUtf8(bytes);
  if (target.output.empty())
    WriteToDescriptor(STDOUT_FILENO, "standard output", [&](ByteSink& sink) { sink.write(bytes); });
  else
    WriteFileSafely(target.output, bytes);
}

}  // namespace tessitype::cli
