// Language files on any bytes, applied to texts that only check what they receive, and the
// value decoder on its own.

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "base/code_page.h"
#include "base/profile_file.h"
#include "fuzz_support.h"
#include "i18n/apply_language.h"
#include "i18n/language_keys.h"

using tessitype::CodePage;

namespace {

constexpr size_t kMaxDecoded = 3 * tessitype::ProfileFile::kMaxValueBytes;

class CheckingTargets : public tessitype::TextTargets {
 public:
  void setText(const tessitype::LanguageKey& key, const std::string& utf8) override {
    const auto& keys = tessitype::LanguageKeys();
    const auto& own = tessitype::ProgramTextKeys();
    FUZZ_CHECK((&key >= keys.data() && &key < keys.data() + keys.size()) ||
               (&key >= own.data() && &key < own.data() + own.size()));
    FUZZ_CHECK(fuzz::StrictUtf8(utf8));
    FUZZ_CHECK(utf8.size() <= kMaxDecoded);
    ++count;
  }
  size_t count = 0;
};

const CodePage& PickCodePage(size_t size) {
  // Single-byte pages with different holes: 1252 and 874 leave bytes undefined, 1251 does not.
  static const std::array<CodePage, 4> pages{CodePage(1252), CodePage(1251), CodePage(1256),
                                             CodePage(874)};
  return pages[size % pages.size()];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const CodePage& codePage = PickCodePage(size);

  static const std::string exeDir = [] {
    const std::string dir = fuzz::PrivateFolder() + "/";
    mkdir((dir + "language").c_str(), 0700);
    return dir;
  }();
  fuzz::WriteInput("language/Fuzz.ini", data, size);
  CheckingTargets targets;
  const auto applied = tessitype::ApplyLanguage(exeDir, "Fuzz", targets, codePage);
  FUZZ_CHECK(applied.checkedMenuItem == -1);
  FUZZ_CHECK(applied.file == exeDir + "language/Fuzz.ini");
  FUZZ_CHECK(targets.count <= tessitype::LanguageKeys().size() + tessitype::kProgramTextCount);

  const std::string decoded = tessitype::DecodeLanguageValue(bytes, codePage);
  FUZZ_CHECK(fuzz::StrictUtf8(decoded));
  FUZZ_CHECK(decoded.size() <= kMaxDecoded);
  if (fuzz::StrictUtf8(bytes)) {
    // Valid UTF-8 is only ever cut, at a character boundary.
    FUZZ_CHECK(bytes.substr(0, decoded.size()) == decoded);
    FUZZ_CHECK(decoded.size() + 3 >=
               std::min<size_t>(size, tessitype::ProfileFile::kMaxValueBytes));
  } else {
    FUZZ_CHECK(decoded.size() >= std::min<size_t>(size, tessitype::ProfileFile::kMaxValueBytes));
  }
  return 0;
}
