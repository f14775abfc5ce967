/*
 * Holds the engine's own float formatting and parsing to the standard library's charconv. ToChars
 * and ToCharsFixed produce the expected text, which one test compares over a wide sweep of values,
 * while another pins chosen cases to literal strings. The parsing test runs from_chars beside the
 * engine's functions on good and malformed text.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "engine/core/FloatText.h"

namespace engine {
namespace {

// The desktop's standard library has the floating-point charconv that the browser build lacks: the
// portable text must match it byte for byte, so files written by either build are the same.
std::string ToChars(float v) {
  // to_chars writes no terminator, so the string's end comes from the returned pointer. 128
  // characters hold even the longest fixed form, a tiny value with dozens of zeros after the
  // point.
  char text[128];
  return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}
std::string ToCharsFixed(float v) {
  char text[128];
  return std::string(text, std::to_chars(text, text + sizeof text, v, std::chars_format::fixed).ptr);
}

TEST(FloatTextTest, MatchesToCharsOverRandomBitPatternsAndPowersOfTen) {
  // The fixed seed yields the same bit patterns on every run, so a mismatch can be reproduced.
  std::mt19937 random(7);
  for (int i = 0; i < 200000; ++i) {
    // Random bits, unlike random numbers, spread over all exponents and also reach subnormals and
    // infinities.
    const float v = std::bit_cast<float>(static_cast<uint32_t>(random()));
    if (std::isnan(v)) continue;
    ASSERT_EQ(ShortestFloatText(v), ToChars(v));
    ASSERT_EQ(FixedFloatText(v), ToCharsFixed(v));
  }
  // Repeated multiplication gathers rounding errors, so the later values are only near powers of
  // ten.
  for (float v = 1e-38f; v < 1e38f; v *= 10) {
    EXPECT_EQ(FixedFloatText(v), ToCharsFixed(v));
    EXPECT_EQ(FixedFloatText(-v), ToCharsFixed(-v));
    EXPECT_EQ(ShortestFloatText(v), ToChars(v));
  }
}

TEST(FloatTextTest, WritesTheShortestTextOfEveryKind) {
  // The shortest form takes whichever notation needs fewer characters: "1e+05" beats "100000", but
  // "90282311680" beats "9.028231168e+10". The fixed form of 1e20 shows all digits of the nearest
  // float.
  const struct {
    float value;
    const char* shortest;
    const char* fixed;
  } cases[] = {
      {83.9f, "83.9", "83.9"},
      {-3.25f, "-3.25", "-3.25"},
      {100000.f, "1e+05", "100000"},
      {90282311680.f, "90282311680", "90282311680"},
      {0.1f, "0.1", "0.1"},
      {0.f, "0", "0"},
      {-0.f, "-0", "-0"},
      {1e20f, "1e+20", "100000002004087734272"},
      {1.5e-7f, "1.5e-07", "0.00000015"},
      {std::numeric_limits<float>::infinity(), "inf", "inf"},
      {-std::numeric_limits<float>::infinity(), "-inf", "-inf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShortestFloatText(c.value), c.shortest);
    EXPECT_EQ(FixedFloatText(c.value), c.fixed);
  }
}

TEST(FloatTextTest, ParsesExactlyWhatFromCharsAccepts) {
  const char* texts[] = {"1",    "-2.5",  ".5",    "5.",     "1e3", "1E-3",  "inf",  "-infinity",
                         "nan",  "",      "-",     " 1",     "+1",  "1 ",    "0x10", "1e",
                         "1e50", "1e-50", "1e-40", "3.4e38", "abc", "1.2.3", "--1",  "0x1p3"};
  for (const char* text : texts) {
    const std::string_view s(text);
    float expected = -7;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), expected);
    // from_chars also succeeds on a mere prefix, stopping after "1.2" in "1.2.3", so the end must
    // be reached as well.
    const bool from_chars_ok = error == std::errc() && end == s.data() + s.size();
    float got = -7;
    EXPECT_EQ(ParseFloat(s, got), from_chars_ok) << '"' << text << '"';
    // NaN never equals itself, so for it only the acceptance is compared.
    if (from_chars_ok && !std::isnan(expected)) {
      EXPECT_EQ(got, expected) << text;
    }
    // Checked separately because the ranges differ: "1e50" is too large for a float but a valid
    // double. Only acceptance is compared here, not the value.
    double wide = -7;
    const auto [wide_end, wide_error] = std::from_chars(s.data(), s.data() + s.size(), wide);
    EXPECT_EQ(ParseDouble(s, wide), wide_error == std::errc() && wide_end == s.data() + s.size())
        << '"' << text << '"';
  }
}

}  // namespace
}  // namespace engine
