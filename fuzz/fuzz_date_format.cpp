// DateToStr with any pattern and separator on any day: it must only produce text.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/runtime/dates.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dorvena;
  static const FormatSettings kDefaults = DefaultFormatSettings();
  if (size < 5) return 0;
  std::int32_t raw;
  std::memcpy(&raw, data, sizeof raw);
  // Mostly valid days, sometimes far outside the years 1 to 9999.
  const DaySerial serial = (data[4] & 1) ? raw : raw % 3652059 - 693593;
  const std::size_t separatorLength = data[4] >> 6;
  const char* rest = reinterpret_cast<const char*>(data) + 5;
  const std::size_t restSize = size - 5;
  FormatSettings settings = kDefaults;
  const std::size_t cut = std::min(separatorLength, restSize);
  settings.dateSeparator.assign(rest, cut);
  settings.shortDateFormat.assign(rest + cut, restSize - cut);
  const std::string text = DateToStr(serial, settings);
  // No pattern byte gives more than the longest English name or the separator.
  const std::size_t perByte = std::max<std::size_t>(9, settings.dateSeparator.size());
  if (text.size() > settings.shortDateFormat.size() * perByte) __builtin_trap();
  return 0;
}
