/*
 * Checks that the random generator is repeatable and keeps to its ranges, and that the display
 * follows named profiles and resizing.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/platform/Display.h"
#include "engine/platform/Random.h"

using namespace engine;

namespace {

TEST(Random, SameSeedSameSequenceAndRangesHoldTheirBounds) {
  RandomGenerator a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    uint32_t x = a.NextU32();
    EXPECT_EQ(x, b.NextU32());
    differs |= x != c.NextU32();
  }
  EXPECT_TRUE(differs);
  std::set<int> seen;
  bool hitLow = false, hitHigh = false;
  // With 360 possible integers, 20000 draws give each about 55 hits, and each 0.001 tail of Value
  // about 20, so a miss is very unlikely.
  for (int i = 0; i < 20000; ++i) {
    int v = a.Range(-180, 180);
    EXPECT_GE(v, -180);
    EXPECT_LT(v, 180);
    seen.insert(v);
    float f = a.Range(-400.0f, 400.0f);
    EXPECT_GE(f, -400.0f);
    EXPECT_LE(f, 400.0f);
    float u = a.Value();
    hitLow |= u < 0.001f;
    hitHigh |= u > 0.999f;
  }
  EXPECT_EQ(seen.size(), 360u);
  EXPECT_TRUE(hitLow && hitHigh);
  EXPECT_EQ(a.Range(5, 5), 5);
  // An empty or reversed integer range returns its first argument.
  EXPECT_EQ(a.Range(5, 2), 5);
  EXPECT_LE(a.InsideUnitCircle().Length(), 1.0f);
}

TEST(Display, ProfilesAndResize) {
  Display d;
  EXPECT_EQ(d.width(), 1080);
  EXPECT_EQ(d.height(), 1920);
  d.Apply(*Display::FindProfile("notch"));
  EXPECT_EQ(d.height(), 2340);
  EXPECT_LT(d.safeArea().height, 2340);
  d.Resize(540, 1170);
  // At half the profile's height the inset keeps its fraction instead of being rounded to whole
  // pixels.
  EXPECT_FLOAT_EQ(d.safeArea().y, 31.5f);
  EXPECT_EQ(Display::FindProfile("watch"), nullptr);
  ASSERT_NE(Display::FindProfile("tablet"), nullptr);
}

}  // namespace
