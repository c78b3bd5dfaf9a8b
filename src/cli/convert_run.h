#pragma once
// One conversion of tessitype-convert: a picture file in, one document out.

#include <string>
#include <vector>

#include "cli/convert_options.h"
#include "convert/converter.h"
#include "convert/rgb_image.h"
#include "pictures/picture_file.h"

namespace tessitype::cli {

struct Target {
  std::string input;
  std::string output;  // "" = standard output
  OutputFormat format = OutputFormat::kTxt;
};

// What each INPUT becomes. Throws UsageError when two inputs would write the same file.
std::vector<Target> PlanTargets(const CommandLine& cl);

// Refuses, before anything is read or written, an output that is one of the inputs (the same
// file under any name; standard input and output by the file open on them) and a picture
// format bound for a terminal. Throws UsageError.
void CheckTargets(const std::vector<Target>& targets, bool standardOutputIsTerminal);

// The art width in cells as the window's size slider makes it: the requested width, else
// the picture's own width limited to 10..300.
int ArtWidth(int pictureWidth, int requested);

struct Art {
  RgbImage working;  // the picture the cells were taken from
  ConvertResult result;
};

// The window's road for one picture: resample to the art width (only when it differs),
// flips, rotation, the adjustment, then the conversion. Without a width on the command line,
// `fitWidth` cells when it is above 0 (art for a terminal), else the window's size rule; a
// rotation then fits the art within that width and the row limit, as the window fits it. With
// `fitRows` above 0 (--height, or a terminal's rows) the width, asked for or not, is narrowed
// until the art has at most that many rows of cells. A width asked for is checked after the
// rotation: past kMaxCommandLineArtWidth or kMaxArtRows it is refused (Error naming the limit)
// before any picture is made.
// The cells are made only `withCells` (for picture outputs).
Art MakeArt(const WorkingPicture& picture, const CommandLine& cl, int fitWidth = 0,
            bool withCells = true, int fitRows = 0);

// The rows of cells art `width` cells wide of a pictureWidth × pictureHeight picture has in
// `style`: a row a pixel row, or one for two with the blocks and the mosaic.
int ArtRows(int pictureWidth, int pictureHeight, int width, ArtStyle style);

// The widest art up to `width` cells whose rows stay within `rows` (ArtRows); never below 1.
int WidthForRows(int pictureWidth, int pictureHeight, int width, int rows, ArtStyle style);

// The columns the picture is read for (LoadPictureForWork): WorkingColumns of the art's
// width, so that up to the window's widest art the copy is the window's own.
int ArtColumns(const CommandLine& cl, int fitWidth);

// The document's bytes, for the formats that are no pictures (HTML, text, RTF, ANSI, SVG;
// SVG needs StartPictureRendering).
std::string BuildOutput(const Art& art, const Target& target, const CommandLine& cl);

// Draws the art picture (needs StartPictureRendering) and writes it to the target as it is
// encoded. An art picture too large for its format here is refused before it is drawn.
// `warning` receives a note when the art picture had to be clipped. Throws Error naming the
// output.
void WriteArtPicture(const Art& art, const Target& target, const CommandLine& cl,
                     std::string* warning);

// The art in terminal colours (`colors`, already resolved), one line per row, in UTF-8. 256, 16
// and 8 colours are the nearest in OKLab; with `dither` their error is spread. The text style
// paints `background` behind its lines only with `paintBackground`; without it the terminal's
// own shows.
std::string BuildAnsi(const Art& art, TColor background, AnsiColors colors, bool dither = false,
                      bool paintBackground = true);

// Refuses --dither where it has nothing to do: outside the symbol set modes of the text and
// fill styles, and without ansi output reduced to 256, 16 or 8 colours.
void CheckDither(const CommandLine& cl, const std::vector<Target>& targets,
                 bool standardOutputIsTerminal);

// Whether the target is a mosaic page whose repertoire depends on the art font: then
// cl.artFontHasSextants must be found (ArtFontHasSextants) before RunTarget.
bool NeedsArtFontCheck(const CommandLine& cl, const Target& target);

// Load, convert, write. The file is written whole or not at all. Throws Error naming the
// file that could not be read or written.
void RunTarget(const Target& target, const CommandLine& cl, std::string* warning);

}  // namespace tessitype::cli
