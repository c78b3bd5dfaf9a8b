#include "export/plain_text_writer.h"

#include "base/safe_file.h"

namespace tessitype {

std::string BuildPlainText(const std::vector<std::string>& artLines, const std::string& caption,
                           const std::string& address) {
  size_t total = 32 + caption.size() + address.size();
  for (const auto& line : artLines) total += line.size() + 2;
  std::string out;
  out.reserve(total);
  for (const auto& line : artLines) {
    out += line;
    out += "\r\n";
  }
  // The footer is one entry holding its own line ends, followed by the entry's CR LF.
  out += "\r\n\r\nCreated with " + caption + "\r\n" + address + "\r\n";
  out += "\r\n";
  return out;
}

void SavePlainText(const std::string& path, const std::vector<std::string>& artLines,
                   const std::string& caption, const std::string& address) {
  WriteFileSafely(path, BuildPlainText(artLines, caption, address));
}

}  // namespace tessitype
