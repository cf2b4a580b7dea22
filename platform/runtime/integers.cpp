/*
 * Parses text into a 32-bit int. TryStrToInt skips leading spaces and picks the hex or the decimal
 * parser by prefix; both return nothing for missing digits, a stray byte (a trailing space too) or
 * a value out of range, which StrToInt turns into an EConvertError.
 */
#include "platform/runtime/integers.h"

#include <cstdint>

#include "platform/runtime/errors.h"

namespace dorvena {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The hex form is unsigned: up to eight significant digits, the top bit
// giving a negative value.
std::optional<int> ParseHex(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint32_t value = 0;
  int significant = 0;
  for (char c : digits) {
    const int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    // Leading zeros don't count toward the eight digits: "$0000000001" gives 1.
    if (value == 0 && d == 0) continue;
    if (++significant > 8) return std::nullopt;
    value = value << 4 | static_cast<std::uint32_t>(d);
  }
  // "$FFFFFFFF" becomes -1 here.
  return static_cast<int>(value);
}

std::optional<int> ParseDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // The negative side reaches one further: "-2147483648" parses, "2147483648" does not.
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Tested after each digit, so a text of any length is refused before the 64-bit value can
    // overflow.
    if (value > limit) return std::nullopt;
  }
  return static_cast<int>(negative ? -value : value);
}

}  // namespace

std::optional<int> TryStrToInt(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  if (text.front() == '$' || text.front() == 'x' || text.front() == 'X') {
    return ParseHex(text.substr(1));
  }
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    return ParseHex(text.substr(2));
  }
  // Only this parser reads a sign, so "-$10" fails at the '$'.
  return ParseDecimal(text);
}

int StrToInt(std::string_view text) {
  if (const auto value = TryStrToInt(text)) return *value;
  throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

}  // namespace dorvena
