#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/dates.h"

namespace dorvena {

struct CalendarExam {
  std::string subject;  // UTF-8
  DaySerial date = 0;
};

// A schedule as an iCalendar file: one all-day event per exam, in the order
// given. Each event's UID comes from the whole schedule and the exam's place
// in it, so writing the same schedule again gives the same ids and importing
// it again updates rather than duplicates. stampSeconds (seconds since
// 1970-01-01 UTC) is the DTSTAMP of every event.
std::string CalendarText(const std::vector<CalendarExam>& exams, std::int64_t stampSeconds);

// The pieces of the format, for the tests against the standard's examples.
// A text value is UTF-8 whatever the names were typed in: a byte that is not
// part of a well-formed character becomes U+FFFD.
std::string EscapeText(std::string_view text);
// Folds one content line (without its CR LF) into lines of at most 75 bytes,
// never inside a UTF-8 sequence, each ended by CR LF.
std::string FoldLine(std::string_view line);

// The time stamp for a file written now: SOURCE_DATE_EPOCH where set, which
// makes the file reproducible, else the clock. A SOURCE_DATE_EPOCH that is no
// whole number of seconds in the years 1 to 9999 is ignored. Stamps outside
// those years are written as the nearest one.
std::int64_t CalendarStampNow();

// Writes the file; throws EInOutError as the other files do.
void WriteCalendarFile(const std::string& path, const std::vector<CalendarExam>& exams,
                       std::int64_t stampSeconds);

}  // namespace dorvena
