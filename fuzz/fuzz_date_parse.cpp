// Any text through StrToDate and StrToInt under each locale's settings: a
// value or EConvertError with the whole text in its message; a parsed date
// written again reads back as the same day, and so does a parsed integer.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_settings.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/integers.h"

namespace {

void Check(bool ok, const char* what, std::string_view text) {
  if (ok) return;
  std::fprintf(stderr, "%s: '%.*s'\n", what, static_cast<int>(text.size()), text.data());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dorvena;
  static const auto kSettings = fuzzing::LocaleSettings();
  constexpr int kYear = 2026;
  const FixedClock clock(kYear);
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  for (const FormatSettings& settings : kSettings) {
    try {
      const DaySerial day = StrToDate(text, settings, clock);
      const int year = DecodeDate(day).year;
      // Two year digits keep the day only inside the window around the clock.
      const bool twoDigitYear = settings.shortDateFormat.find("yyy") == std::string::npos;
      if (!twoDigitYear || (year >= kYear - 50 && year <= kYear + 49)) {
        const std::string written = DateToStr(day, settings);
        Check(StrToDate(written, settings, clock) == day, "date does not read back", text);
      }
    } catch (const EConvertError& e) {
      Check(e.Message() == "'" + std::string(text) + "' is not a valid date", "date message", text);
    }
  }

  try {
    const int value = StrToInt(text);
    Check(StrToInt(IntToStr(value)) == value, "integer does not read back", text);
  } catch (const EConvertError& e) {
    Check(e.Message() == "'" + std::string(text) + "' is not a valid integer value",
          "integer message", text);
  }
  return 0;
}
