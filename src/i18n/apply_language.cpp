#include "i18n/apply_language.h"

#include <filesystem>
#include <system_error>

#include "base/profile_file.h"

namespace tessitype {

bool IsSafeLanguageName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
}

std::string LanguageFilePath(const std::string& exeDir, const std::string& name) {
  if (!IsSafeLanguageName(name)) return {};
  std::string path = exeDir;
  if (!path.empty() && path.back() != '/') path += '/';
  return path + "language/" + name + ".ini";
}

namespace {

char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

bool IsRegularFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::string FindLanguageFile(const std::string& exeDir, const std::string& name) {
  const std::string exact = LanguageFilePath(exeDir, name);
  if (exact.empty() || IsRegularFile(exact)) return exact;
  const std::filesystem::path folder = std::filesystem::path(exact).parent_path();
  const std::string wanted = name + ".ini";
  std::string found;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string entry = it->path().filename().string();
    if (!SameName(entry, wanted) || !IsRegularFile(it->path().string())) continue;
    if (found.empty() || entry < found) found = entry;
  }
  return found.empty() ? exact : (folder / found).string();
}

std::string DecodeLanguageValue(std::string_view bytes, const CodePage& codePage) {
  constexpr size_t kMax = ProfileFile::kMaxValueBytes;
  if (IsValidUtf8(bytes)) {
    if (bytes.size() <= kMax) return std::string(bytes);
    size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) --cut;
    return std::string(bytes.substr(0, cut));
  }
  return codePage.toUtf8(bytes.substr(0, kMax));
}

AppliedLanguage ApplyLanguage(const std::string& exeDir, const std::string& name,
                              TextTargets& targets, const CodePage& codePage) {
  AppliedLanguage result;
  const auto& items = LanguageMenuItems();
  for (size_t i = 0; i < items.size(); ++i)
    if (SameName(name, items[i].languageName)) result.checkedMenuItem = static_cast<int>(i);

  result.file = FindLanguageFile(exeDir, name);
  if (result.file.empty()) return result;

  // No file changes no text, the program texts included; nor does a damaged one.
  if (!IsRegularFile(result.file)) return result;
  const ProfileFile file(result.file);
  result.refusal = file.refusal();
  if (!result.refusal.empty()) return result;
  result.applied = true;
  for (const LanguageKey& key : LanguageKeys()) {
    // A missing key leaves the text as it is: that text is the default.
    if (auto value = file.find("Interface", key.key))
      targets.setText(key, DecodeLanguageValue(*value, codePage));
  }
  for (const LanguageKey& key : ProgramTextKeys()) {
    const auto value = file.find("Interface", key.key);
    targets.setText(key, value ? DecodeLanguageValue(*value, codePage) : key.englishText);
  }
  return result;
}

}  // namespace tessitype
