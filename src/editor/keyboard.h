#pragma once
// The editor's on-screen keyboard. The window creates one button per KeyboardKeys() entry
// (object name, label byte shown through the code page), puts key kStartKey down, and on
// every size change of its keyboard panel moves button i to PlaceKeyboard(w, h)[i].

#include <string>
#include <vector>

#include "base/export.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

constexpr int kKeyCount = 224;
constexpr int kKeysPerRow = 38;
constexpr int kKeyRows = 6;
constexpr int kKeySize = 22;  // width and height of a key, pixels
constexpr int kStartKey = 3;  // "#", down at start-up

struct KeyboardKey {
  std::string name;   // "sbKey0" .. "sbKey223"
  std::string label;  // the one byte i + 32 in the code page; key 0 is the blank
};

// The 224 keys in index order.
const std::vector<KeyboardKey>& KeyboardKeys();

struct KeyPosition {
  int left = 0;
  int top = 0;
  friend bool operator==(KeyPosition a, KeyPosition b) {
    return a.left == b.left && a.top == b.top;
  }
};

// The top left corner of every key, in index order, in a panel of panelWidth × panelHeight
// pixels: the 38 × 6 block centred, margins divided as integers truncating toward zero (so
// they can be negative; keys past the panel's edges are cut off by it).
std::vector<KeyPosition> PlaceKeyboard(int panelWidth, int panelHeight);

}  // namespace tessitype
TESSITYPE_EXPORT_END
