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

// The ten characters " ddddd.ddd" of `units` thousandths (below 10^8), with
// the leading zeros of the whole part (up to four) turned into blanks and the
// minus sign, when `negative`, on the blank just before the first digit: the
// C library keeps the sign of -0.0 and of -0.0004.
//
// On a little-endian host the eight digits are made in one 64-bit word, a
// byte each, first digit lowest: the number splits into two four-digit
// halves (32-bit lanes), each half into two-digit pairs (16-bit lanes), each
// pair into digits (bytes). The multiply-and-shift quotients are exact for
// these ranges (n / 100 for n < 10^4, n / 10 for n < 100), and no lane's
// product reaches the next lane.
inline bool putField10(char* out, std::uint32_t units, bool negative) {
  const std::uint64_t halves = (units / 10000) | (std::uint64_t{units % 10000} << 32);
  const std::uint64_t hundreds = ((halves * 5243) >> 19) & 0x0000007F0000007Full;
  const std::uint64_t pairs = hundreds | ((halves - hundreds * 100) << 16);
  const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000Full;
  const std::uint64_t digits = tens | ((pairs - tens * 10) << 8);
  const std::uint64_t text = digits + 0x3030303030303030ull;

  // Bytes 0..7: blank, five whole digits, point, first decimal; then the
  // last two decimals.
  std::uint64_t head = 0x20 | ((text & 0xFFFFFFFFFFull) << 8) | (std::uint64_t{'.'} << 48) |
                       ((text & 0xFF0000000000ull) << 16);
  const auto tail = static_cast<std::uint16_t>(text >> 48);
  // Leading zero digits: zero bytes at the low end, at most four counted.
  const int blanks = std::countr_zero(digits | (std::uint64_t{1} << 32)) >> 3;
  const std::uint64_t mask = (std::uint64_t{1} << (8 * (blanks + 1))) - 1;  // bytes 0..blanks
  head = (head & ~mask) | (0x2020202020202020ull & mask);
  head |= std::uint64_t{negative ? 0x0Du : 0u} << (8 * blanks);  // ' ' | 0x0D is '-'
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

  if constexpr (std::endian::native == std::endian::little) {
    return detail::putField10(out, units, std::signbit(value));
  } else {
    return detail::putField10Bytewise(out, units, std::signbit(value));
  }
}

}  // namespace pc
