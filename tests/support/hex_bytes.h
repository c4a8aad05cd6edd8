// Bytes from hexadecimal text as the format tables of the headers show them:
// pairs of digits, blanks between groups ignored.
#pragma once

#include <string>
#include <string_view>

namespace pc::test {

inline std::string hexBytes(std::string_view text) {
  auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ') continue;
    bytes += static_cast<char>(digit(text[i]) * 16 + digit(text[i + 1]));
    ++i;
  }
  return bytes;
}

}  // namespace pc::test
