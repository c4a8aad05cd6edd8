// Fixed-width text fields of the pocket result file, producing exactly the
// characters of printf's "%*.3f" and "%*d" at a fraction of printf's cost:
// a result file can hold millions of point lines.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace pc {

// Room each call needs at `out` (for widths up to 16): the longest text,
// and scratch beyond the end of shorter ones.
inline constexpr int kMaxFixedFieldChars = 64;

// Writes printf("%*.3f", width, (double)value) at `out`; returns the end.
// Bytes after the end, up to kMaxFixedFieldChars from `out`, may change.
// `width` is at most 16.
char* formatFixed3(char* out, float value, int width);
// Writes printf("%*d", width, value) at `out`; returns the end.
char* formatInteger(char* out, std::int32_t value, int width);

namespace detail {
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Three ASCII digits of 0..999 in the low three bytes of a word, the first
// digit lowest (the order of the bytes in memory on a little-endian host).
struct DigitTriples {
  std::uint32_t digits[1000];
};
inline constexpr DigitTriples kDigitTriples = [] {
  DigitTriples t{};
  for (std::uint32_t i = 0; i < 1000; ++i) {
    t.digits[i] = ('0' + i / 100) | ('0' + i / 10 % 10) << 8 | ('0' + i % 10) << 16;
  }
  return t;
}();

// The first seven characters of a field whose whole part is below 1000, the
// case of nearly every coordinate, by sign and whole part: blanks, the
// minus sign, the digits and the point ("   -12." is 0x2E32312D202020 read as
// a little-endian word); the first decimal goes into the eighth byte.
struct SmallWholeHeads {
  std::uint64_t heads[2][1000];
};
inline constexpr SmallWholeHeads kSmallWholeHeads = [] {
  SmallWholeHeads t{};
  for (int negative = 0; negative < 2; ++negative) {
    for (std::uint32_t whole = 0; whole < 1000; ++whole) {
      char text[8] = {' ', ' ', ' ', ' ', ' ', ' ', '.', 0};
      int at = 5;
      std::uint32_t rest = whole;
      do {
        text[at--] = static_cast<char>('0' + rest % 10);
        rest /= 10;
      } while (rest != 0);
      if (negative != 0) text[at] = '-';
      std::uint64_t word = 0;
      for (int k = 7; k >= 0; --k) word = word << 8 | static_cast<unsigned char>(text[k]);
      t.heads[negative][whole] = word;
    }
  }
  return t;
}();

// For each byte index `first` (1..5) of the first digit shown: the bytes
// before it, which are blanks, and the minus sign on the last of them
// (' ' | 0x0D is '-').
struct FieldMasks {
  std::uint64_t blanks;
  std::uint64_t minus;
};
inline constexpr FieldMasks kFieldMasks[6] = {
    {0, 0},
    {0xFFull, 0x0Dull},
    {0xFFFFull, 0x0Dull << 8},
    {0xFFFFFFull, 0x0Dull << 16},
    {0xFFFFFFFFull, 0x0Dull << 24},
    {0xFFFFFFFFFFull, 0x0Dull << 32},
};

// The ten characters " ddddd.ddd" of `units` thousandths (below 10^8), with
// the leading zeros of the whole part (up to four) turned into blanks and the
// minus sign, when `negative`, on the blank just before the first digit: the
// C library keeps the sign of -0.0 and of -0.0004.
//
// On a little-endian host the field is put together in a 64-bit word and a
// 16-bit one from table lookups. The one branch, on a whole part below 1000,
// goes the same way for nearly every coordinate of a part; below and above
// it no branch depends on the number of digits, which changes from point to
// point and would be mispredicted.
inline bool putField10(char* out, std::uint32_t units, bool negative) {
  const std::uint32_t whole = units / 1000;
  const std::uint32_t fraction = units % 1000;
  const std::uint32_t decimals = kDigitTriples.digits[fraction];
  const auto tail = static_cast<std::uint16_t>(decimals >> 8);
  if (whole < 1000) {
    const std::uint64_t head = kSmallWholeHeads.heads[negative ? 1 : 0][whole] | std::uint64_t{decimals & 0xFF} << 56;
    std::memcpy(out, &head, sizeof head);
    std::memcpy(out + sizeof head, &tail, sizeof tail);
    return true;
  }
  std::uint16_t high;  // the two leading whole digits
  std::memcpy(&high, kDigitPairs + 2 * (whole / 1000), sizeof high);
  const std::uint32_t low = kDigitTriples.digits[whole % 1000];
  // Bytes 0..7: blank, five whole digits, point, first decimal; then the
  // last two decimals.
  std::uint64_t head = 0x20 | std::uint64_t{high} << 8 | std::uint64_t{low} << 24 | std::uint64_t{'.'} << 48 |
                       std::uint64_t{decimals & 0xFF} << 56;
  // Byte index (1..5) of the first digit shown: the first of bytes 1..4 that
  // is no '0', else the last whole digit, byte 5.
  const std::uint64_t nonZero = ((head ^ 0x0000003030303000ull) & 0x000000FFFFFFFF00ull) | (std::uint64_t{1} << 40);
  const int first = std::countr_zero(nonZero) >> 3;
  const FieldMasks& m = kFieldMasks[first];
  head = (head & ~m.blanks) | (0x2020202020202020ull & m.blanks);
  head |= m.minus & (std::uint64_t{0} - std::uint64_t{negative});
  std::memcpy(out, &head, sizeof head);
  std::memcpy(out + sizeof head, &tail, sizeof tail);
  return true;
}

// The same characters, a byte at a time, for other hosts.
inline bool putField10Bytewise(char* out, std::uint32_t units, bool negative) {
  const std::uint32_t high = units / 10000;
  const std::uint32_t low = units % 10000;
  out[0] = ' ';
  std::memcpy(out + 1, kDigitPairs + 2 * (high / 100), 2);
  std::memcpy(out + 3, kDigitPairs + 2 * (high % 100), 2);
  out[5] = static_cast<char>('0' + low / 1000);
  out[6] = '.';
  out[7] = static_cast<char>('0' + low / 100 % 10);
  std::memcpy(out + 8, kDigitPairs + 2 * (low % 100), 2);
  const std::uint32_t whole = units / 1000;
  const unsigned blanks = unsigned{whole < 10} + unsigned{whole < 100} + unsigned{whole < 1000} +
                          unsigned{whole < 10000};
  for (unsigned k = 1; k <= blanks; ++k) out[k] = ' ';
  if (negative) out[blanks] = '-';
  return true;
}
}  // namespace detail

// Width of the number fields of a result line.
inline constexpr int kResultFieldChars = 10;

// Writes printf("%10.3f", (double)value) to out[0..10) when that text is
// exactly ten characters, as it is whenever |value| rounds below 100000 (every
// coordinate, and the separator value); false otherwise (NaN, infinities,
// larger values), with out[0..10) changed: the caller then writes the field
// with formatFixed3. Inline and branch-free apart from that test, because a
// result file formats two of these per point line.
inline bool formatFixed3Width10(char* out, float value) {
  // value * 1000 is exact in double (a float has 24 mantissa bits); adding
  // and removing 2^52 rounds it to an integer, ties to even, as the C
  // library's decimal conversion rounds.
  const double scaled = std::fabs(static_cast<double>(value)) * 1000.0;
  if (!(scaled < 1.0e8)) return false;
  constexpr double kNoFraction = 4503599627370496.0;  // 2^52
  const auto units = static_cast<std::uint32_t>((scaled + kNoFraction) - kNoFraction);
  if (units >= 100000000u) return false;  // rounded up to 100000.000

  // The sign bit itself, not a test of it: signs change from point to point.
  const bool negative = (std::bit_cast<std::uint32_t>(value) >> 31) != 0;
  if constexpr (std::endian::native == std::endian::little) {
    return detail::putField10(out, units, negative);
  } else {
    return detail::putField10Bytewise(out, units, negative);
  }
}

}  // namespace pc
