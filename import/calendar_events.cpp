/*
 * Reads iCalendar text into the local days on which its events fall, keeping those within the
 * plan's years. UnfoldedLines joins folded lines, ParseContentLine splits them into name,
 * parameters and value, and ReadCalendarEvents collects the lines of an event until its
 * END:VEVENT. Then the days are worked out: ExpandRule lists wall dates by the event's own clock,
 * the exceptions are taken out, and LocalDay turns the rest into local dates. That order matters,
 * since a rule repeats in the event's zone and not in the local one. An event without a name or a
 * readable start is reported with its line, and reading goes on.
 */
#include "import/calendar_events.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <set>

#include "platform/runtime/translation.h"

namespace dorvena {

namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

// Needs a real calendar day. Dates from the text have passed ValidCivil, in ParseTimeValue or in
// the monthly branch of ExpandRule, before they get here.
sys_days ToDays(CivilDate d) {
  return year_month_day{std::chrono::year{d.year},
                        std::chrono::month{static_cast<unsigned>(d.month)},
                        std::chrono::day{static_cast<unsigned>(d.day)}};
}

CivilDate FromDays(sys_days days) {
  const year_month_day ymd{days};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

// Knows the length of months and leap years: 29 February passes for 2028 and fails for 2026. Four
// digits can also spell the year 0000, which the lower bound refuses.
bool ValidCivil(int y, int m, int d) {
  return y >= 1 && y <= 9999 &&
         year_month_day{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                        std::chrono::day{static_cast<unsigned>(d)}}
             .ok();
}

// A content line after unfolding, with the line it starts on.
struct ContentLine {
  int line = 0;
  std::string name;                                             // upper case
  std::vector<std::pair<std::string, std::string>> parameters;  // names upper case
  std::string value;

  // The key must be given in upper case, as the names are stored. The first match wins, and a
  // missing parameter looks the same as an empty one.
  std::string Parameter(std::string_view key) const {
    for (const auto& [k, v] : parameters) {
      if (k == key) return v;
    }
    return {};
  }
};

// Changes ASCII letters only, whatever the locale, so the bytes of UTF-8 characters pass through
// untouched.
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Unfolding: a line that starts with a blank or a tab continues the one before.
std::vector<std::pair<int, std::string>> UnfoldedLines(std::string_view text) {
  std::vector<std::pair<int, std::string>> lines;
  int number = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find_first_of("\r\n", i);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view physical = text.substr(i, end - i);
    ++number;
    if (!physical.empty() && (physical[0] == ' ' || physical[0] == '\t') && !lines.empty()) {
      // Drops just the one blank that marks the fold; a second one belongs to the text.
      lines.back().second += physical.substr(1);
    } else {
      lines.emplace_back(number, std::string(physical));
    }
    i = end;
    if (i < text.size() && text[i] == '\r') ++i;
    if (i < text.size() && text[i] == '\n') ++i;
  }
  return lines;
}

// DTSTART;TZID=Europe/Budapest:20260601T090000 gives the name DTSTART, the parameter TZID with
// Europe/Budapest, and 20260601T090000 as the value. A line without a colon keeps an empty value.
ContentLine ParseContentLine(int number, std::string_view text) {
  ContentLine line;
  line.line = number;
  std::size_t i = 0;
  while (i < text.size() && text[i] != ';' && text[i] != ':') ++i;
  line.name = Upper(text.substr(0, i));
  while (i < text.size() && text[i] == ';') {
    ++i;
    const std::size_t eq = text.find('=', i);
    if (eq == std::string_view::npos) break;
    std::string key = Upper(text.substr(i, eq - i));
    i = eq + 1;
    std::string value;
    // A quoted parameter value may hold ';' and ':'.
    if (i < text.size() && text[i] == '"') {
      const std::size_t close = text.find('"', i + 1);
      // An unclosed quote leaves i on the quote, so the value stays empty. A DTSTART like that is
      // later reported as an unreadable date.
      if (close == std::string_view::npos) break;
      value = std::string(text.substr(i + 1, close - i - 1));
      i = close + 1;
    }
    while (i < text.size() && text[i] != ';' && text[i] != ':') value += text[i++];
    line.parameters.emplace_back(std::move(key), std::move(value));
  }
  if (i < text.size() && text[i] == ':') line.value = std::string(text.substr(i + 1));
  return line;
}

std::string UnescapeText(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char next = text[++i];
      // An escaped line break becomes a blank, which keeps a subject on one line. Other escaped
      // characters stand for themselves, and a backslash at the very end is kept.
      out += (next == 'n' || next == 'N') ? ' ' : next;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool Digits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Takes digits only and does not check for overflow, so callers must bound the length; the longest
// they pass is the 6 digits of COUNT.
int Number(std::string_view digits) {
  int value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}

// A DATE or DATE-TIME value: the day, the time of day in seconds (-1 for a
// DATE) and whether it is in UTC.
struct TimeValue {
  CivilDate date{};
  int seconds = -1;
  bool utc = false;
};

// "20260601" is a DATE and keeps seconds at -1; "20260601T093000Z" gives 9 * 3600 + 30 * 60 =
// 34200 seconds in UTC. Anything after the time other than one Z makes the value unreadable. A
// second of 60 is let through for leap seconds.
std::optional<TimeValue> ParseTimeValue(std::string_view text) {
  if (text.size() < 8 || !Digits(text.substr(0, 8))) return std::nullopt;
  TimeValue value;
  value.date = {Number(text.substr(0, 4)), Number(text.substr(4, 2)), Number(text.substr(6, 2))};
  if (!ValidCivil(value.date.year, value.date.month, value.date.day)) return std::nullopt;
  if (text.size() == 8) return value;
  if (text[8] != 'T' || text.size() < 15 || !Digits(text.substr(9, 6))) return std::nullopt;
  const int h = Number(text.substr(9, 2));
  const int m = Number(text.substr(11, 2));
  const int s = Number(text.substr(13, 2));
  if (h > 23 || m > 59 || s > 60) return std::nullopt;
  value.seconds = h * 3600 + m * 60 + s;
  if (text.size() == 16 && (text[15] == 'Z' || text[15] == 'z')) {
    value.utc = true;
  } else if (text.size() != 15) {
    return std::nullopt;
  }
  return value;
}

CivilDate LocalDay(const TimeValue& value, std::string_view zone, const TimeZones& zones) {
  // A DATE has no time to convert, so its day stands in whatever zone. This must come before the
  // call to LocalDate, which would otherwise get -1 seconds.
  if (value.seconds < 0) return value.date;
  if (value.utc)
    zone = {};
  else if (zone.empty())
    return value.date;  // floating: already local
  // An empty zone stands for UTC here. With a local zone two hours ahead, 23:00 UTC on 1 June
  // falls on 2 June. Where the zone gives no answer, the day as written is used.
  return zones.LocalDate(zone, value.date, value.seconds).value_or(value.date);
}

// Seconds since 1970 in UTC; a floating time as if it were UTC, which only
// another floating time is compared with.
std::optional<std::int64_t> InstantOf(const TimeValue& value, std::string_view zone,
                                      const TimeZones& zones) {
  // Callers must pass a value with a time of day, as the -1 of a DATE would count as the second
  // before midnight. 00:00:00 UTC on 2 January 1970 gives 86400.
  if (value.utc || zone.empty()) {
    return std::int64_t{ToDays(value.date).time_since_epoch().count()} * 86400 + value.seconds;
  }
  return zones.UtcSeconds(zone, value.date, value.seconds);
}

struct Rule {
  enum class Frequency { Daily, Weekly, Monthly, Yearly } frequency = Frequency::Daily;
  int interval = 1;
  std::optional<int> count;
  std::optional<CivilDate> until;
  // The same numbering as c_encoding of std::chrono::weekday, which ExpandRule mixes with these.
  std::vector<unsigned> weekdays;  // 0 Sunday ... 6 Saturday, for WEEKLY
};

// Nothing for a rule this reader does not follow.
std::optional<Rule> ParseRule(std::string_view text) {
  Rule rule;
  bool haveFrequency = false;
  std::size_t i = 0;
  // The bound is <= because i becomes size + 1 after the last part. Empty parts are passed over,
  // so a closing semicolon does no harm.
  while (i <= text.size()) {
    std::size_t end = text.find(';', i);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view part = text.substr(i, end - i);
    i = end + 1;
    if (part.empty()) continue;
    const std::size_t eq = part.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string key = Upper(part.substr(0, eq));
    const std::string value = Upper(part.substr(eq + 1));
    if (key == "FREQ") {
      haveFrequency = true;
      if (value == "DAILY")
        rule.frequency = Rule::Frequency::Daily;
      else if (value == "WEEKLY")
        rule.frequency = Rule::Frequency::Weekly;
      else if (value == "MONTHLY")
        rule.frequency = Rule::Frequency::Monthly;
      else if (value == "YEARLY")
        rule.frequency = Rule::Frequency::Yearly;
      else
        return std::nullopt;
    } else if (key == "INTERVAL") {
      // The length is tested before Number so that it cannot overflow. An interval of 0 must be
      // refused, or ExpandRule would divide by zero or stay on the same day.
      if (!Digits(value) || value.size() > 4 || Number(value) < 1) return std::nullopt;
      rule.interval = Number(value);
    } else if (key == "COUNT") {
      if (!Digits(value) || value.size() > 6) return std::nullopt;
      rule.count = Number(value);
    } else if (key == "UNTIL") {
      const auto until = ParseTimeValue(value);
      if (!until) return std::nullopt;
      rule.until = until->date;
    } else if (key == "BYDAY") {
      static constexpr const char* kDays[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
      std::size_t j = 0;
      while (j <= value.size()) {
        std::size_t comma = value.find(',', j);
        if (comma == std::string::npos) comma = value.size();
        const std::string day = value.substr(j, comma - j);
        j = comma + 1;
        const auto found = std::find_if(std::begin(kDays), std::end(kDays),
                                        [&](const char* name) { return day == name; });
        // Entries must be bare day names: "1MO", the first Monday, is refused along with the whole
        // rule.
        if (found == std::end(kDays)) return std::nullopt;
        rule.weekdays.push_back(static_cast<unsigned>(found - std::begin(kDays)));
      }
    } else if (key == "WKST") {
      continue;
    } else {
      // A part that is not understood could remove or add dates, so the whole rule is refused, and
      // the caller falls back to the first date.
      return std::nullopt;
    }
  }
  if (!haveFrequency) return std::nullopt;
  // Only the weekly branch of ExpandRule looks at weekdays. A monthly rule with BYDAY=MO would
  // otherwise be expanded by the day of the month.
  if (!rule.weekdays.empty() && rule.frequency != Rule::Frequency::Weekly) return std::nullopt;
  return rule;
}

// The wall dates of a rule from start on, in order, from firstDay until one
// passes lastDay or the COUNT or UNTIL ends it, at most limit of them.
// Returns false when the limit cut it short.
bool ExpandRule(const Rule& rule, CivilDate start, sys_days firstDay, sys_days lastDay, int limit,
                std::vector<CivilDate>& out) {
  using namespace std::chrono;
  int produced = 0;  // COUNT counts every occurrence, also those before the plan's years
  bool cut = false;
  // False once the rule has ended.
  const auto take = [&](sys_days day) {
    if (rule.until && day > ToDays(*rule.until)) return false;
    // Tested before the limit on purpose: with COUNT=3 and a limit of 3, the fourth day ends the
    // rule here and the list does not count as cut short.
    if (rule.count && produced >= *rule.count) return false;
    if (day > lastDay) return false;
    ++produced;
    // Counted but not listed; the rule goes on.
    if (day < firstDay) return true;
    if (static_cast<int>(out.size()) >= limit) {
      cut = true;
      return false;
    }
    out.push_back(FromDays(day));
    return true;
  };
  const sys_days first = ToDays(start);
  switch (rule.frequency) {
    case Rule::Frequency::Daily: {
      sys_days day = first;
      // Occurrences before the plan's years count for COUNT but need no visit.
      if (day < firstDay) {
        // Starting 28 December 2025 every 3 days, with the plan from 1 January 2026: 4 / 3 = 1
        // step is skipped, to 31 December. The loop then counts that day itself and lists 3
        // January first.
        const long skipped = (firstDay - day).count() / rule.interval;
        day += days{skipped * rule.interval};
        produced += static_cast<int>(skipped);
      }
      for (; take(day); day += days{rule.interval}) {
      }
      break;
    }
    case Rule::Frequency::Weekly: {
      std::vector<unsigned> weekdays = rule.weekdays;
      // Without BYDAY the rule falls on the weekday of its start. The list must not stay empty, as
      // the week loop ends only when take refuses a day.
      if (weekdays.empty()) weekdays.push_back(weekday{first}.c_encoding());
      // Weeks start on Monday, the default week start: Monday first.
      std::sort(weekdays.begin(), weekdays.end(),
                [](unsigned a, unsigned b) { return (a + 6) % 7 < (b + 6) % 7; });
      // Needs the sorted order. BYDAY=MO,MO would otherwise list and count each Monday twice.
      weekdays.erase(std::unique(weekdays.begin(), weekdays.end()), weekdays.end());
      // The difference of two weekdays is 0 to 6 days, so a Sunday goes back six days to its
      // Monday and not forward by one.
      const sys_days monday = first - (weekday{first} - Monday);
      for (sys_days week = monday;; week += weeks{rule.interval}) {
        // Whole weeks before the plan's years, past the first, are counted only.
        if (week > monday && week + days{7} <= firstDay) {
          // From a week 17 days before the plan, at interval 1, 17 / 7 = 2 weeks are skipped; with
          // two weekdays that adds 4 occurrences. The first week is left out of this because it
          // may be partial.
          const long skipped = (firstDay - week).count() / 7 / rule.interval;
          week += weeks{skipped * rule.interval};
          produced += static_cast<int>(skipped * static_cast<long>(weekdays.size()));
        }
        bool going = true;
        for (const unsigned w : weekdays) {
          const sys_days day = week + (weekday{w} - Monday);
          // Days of the first week before the start are no occurrences and must not use up COUNT.
          if (day < first) continue;
          if (!take(day)) {
            going = false;
            break;
          }
        }
        if (!going) break;
      }
      break;
    }
    case Rule::Frequency::Monthly:
    case Rule::Frequency::Yearly: {
      const int step =
          rule.frequency == Rule::Frequency::Monthly ? rule.interval : 12 * rule.interval;
      // A day that the month lacks (31 April) is no occurrence.
      for (long months = 0;; months += step) {
        // Months counted from year 0, so that steps carry into the next year. From 31 January
        // 2026, 2026 * 12 + 0 + 1 = 24313 gives year 2026 and month 2; 31 February does not exist,
        // so it is passed over without being counted.
        const long index = static_cast<long>(start.year) * 12 + (start.month - 1) + months;
        const int y = static_cast<int>(index / 12);
        const int m = static_cast<int>(index % 12) + 1;
        // ValidCivil refuses years past 9999, so without this test the loop would go on for ever
        // without reaching take.
        if (y > 9999) break;
        if (!ValidCivil(y, m, start.day)) continue;
        if (!take(ToDays({y, m, start.day}))) break;
      }
      break;
    }
  }
  return !cut;
}

}  // namespace

bool LooksLikeCalendar(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == '\r' || text[i] == '\n' || text[i] == ' ')) ++i;
  // 15 is the length of BEGIN:VCALENDAR. A shorter text gives a shorter piece, which does not
  // match.
  return Upper(text.substr(i, 15)) == "BEGIN:VCALENDAR";
}

CalendarContents ReadCalendarEvents(std::string_view text, const CalendarReadOptions& options) {
  const TimeZones& zones = options.zones != nullptr ? *options.zones : UtcOnlyTimeZones();
  const sys_days firstDay = ToDays({options.firstYear, 1, 1});
  const sys_days lastDay = ToDays({options.lastYear, 12, 31});
  CalendarContents contents;
  const auto skip = [&](int line, const std::string& reason) {
    AddSkipped(contents.skipped, contents.moreSkipped, line, [&] { return reason; });
  };

  // The lines are kept as read until the event ends, because properties may come in any order,
  // such as RRULE before DTSTART. A repeated property replaces the earlier one, while EXDATE lines
  // add up.
  struct Event {
    int line = 0;
    std::optional<ContentLine> summary, start, rule, status;
    std::vector<ContentLine> exceptions;
  };
  std::optional<Event> event;
  int nested = 0;  // components inside the event (VALARM): not the event's own
  std::int64_t visited = 0;
  for (const auto& [number, lineText] : UnfoldedLines(text)) {
    // Progress is reported and a stop request noticed once in 4096 unfolded lines. Relaxed order
    // is enough, as the count and the flag guard no other data.
    if (options.progress != nullptr && ++visited % 4096 == 0) {
      options.progress->rows.store(visited, std::memory_order_relaxed);
      if (options.progress->stop.load(std::memory_order_relaxed)) throw ImportStoppedError();
    }
    const ContentLine line = ParseContentLine(number, lineText);
    const std::string value = Upper(line.value);
    if (line.name == "BEGIN") {
      if (value == "VEVENT" && !event) {
        event = Event{number, {}, {}, {}, {}, {}};
      } else if (event) {
        ++nested;
      }
      continue;
    }
    // Outside an event nothing matters, which keeps the DTSTART and RRULE lines of a VTIMEZONE
    // from being taken for an event's.
    if (!event) continue;
    if (line.name == "END") {
      if (nested > 0) {
        --nested;
        continue;
      }
      if (value != "VEVENT") continue;
      // Taken out and reset at once, so that whichever continue below is reached, the next
      // BEGIN:VEVENT starts afresh.
      const Event e = std::move(*event);
      event.reset();
      if (e.status && Upper(e.status->value) == "CANCELLED") {
        skip(e.line, TranslatedText("Import", "az esemény le van mondva"));
        continue;
      }
      const std::string subject = e.summary ? UnescapeText(e.summary->value) : std::string();
      if (subject.find_first_not_of(" \t") == std::string::npos) {
        skip(e.line, TranslatedText("Import", "az eseménynek nincs neve (SUMMARY)"));
        continue;
      }
      if (!e.start) {
        skip(e.line, TranslatedText("Import", "az eseménynek nincs kezdete (DTSTART)"));
        continue;
      }
      const auto start = ParseTimeValue(e.start->value);
      if (!start) {
        skip(e.start->line,
             FillIn(TranslatedText("Import", "a dátum nem értelmezhető: %1"), {e.start->value}));
        continue;
      }
      const std::string zone = e.start->Parameter("TZID");
      std::vector<CivilDate> wall;
      if (e.rule) {
        const auto rule = ParseRule(e.rule->value);
        if (!rule) {
          skip(e.rule->line, FillIn(TranslatedText("Import",
                                                   "az ismétlődést nem tudom követni, csak az első "
                                                   "alkalom kerül be: %1"),
                                    {e.rule->value}));
          // The event is still offered, with its first date, although the rule is reported as
          // skipped.
          wall.push_back(start->date);
        } else if (!ExpandRule(*rule, start->date, firstDay, lastDay, options.maxRecurrences,
                               wall)) {
          skip(e.rule->line,
               FillIn(TranslatedText("Import", "az ismétlődésből csak az első %1 alkalom kerül be"),
                      {std::to_string(options.maxRecurrences)}));
        }
      } else {
        wall.push_back(start->date);
      }
      // An exception in UTC or another zone names the occurrence by its
      // instant, which may fall on another wall day than the occurrence's;
      // a DATE, or a time whose zone is unknown, names the wall day.
      std::set<long> excludedDays;
      std::set<std::int64_t> excludedInstants;
      // False for a DATE and for a zone that cannot be converted; exceptions are then matched by
      // wall day.
      const bool timed = start->seconds >= 0 && InstantOf(*start, zone, zones).has_value();
      for (const ContentLine& exdate : e.exceptions) {
        const std::string exdateZone = exdate.Parameter("TZID");
        std::size_t i = 0;
        while (i <= exdate.value.size()) {
          std::size_t comma = exdate.value.find(',', i);
          if (comma == std::string::npos) comma = exdate.value.size();
          if (const auto t = ParseTimeValue(std::string_view(exdate.value).substr(i, comma - i))) {
            // For a start at 09:00 in Europe/Budapest, the exception 20260608T070000Z is the same
            // instant as 09:00 on 8 June, two hours ahead in summer, and removes that day. An
            // exception without a zone takes the event's.
            const auto instant = timed && t->seconds >= 0
                                     ? InstantOf(*t, exdateZone.empty() ? zone : exdateZone, zones)
                                     : std::nullopt;
            if (instant)
              excludedInstants.insert(*instant);
            else
              excludedDays.insert(ToDays(t->date).time_since_epoch().count());
          }
          i = comma + 1;
        }
      }
      CalendarEvent offered{e.line, subject, {}};
      bool outside = false;
      for (const CivilDate& day : wall) {
        if (excludedDays.count(ToDays(day).time_since_epoch().count()) != 0) continue;
        // An occurrence keeps the start's time of day on its own wall day; the zone then applies
        // the offset of that day, so summer time does not shift the lesson of the clock.
        TimeValue occurrence = *start;
        occurrence.date = day;
        if (!excludedInstants.empty()) {
          const auto instant = InstantOf(occurrence, zone, zones);
          if (instant && excludedInstants.count(*instant) != 0) continue;
        }
        const CivilDate local = LocalDay(occurrence, zone, zones);
        const sys_days localDay = ToDays(local);
        // Checked again after the conversion, which can move a day over the end of a year: 23:30
        // UTC on 31 December may be 1 January locally. Single events meet the year limits here for
        // the first time.
        if (localDay < firstDay || localDay > lastDay) {
          outside = true;
          continue;
        }
        offered.dates.push_back(local);
      }
      if (offered.dates.empty() && (outside || !wall.empty())) {
        skip(e.line, FillIn(TranslatedText("Import", "a dátum nincs a terv éveiben (%1–%2): %3"),
                            {std::to_string(options.firstYear), std::to_string(options.lastYear),
                             e.start->value}));
        continue;
      }
      if (!offered.dates.empty()) contents.events.push_back(std::move(offered));
      continue;
    }
    // Otherwise the SUMMARY of an alarm inside the event would replace the event's own.
    if (nested > 0) continue;
    if (line.name == "SUMMARY")
      event->summary = line;
    else if (line.name == "DTSTART")
      event->start = line;
    else if (line.name == "RRULE")
      event->rule = line;
    else if (line.name == "STATUS")
      event->status = line;
    else if (line.name == "EXDATE")
      event->exceptions.push_back(line);
  }
  // The text ended inside an event. Its lines may be incomplete, so it is reported and not
  // offered.
  if (event) skip(event->line, TranslatedText("Import", "az esemény nincs lezárva (END:VEVENT)"));
  return contents;
}

}  // namespace dorvena
