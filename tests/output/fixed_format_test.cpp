// The fixed-point text fields every text form prints.
#include "output_fixture.h"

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

}  // namespace
}  // namespace pc::output_test
