#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dorvena {

// The next character of text, which must not be empty, and whether it is
// well-formed UTF-8. An ill-formed one is as long as the start of a
// well-formed one it has (one U+FFFD each, as a UTF-8 decoder replaces them).
struct Utf8Character {
  std::size_t length;
  bool valid;
};
Utf8Character NextUtf8Character(std::string_view text);

// The text with each ill-formed sequence replaced by U+FFFD: names are bytes
// as the plan file holds them, while calendar files and tables are UTF-8.
std::string WellFormedUtf8(std::string_view text);

}  // namespace dorvena
