#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dorvena {

// Decimal with optional sign, or "$", "x", "X", "0x", "0X" and up to eight
// hex digits; leading spaces only. Throws EConvertError
// ("'<text>' is not a valid integer value").
int StrToInt(std::string_view text);
std::optional<int> TryStrToInt(std::string_view text);

std::string IntToStr(std::int64_t value);

}  // namespace dorvena
