#pragma once
// Profile (ini) files as the Windows profile functions read and write them: the settings file
// and the language files.
//
// How to use it: construct a ProfileFile from a path (a missing or unreadable file reads as
// empty, nothing throws), read keys with a default, and for writing set keys and call save()
// once. Everything between load and save happens in memory; save() replaces the file
// atomically, so a failed or interrupted write never leaves a damaged file. Reading a file and
// looking keys up cost time in proportion to its size; a file larger than kMaxFileBytes is
// taken for damaged: it reads as empty and is never written over.
//
// Format: sections "[Name]", lines "key=value"; section and key names match without regard to
// ASCII letter case; lines starting with ";" are comments. A value loses its leading and
// trailing blanks (spaces, tabs), then one enclosing pair of double or single quotes. Reading
// accepts CR LF, LF and CR line ends and skips a UTF-8 byte-order mark; writing ends every
// line in CR LF and keeps every line it does not change as it was.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/export.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

class ProfileFile {
 public:
  // The longest value a read returns, in bytes: the 2048-byte buffer of the Windows functions.
  static constexpr size_t kMaxValueBytes = 2047;
  // The largest file read, in bytes: settings and language files are a few kilobytes.
  static constexpr long long kMaxFileBytes = 1LL << 20;

  // Loads `path`. A missing file, a folder, any other unreadable file or one larger than
  // kMaxFileBytes reads as one without sections; reading never throws.
  explicit ProfileFile(std::string path);

  const std::string& path() const { return path_; }
  // Why the file was not read although it exists ("" when it was read or is missing).
  const std::string& refusal() const { return refusal_; }

  // The value of `key` in `section`, trimmed and unquoted, ending at a NUL byte, but not cut
  // to kMaxValueBytes; nullopt when the section or the key is missing.
  std::optional<std::string> find(std::string_view section, std::string_view key) const;

  // The value cut to kMaxValueBytes bytes, or `fallback` when the key is missing.
  std::string readString(std::string_view section, std::string_view key,
                         const std::string& fallback) const;
  // The value read by ParseProfileInteger, or `fallback`.
  int readInteger(std::string_view section, std::string_view key, int fallback) const;
  // readInteger with 1 or 0 as the default; any non-zero number is true.
  bool readBool(std::string_view section, std::string_view key, bool fallback) const;

  // Sets a key in memory: replaces its value in place, or appends the key at the end of its
  // section, or appends the section at the end of the file. A value is written up to its
  // first line break or NUL byte, so that it cannot add lines of its own. Section and key
  // names are the program's own; a name that could not be read back throws Error.
  void writeString(std::string_view section, std::string_view key, std::string_view value);
  // Decimal digits, with "-" when negative.
  void writeInteger(std::string_view section, std::string_view key, int value);
  // "1" or "0".
  void writeBool(std::string_view section, std::string_view key, bool value);

  // The bytes save() writes: every line followed by CR LF.
  std::string contents() const;

  // Writes contents() to the file through a temporary file beside it. Throws
  // Error("Unable to write to <full path>") when the file cannot be written, when it is
  // read-only (no write permission bit set), or when it exists but could not be read (writing
  // would lose its lines). A file larger than kMaxFileBytes gives an Error about the file with
  // refusal() as its reason and kMaxFileBytes as its limit. The file on disk is then unchanged.
  void save() const;

 private:
  struct Found {
    size_t line;
    size_t valueStart;  // offset of the text after "=" in that line
  };
  std::optional<Found> locate(std::string_view section, std::string_view key) const;
  // Builds index_ afresh from lines_: one pass, so that lookups never scan the file.
  void reindex();

  std::string path_;
  std::vector<std::string> lines_;  // without their line ends
  std::string refusal_;
  std::vector<std::string> refusalFields_;  // its bytes and the limit, when it is too large // the
                                            // file exists but was not read, and why
  bool tooLarge_ = false;
  // Names in ASCII lower case, joined as IndexName does.
  struct Index {
    std::unordered_map<std::string, Found> keys;         // the first line of each key
    std::unordered_map<std::string, size_t> sectionEnd;  // last non-blank line of a section's
                                                         // first part
  } index_;
};

// Reads an integer as the profile functions' callers do: optional leading blanks, an optional
// sign, then decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X" (up to
// eight, read as a 32-bit pattern, so "$FFFFFFFF" is -1). Any other text, an empty text or a
// decimal number outside the int range yields `fallback`.
int ParseProfileInteger(std::string_view text, int fallback);

}  // namespace tessitype
TESSITYPE_EXPORT_END
