#pragma once
// The editor's text files: one line per canvas row, one byte per cell, CR LF after every line;
// characters only (a loaded file is black on white, a save drops the colours).
// The window's Load button calls LoadCanvasFile with the chosen path, its Save button
// SaveCanvasFile; both leave the canvas size alone and throw Error naming the file.

#include <string>
#include <string_view>
#include <vector>

#include "base/export.h"
#include "editor/canvas.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

// Largest canvas file SaveCanvasFile writes, in bytes.
constexpr long long kMaxCanvasFileBytes = 1LL << 30;
// Largest canvas file LoadCanvasFile reads, in bytes: each character becomes a cell with its
// colours (a dozen bytes in memory), and the load keeps the cells before it for undo.
constexpr long long kMaxCanvasLoadBytes = 16LL << 20;

// The lines of a file's bytes: a line ends at CR LF, CR alone or LF alone; a last line
// without an ending is a line; an ending at the very end adds no empty line; the text ends
// at the first NUL byte. Every other byte, tab included, is one cell.
std::vector<std::string> SplitCanvasFileLines(std::string_view bytes);

// The shown canvas as file bytes: rows top to bottom, each row's cells from column 0 with
// CR LF after it; rows × (columns + 2) bytes. Every empty cell becomes a blank " " in the
// canvas too (outside the history); a character the code page lacks is written as "?". Throws Error
// when the result would pass kMaxCanvasFileBytes (before changing any cell).
std::string CanvasFileBytes(Canvas& canvas);
// The same bytes, leaving the canvas as it is (empty cells are written as blanks).
std::string CanvasText(const Canvas& canvas);

// Writes CanvasFileBytes(canvas) to `path` atomically, replacing any file of that name.
// Throws Error naming the file when it cannot be written (an earlier file stays intact;
// empty cells have already become blanks).
void SaveCanvasFile(Canvas& canvas, const std::string& path);

// Reads `path` (a regular file of at most kMaxCanvasLoadBytes; a pipe or device is refused
// without waiting on it) and loads its lines into the canvas from the top left cell (Canvas::load);
// the size stays. Throws Error naming the file when it cannot be read; the canvas is then
// unchanged.
void LoadCanvasFile(Canvas& canvas, const std::string& path);

}  // namespace tessitype
TESSITYPE_EXPORT_END
