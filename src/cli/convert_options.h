#pragma once
// The command line of tessitype-convert: what to convert, into what, with which settings.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/font_spec.h"
#include "convert/adjusted_picture.h"
#include "convert/converter.h"
#include "export/ansi_writer.h"

namespace tessitype::cli {

// kAnsi: escapes for terminals (UTF-8); kAns: an ANSI art file (code page 437, SAUCE).
enum class OutputFormat { kHtml, kTxt, kRtf, kAnsi, kBmp, kJpg, kGif, kPng, kSvg, kAns };

// A command line that cannot be used: the tool prints the message and where to find help,
// and exits 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CommandLine {
  std::vector<std::string> inputs;
  std::string output;     // "" or "-": standard output
  std::string outputDir;  // "" unless -d
  std::optional<OutputFormat> format;
  int width = 0;   // cells; 0: the picture's width limited to 10..300
  int height = 0;  // --height: the most rows of cells the art may have; 0: no such limit
  // Cells that fit the terminal, for art that goes to standard output when it is one and no
  // width was asked for; 0 otherwise.
  int terminalWidth = 0;
  // Rows of cells that fit the terminal below the art (one kept for the prompt), for the same
  // art when neither a width nor a height was asked for; 0 otherwise.
  int terminalRows = 0;
  bool standardOutputIsTerminal = false;
  // --footer: text for a terminal ends with the footer the files carry.
  bool footer = false;
  // --bg was given: the text style paints its background on a terminal too.
  bool bgGiven = false;
  ConvertOptions convert;
  // --symbols was given: the mosaic repertoire is the one asked, whatever the format.
  bool symbolsGiven = false;
  // The art font has the sextants (render/qt_font.h): found before the work only when a mosaic
  // page needs to know (NeedsArtFontCheck).
  bool artFontHasSextants = false;
  Adjustment adjustment;
  std::string flips;      // 'h' and 'v' in the order given
  int rotateDegrees = 0;  // positive = clockwise
  FontSpec font;
  std::optional<std::string> title;  // bytes in the program's code page
  AnsiColors colors = AnsiColors::kAuto;
  int jobs = 1;
  bool help = false;
  bool version = false;
  bool compact = false;  // --compact: the compact HTML page
};

// Parses argv. Texts that reach the art or the page (symbols, sentence, title) are turned
// from the terminal's UTF-8 into the program's code page. Throws UsageError.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The colours `asked` means for output that goes to a terminal (`terminal`) or elsewhere,
// with the environment's COLORTERM and TERM.
AnsiColors ResolveColors(AnsiColors asked, bool terminal);

// The terminal's width in columns: from the terminal on `fd`, else $COLUMNS, else 80.
int TerminalColumns(int fd);
// The terminal's height in rows: from the terminal on `fd`, else $LINES, else 24.
int TerminalRows(int fd);

// The --help text.
std::string UsageText();

// The format an output name's extension asks for (letter case ignored): a picture as
// kPictureFileNames says, as in the window, else a document; txt when none does.
OutputFormat FormatForOutputName(const std::string& name);
// The extension, with its ".", of files written with -d.
const char* ExtensionOf(OutputFormat format);
bool IsPicture(OutputFormat format);

}  // namespace tessitype::cli
