#include "editor/keyboard.h"

#include <gtest/gtest.h>

namespace tessitype {
namespace {

TEST(KeyboardKeys, AreNamedAndLabelledByIndex) {
  const auto& keys = KeyboardKeys();
  ASSERT_EQ(keys.size(), 224u);
  for (int i = 0; i < kKeyCount; ++i) {
    EXPECT_EQ(keys[i].name, "sbKey" + std::to_string(i));
    ASSERT_EQ(keys[i].label.size(), 1u);
    EXPECT_EQ(static_cast<unsigned char>(keys[i].label[0]), i + 32);
  }
  EXPECT_EQ(keys[0].label, " ");
  EXPECT_EQ(keys[kStartKey].label, "#");
  EXPECT_EQ(keys[6].label, "&");
  EXPECT_EQ(keys[223].label, "\xFF");
}

TEST(PlaceKeyboard, CentresTheBlockWithTruncatedMargins) {
  struct Case {
    int width, height, left, top;
  };
  const Case cases[] = {
      {867, 169, 15, 18},                    // the design size
      {836, 132, 0, 0},   {835, 131, 0, 0},  // -1 / 2 truncates to 0
      {833, 129, -1, -1}, {868, 170, 16, 19}, {0, 0, -418, -66},
  };
  for (const Case& c : cases) {
    auto places = PlaceKeyboard(c.width, c.height);
    ASSERT_EQ(places.size(), 224u);
    EXPECT_EQ(places[0], (KeyPosition{c.left, c.top})) << c.width << " x " << c.height;
  }
}

TEST(PlaceKeyboard, PutsThirtyEightKeysInARowAndTheLastThirtyFourBelow) {
  auto places = PlaceKeyboard(867, 169);
  EXPECT_EQ(places[37], (KeyPosition{15 + 37 * 22, 18}));
  EXPECT_EQ(places[38], (KeyPosition{15, 18 + 22}));
  EXPECT_EQ(places[190], (KeyPosition{15, 18 + 5 * 22}));
  EXPECT_EQ(places[223], (KeyPosition{15 + 33 * 22, 18 + 5 * 22}));
}

}  // namespace
}  // namespace tessitype
