// The floating-point text conversions the game writes and reads its data with. Natively
// they are the standard library's; the browser build's library lacks them and
// engine/core/StdCompat.h stands in, so these run there too (under node) and hold it to
// what the desktop writes.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>

namespace {

template <class F>
std::string ToChars(F value) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  EXPECT_EQ(ec, std::errc{});
  return std::string(buf, end);
}

TEST(StdCompat, ToCharsWritesTheShortestFormThatReadsBack) {
  struct Case {
    float f;
    const char* text;
  } floats[] = {
      {100.0f, "100"},          {0.1f, "0.1"},       {1e-5f, "1e-05"},           {123456789.0f, "123456792"},
      {-2.25f, "-2.25"},        {0.3f, "0.3"},       {16777216.0f, "16777216"},  {1e21f, "1e+21"},
      {3.4028235e38f, "3.4028235e+38"}, {1e-45f, "1e-45"}, {0.0f, "0"},          {-0.0f, "-0"},
  };
  for (const auto& c : floats) EXPECT_EQ(ToChars(c.f), c.text) << c.text;
  struct DoubleCase {
    double d;
    const char* text;
  } doubles[] = {
      {0.1, "0.1"}, {1e22, "1e+22"}, {123456789.0, "123456789"}, {0.30000000000000004, "0.30000000000000004"},
      {5e-324, "5e-324"}, {1.7976931348623157e308, "1.7976931348623157e+308"}, {2.5e-7, "2.5e-07"},
  };
  for (const auto& c : doubles) EXPECT_EQ(ToChars(c.d), c.text) << c.text;
  char small[3];
  EXPECT_EQ(std::to_chars(small, small + sizeof small, 1.25f).ec, std::errc::value_too_large);
}

TEST(StdCompat, EveryFloatWrittenReadsBackBitForBit) {
  uint32_t state = 12345;
  for (int i = 0; i < 20000; ++i) {
    state = state * 1664525u + 1013904223u;  // spread over every exponent and sign
    float f = std::bit_cast<float>(state);
    if (!std::isfinite(f)) continue;
    std::string text = ToChars(f);
    float back = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(ec, std::errc{}) << text;
    ASSERT_EQ(end, text.data() + text.size()) << text;
    ASSERT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(f)) << text;
  }
}

TEST(StdCompat, FromCharsTakesWhatTheGeneralFormatTakesAndLeavesTheValueOnFailure) {
  struct Case {
    const char* text;
    bool ok;
    int used;
    double value;  // when ok
  } cases[] = {
      {"1.5", true, 3, 1.5},     {"-2.5e3x", true, 6, -2500}, {"1e", true, 1, 1},  {".5", true, 2, 0.5},
      {"5.", true, 2, 5},        {"-0x10", true, 2, -0.0},    {"inf", true, 3, INFINITY},
      {"+1", false, 0, 0},       {" 1", false, 0, 0},        {"abc", false, 0, 0}, {"-", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const auto& c : cases) {
    size_t n = std::strlen(c.text);
    double d = 42;
    auto [end, ec] = std::from_chars(c.text, c.text + n, d);
    EXPECT_EQ(ec == std::errc{}, c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(end - c.text, c.used) << c.text;
      EXPECT_EQ(d, c.value) << c.text;
    } else {
      EXPECT_EQ(ec, std::errc::invalid_argument) << c.text;
      EXPECT_EQ(d, 42) << c.text;
    }
    float f = 42;
    EXPECT_EQ(std::from_chars(c.text, c.text + n, f).ec == std::errc{}, c.ok) << c.text;
  }
  // Out of range: the whole number is taken, the value kept.
  for (const char* text : {"1e400", "1e-400"}) {
    double d = 42;
    auto [end, ec] = std::from_chars(text, text + std::strlen(text), d);
    EXPECT_EQ(ec, std::errc::result_out_of_range) << text;
    EXPECT_EQ(end, text + std::strlen(text)) << text;
    EXPECT_EQ(d, 42) << text;
  }
  // A number of any length is read whole.
  std::string longNumber = "1." + std::string(3000, '0') + "1";
  double longValue = 0;
  auto longResult = std::from_chars(longNumber.data(), longNumber.data() + longNumber.size(), longValue);
  EXPECT_EQ(longResult.ptr, longNumber.data() + longNumber.size());
  EXPECT_EQ(longValue, 1.0);
  // Only the given range is read, even when a number goes on past it.
  const char digits[] = "12345";
  double d = 0;
  EXPECT_EQ(std::from_chars(digits, digits + 2, d).ptr, digits + 2);
  EXPECT_EQ(d, 12);
}

}  // namespace
