// The fixed-point text fields every text form prints.
#include "output_fixture.h"

#include <limits>

namespace pc::output_test {
namespace {

TEST(FixedFormat, MatchesPrintfOnTiesSignsHugeAndPseudoRandomValues) {
  std::vector<float> values = {0.0f,   -0.0f,    0.0625f, -0.0625f,   0.0005f,    1.0005f, -0.0004f, 12.5f,
                               -3.25f, 99999.0f, 0.1875f, 8388607.5f, 9.9999e11f, 1.0e12f, -3.0e38f, 1.0e-40f};
  std::vector<std::int32_t> integers = {0, 2147483647, -2147483647 - 1};
  for (std::uint32_t i = 0, state = 12345u; i < 200000; ++i) {
    state = state * 1664525u + 1013904223u;
    // Magnitudes from 2^-27 to 2^60: the fast path and the fallback.
    const std::uint32_t bits = (state & 0x807FFFFFu) | ((100u + (state >> 8) % 88u) << 23);
    std::memcpy(&values.emplace_back(), &bits, sizeof bits);
    integers.push_back(static_cast<std::int32_t>(state) >> (state % 31));
  }
  char text[kMaxFixedFieldChars];
  char expected[128];
  for (int width : {3, 10}) {  // narrower and wider than most texts
    for (float v : values) {
      std::snprintf(expected, sizeof expected, "%*.3f", width, static_cast<double>(v));
      ASSERT_EQ(std::string(text, formatFixed3(text, v, width)), expected) << v;
    }
    for (std::int32_t v : integers) {
      std::snprintf(expected, sizeof expected, "%*d", width, static_cast<int>(v));
      ASSERT_EQ(std::string(text, formatInteger(text, v, width)), expected) << v;
    }
  }
}

// The ten-character field of the result lines, against the C library on the
// values that trip formatters: exact ties (multiples of 1/16 and 1/2048 in
// thousandths), both zeros, tiny negatives, the floats on either side of
// each 10^k and of each 10^k - 0.0005, and the values too wide for the field.
TEST(FixedFormat, TenCharacterFieldMatchesPrintfAndRefusesWhatItCannotHold) {
  std::vector<float> values = {0.0f, -0.0f, -1.0e-4f, -4.9e-4f, -5.0e-4f, -5.1e-4f, 1.0e-40f, -1.0e-40f,
                               99999.0f, -99999.0f, 89999.99f, -89999.99f, 99999.99f, -99999.99f, 100000.0f,
                               1.0e6f, -1.0e8f, 3.0e38f, std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  for (int n = -1600000; n <= 1600000; ++n) values.push_back(static_cast<float>(n) / 16.0f);
  for (int n = -200000; n <= 200000; n += 3) values.push_back(static_cast<float>(n) / 2048.0f);
  for (float b = 1.0f; b <= 1.0e6f; b *= 10.0f) {
    for (float start : {b, b - 0.0005f, b + 0.0005f, -b, -b + 0.0005f}) {
      float up = start, down = start;
      for (int k = 0; k < 300; ++k) {
        values.push_back(up = std::nextafter(up, 2.0e6f));
        values.push_back(down = std::nextafter(down, -2.0e6f));
      }
    }
  }
  for (std::uint32_t i = 0, state = 777u; i < 300000; ++i) {
    state = state * 1664525u + 1013904223u;
    const std::uint32_t bits = (state & 0x807FFFFFu) | ((110u + (state >> 8) % 40u) << 23);  // 2^-17 .. 2^22
    std::memcpy(&values.emplace_back(), &bits, sizeof bits);
  }
  for (float v : values) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "%10.3f", static_cast<double>(v));
    char field[16];
    std::memset(field, '#', sizeof field);
    const bool ok = formatFixed3Width10(field, v);
    // Taken exactly when the printed value is below 100000 in magnitude.
    ASSERT_EQ(ok, std::fabs(std::strtod(expected, nullptr)) < 100000.0) << expected;
    if (!ok) continue;
    ASSERT_EQ(std::string(field, 10), expected) << v;
    ASSERT_EQ(std::string(field + 10, 6), "######");  // nothing beyond the field
  }
}

}  // namespace
}  // namespace pc::output_test
