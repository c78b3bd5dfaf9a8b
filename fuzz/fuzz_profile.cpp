// The settings and language file reader on any bytes: reads, one write, the bytes it would
// save, and the integer parser.

#include <string>
#include <string_view>

#include "base/profile_file.h"
#include "fuzz_support.h"

using tessitype::ParseProfileInteger;
using tessitype::ProfileFile;

namespace {

// The reader's view of a value, written from its documented rules rather than its code.
std::string ExpectedValue(std::string_view v) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!v.empty() && blank(v.front())) v.remove_prefix(1);
  while (!v.empty() && blank(v.back())) v.remove_suffix(1);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return std::string(v.substr(0, v.find('\0')));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ProfileFile file(fuzz::WriteInput("settings.ini", data, size));

  for (const char* section : {"Options", "Interface", "options"})
    for (const char* key : {"Language", "canvasWidth", "TextChar", "MFile->Caption"}) {
      if (auto value = file.find(section, key))
        FUZZ_CHECK(value->find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
      FUZZ_CHECK(file.readString(section, key, "").size() <= ProfileFile::kMaxValueBytes);
      file.readInteger(section, key, -7);
      file.readBool(section, key, true);
    }

  // A value from the input itself, written and read back.
  const std::string_view value = bytes.substr(0, 64);
  file.writeString("Options", "TextChar", value);
  file.writeInteger("Options", "canvasWidth", static_cast<int>(size) - 100);
  const std::string written(value.substr(0, value.find_first_of(std::string_view("\r\n\0", 3))));
  FUZZ_CHECK(file.find("Options", "TextChar") == ExpectedValue(written));
  FUZZ_CHECK(file.readInteger("options", "CANVASWIDTH", 0) == static_cast<int>(size) - 100);

  // What save() would write reads back to the same lines.
  const std::string contents = file.contents();
  const std::string copy = fuzz::WriteInput("copy.ini", reinterpret_cast<const uint8_t*>(contents.data()),
                                            contents.size());
  FUZZ_CHECK(ProfileFile(copy).contents() == contents);

  const int number = ParseProfileInteger(bytes.substr(size / 2, 16), 12345);
  FUZZ_CHECK(ParseProfileInteger(std::to_string(number), 0) == number);
  return 0;
}
