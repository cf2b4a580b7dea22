#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/dates.h"
#include "platform/runtime/time_zones.h"

namespace dorvena {

// A calendar file's offered dates. line is the line of the event's BEGIN.
struct CalendarEvent {
  int line = 0;
  std::string subject;  // SUMMARY, unescaped
  std::vector<CivilDate> dates;
};

// What a reader running elsewhere shares with whoever waits for it.
struct ImportProgress {
  std::atomic<bool> stop{false};      // set: the reader throws ImportStoppedError soon
  std::atomic<std::int64_t> rows{0};  // rows or lines read so far, roughly
};

class ImportStoppedError : public std::exception {
 public:
  const char* what() const noexcept override { return "import stopped"; }
};

struct CalendarReadOptions {
  int firstYear = 1;
  int lastYear = 9999;
  int maxRecurrences = 1000;
  const TimeZones* zones = nullptr;  // UtcOnlyTimeZones when not set
  ImportProgress* progress = nullptr;
};

struct SkippedLine {
  int line = 0;
  std::string reason;  // translated, without the line number
};

// A file of millions of broken lines must not take memory or time for each:
// the first ones are listed with their reasons, the rest only counted.
inline constexpr std::size_t kListedSkippedLines = 1000;

// Lists the line while there is room, else counts it; reason() makes its
// reason only for a line that is listed.
template <typename Reason>
void AddSkipped(std::vector<SkippedLine>& listed, std::int64_t& unlisted, int line,
                Reason&& reason) {
  if (listed.size() < kListedSkippedLines) {
    listed.push_back({line, reason()});
  } else {
    ++unlisted;
  }
}

struct CalendarContents {
  std::vector<CalendarEvent> events;
  std::vector<SkippedLine> skipped;  // the first kListedSkippedLines, by line
  std::int64_t moreSkipped = 0;
};

// True when the text's first content line is BEGIN:VCALENDAR.
bool LooksLikeCalendar(std::string_view text);

// Each VEVENT is one offered date, repeated by its RRULE (FREQ DAILY, WEEKLY
// with BYDAY, MONTHLY or YEARLY, with INTERVAL, COUNT and UNTIL) within
// firstYear ... lastYear, at most maxRecurrences times, less its EXDATEs.
// DTSTART as a DATE is that day; as a DATE-TIME, the local day it falls on:
// UTC and TZID through zones, a zone zones does not know (and a floating
// time) as written.
CalendarContents ReadCalendarEvents(std::string_view text, const CalendarReadOptions& options);

}  // namespace dorvena
