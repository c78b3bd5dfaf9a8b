#include "base/profile_file.h"

#include <sys/stat.h>

#include <filesystem>

#include "base/error.h"
#include "base/safe_file.h"
#include "base/whole_number.h"

namespace tessitype {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

void AppendLower(std::string& out, std::string_view name) {
  for (char c : name) out += AsciiLower(c);
}

std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    lines.emplace_back(bytes, start, i - start);
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) lines.emplace_back(bytes, start, std::string::npos);
  return lines;
}

// What a line is, seen by the reader. The byte-order mark only hides in line 0.
std::string_view Content(const std::vector<std::string>& lines, size_t i) {
  std::string_view s = lines[i];
  if (i == 0 && s.substr(0, kBom.size()) == kBom) s.remove_prefix(kBom.size());
  return s;
}

// The section name when the line opens a section.
std::optional<std::string_view> SectionName(std::string_view line) {
  std::string_view t = Trim(line);
  if (t.empty() || t.front() != '[') return std::nullopt;
  t.remove_prefix(1);
  size_t close = t.find(']');
  if (close != std::string_view::npos) t = t.substr(0, close);
  return Trim(t);
}

std::string_view Unquote(std::string_view v) {
  v = Trim(v);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return v;
}

void CheckName(std::string_view name, bool isSection) {
  bool bad = name.empty() || Trim(name) != name || name.front() == ';' || name.front() == '[';
  for (char c : name)
    if (c == '\r' || c == '\n' || c == '\0' || (isSection ? c == ']' : c == '=')) bad = true;
  if (bad) throw Error("Invalid profile file name \"" + std::string(name) + "\"");
}

// Names as the index holds them: ASCII lower case, the section's length first so that no two
// pairs join alike.
std::string IndexName(std::string_view section, std::string_view key) {
  std::string name = std::to_string(section.size()) + ':';
  AppendLower(name, section);
  AppendLower(name, key);
  return name;
}

std::string SectionIndexName(std::string_view section) {
  return IndexName(section, {});
}

}  // namespace

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {
  struct stat st {};
  if (stat(path_.c_str(), &st) != 0) return;  // missing: no sections
  // Only regular files are read: a folder or a pipe reads as empty and is never waited on.
  try {
    lines_ = SplitLines(ReadWholeFile(path_, kMaxFileBytes));
  } catch (const Error& e) {
    refusal_ = e.reason().empty() ? e.what() : e.reason();
    if (e.limit()) refusal_ += "; it is taken for damaged, was not read, and is left as it is";
    tooLarge_ = e.limit().has_value();
    if (tooLarge_ && e.reasonKind() == ErrorReason::kFileTooLarge) refusalFields_ = e.fields();
  }
  reindex();
}

void ProfileFile::reindex() {
  index_ = Index{};
  std::optional<std::string> section;  // the current section's index name
  bool firstPart = false;              // the lines follow the section's first header
  for (size_t i = 0; i < lines_.size(); ++i) {
    std::string_view line = Content(lines_, i);
    if (auto name = SectionName(line)) {
      section = SectionIndexName(*name);
      firstPart = index_.sectionEnd.try_emplace(*section, i).second;
      continue;
    }
    if (!section) continue;
    std::string_view t = Trim(line);
    if (t.empty()) continue;
    if (firstPart) index_.sectionEnd[*section] = i;
    if (t.front() == ';') continue;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const size_t valueStart = static_cast<size_t>(line.data() - lines_[i].data()) + eq + 1;
    std::string name = *section;
    AppendLower(name, Trim(line.substr(0, eq)));
    index_.keys.try_emplace(std::move(name), Found{i, valueStart});
  }
}

std::optional<ProfileFile::Found> ProfileFile::locate(std::string_view section,
                                                      std::string_view key) const {
  const auto found = index_.keys.find(IndexName(section, key));
  if (found == index_.keys.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> ProfileFile::find(std::string_view section, std::string_view key) const {
  auto found = locate(section, key);
  if (!found) return std::nullopt;
  std::string_view line = lines_[found->line];
  std::string_view value = Unquote(line.substr(found->valueStart));
  // The Windows functions hand back C strings: a NUL byte ends the value.
  return std::string(value.substr(0, value.find('\0')));
}

std::string ProfileFile::readString(std::string_view section, std::string_view key,
                                    const std::string& fallback) const {
  auto value = find(section, key);
  if (!value) return fallback;
  if (value->size() > kMaxValueBytes) value->resize(kMaxValueBytes);
  return *value;
}

int ProfileFile::readInteger(std::string_view section, std::string_view key, int fallback) const {
  auto value = find(section, key);
  if (!value) return fallback;
  return ParseProfileInteger(std::string_view(*value).substr(0, kMaxValueBytes), fallback);
}

bool ProfileFile::readBool(std::string_view section, std::string_view key, bool fallback) const {
  return readInteger(section, key, fallback ? 1 : 0) != 0;
}

void ProfileFile::writeString(std::string_view section, std::string_view key,
                              std::string_view value) {
  CheckName(section, true);
  CheckName(key, false);
  value = value.substr(0, value.find_first_of(std::string_view("\r\n\0", 3)));

  if (auto found = locate(section, key)) {
    // The line keeps its place and its key: the index stays right.
    std::string& line = lines_[found->line];
    line.replace(found->valueStart, std::string::npos, value);
    return;
  }
  std::string newLine = std::string(key) + "=" + std::string(value);

  // Append after the last non-blank line of the section's first part, so a blank line that
  // separates it from the next section stays where it is.
  const auto end = index_.sectionEnd.find(SectionIndexName(section));
  if (end == index_.sectionEnd.end()) {
    if (!lines_.empty() && !Trim(Content(lines_, lines_.size() - 1)).empty()) lines_.emplace_back();
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(newLine);
    reindex();
    return;
  }
  // The lines below move down by one; the index moves with them rather than being rebuilt.
  const size_t at = end->second + 1;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), newLine);
  for (auto& entry : index_.keys)
    if (entry.second.line >= at) ++entry.second.line;
  for (auto& entry : index_.sectionEnd)
    if (entry.second >= at) ++entry.second;
  end->second = at;
  index_.keys.emplace(IndexName(section, key), Found{at, key.size() + 1});
}

void ProfileFile::writeInteger(std::string_view section, std::string_view key, int value) {
  writeString(section, key, std::to_string(value));
}

void ProfileFile::writeBool(std::string_view section, std::string_view key, bool value) {
  writeString(section, key, value ? "1" : "0");
}

std::string ProfileFile::contents() const {
  std::string out;
  for (const std::string& line : lines_) {
    out += line;
    out += "\r\n";
  }
  return out;
}

void ProfileFile::save() const {
  std::error_code ec;
  std::string fullPath = std::filesystem::absolute(path_, ec).string();
  if (ec) fullPath = path_;
  const Error failure(ErrorKind::kSettingsNotWritten, {fullPath});

  // A file that was not read would lose its lines. Too large, it is damaged, and says so.
  if (tooLarge_)
    throw Error::AboutFile(ErrorKind::kWriteSettingsFile, fullPath,
                           refusalFields_.size() == 2
                               ? ErrorCause(ErrorReason::kSettingsTooLarge, refusalFields_)
                               : ErrorCause(refusal_),
                           static_cast<unsigned long long>(kMaxFileBytes));
  if (!refusal_.empty()) throw failure;
  // A read-only file is refused by the write path, and becomes this failure too.
  try {
    WriteFileSafely(path_, contents());
  } catch (const Error&) {
    throw failure;
  }
}

int ParseProfileInteger(std::string_view text, int fallback) {
  return ReadWholeNumber(text, HexForms::kBits).value_or(fallback);
}

}  // namespace tessitype
