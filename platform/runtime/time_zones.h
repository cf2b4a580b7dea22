#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/runtime/dates.h"

namespace dorvena {

// Where a time in a named zone falls in the user's local time.
class TimeZones {
 public:
  virtual ~TimeZones() = default;
  // The local date of `seconds` after midnight of `date` in `zone`, an
  // iCalendar TZID such as "Europe/Berlin", or in UTC when zone is empty;
  // nothing for a zone it does not know.
  virtual std::optional<CivilDate> LocalDate(std::string_view zone, CivilDate date,
                                             int seconds) const = 0;
  // The same time as seconds since 1 January 1970 00:00 UTC, the instant an
  // event's occurrences and exceptions are compared by.
  virtual std::optional<std::int64_t> UtcSeconds(std::string_view zone, CivilDate date,
                                                 int seconds) const = 0;
};

// Without a zone database (the C++ library of GCC 12 has no
// std::chrono::locate_zone): UTC through the C library's local time, every
// named zone unknown. The windows and the tool use the system's zones instead.
const TimeZones& UtcOnlyTimeZones();

}  // namespace dorvena
