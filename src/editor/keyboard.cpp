#include "editor/keyboard.h"

namespace tessitype {

const std::vector<KeyboardKey>& KeyboardKeys() {
  static const std::vector<KeyboardKey> keys = [] {
    std::vector<KeyboardKey> all;
    all.reserve(kKeyCount);
    for (int i = 0; i < kKeyCount; ++i)
      all.push_back({"sbKey" + std::to_string(i), std::string(1, static_cast<char>(i + 32))});
    return all;
  }();
  return keys;
}

std::vector<KeyPosition> PlaceKeyboard(int panelWidth, int panelHeight) {
  // C++ division truncates toward zero, which is what the layout wants for narrow panels.
  const long long left = (static_cast<long long>(panelWidth) - kKeySize * kKeysPerRow) / 2;
  const long long top = (static_cast<long long>(panelHeight) - kKeySize * kKeyRows) / 2;
  std::vector<KeyPosition> places;
  places.reserve(kKeyCount);
  for (int row = 0; row < kKeyRows; ++row)
    for (int column = 0; column < kKeysPerRow; ++column) {
      if (row * kKeysPerRow + column >= kKeyCount) continue;
      places.push_back(
          {static_cast<int>(left + column * kKeySize), static_cast<int>(top + row * kKeySize)});
    }
  return places;
}

}  // namespace tessitype
