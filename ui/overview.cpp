/*
 * Turns the plan's subjects and a copy of a Generate's counts into one month of display data, with
 * no window involved. OverviewSubjectsOf takes the days from the plan, FirstOverviewMonth picks
 * where to begin, and LayOutOverview fills a six-week grid whose chips get their counts through
 * CountOf. CountOf matches a run's subject by slot and name together, so a plan edited since the
 * run shows no count where the two no longer agree. Spoken names are built last for each day, from
 * the finished chips.
 */
#include "ui/overview.h"

#include <algorithm>
#include <chrono>

#include "plan/plan.h"
#include "platform/runtime/spelled_dates.h"
#include "platform/runtime/translation.h"
#include "search/date_counts.h"

namespace dorvena {

namespace {

namespace chr = std::chrono;

// 1 January 1970, sys_days' zero, as a day serial.
constexpr DaySerial kUnixEpochSerial = 25569;

// Day serials and sys_days differ only by the epoch offset: serial 25570 is 1 day after the epoch,
// 2 January 1970, and Serial turns it back into 25570.
chr::sys_days SysDays(DaySerial date) { return chr::sys_days{chr::days{date - kUnixEpochSerial}}; }
DaySerial Serial(chr::sys_days days) {
  return static_cast<DaySerial>(days.time_since_epoch().count() + kUnixEpochSerial);
}

}  // namespace

// The outlined state and the count are independent, so there are four forms. Each is a whole
// sentence pattern of its own, which lets a translation order the words freely.
std::string OverviewChipName(const OverviewChip& chip) {
  const std::string& name = chip.name;
  if (chip.count && chip.outlined) {
    return FillIn(TranslatedText("Overview", "%1 (%2 megoldás, kijelölt)"),
                  {name, std::to_string(*chip.count)});
  }
  if (chip.count) {
    return FillIn(TranslatedText("Overview", "%1 (%2 megoldás)"),
                  {name, std::to_string(*chip.count)});
  }
  if (chip.outlined) return FillIn(TranslatedText("Overview", "%1 (kijelölt)"), {name});
  return name;
}

namespace {

// Reads day.today and day.chips, so both must be set before the call. A day without chips, as
// those outside the month are, gets the date alone.
std::string DayAccessibleName(const OverviewDay& day) {
  const chr::year_month_day civil{SysDays(day.date)};
  std::string name = DateWithWeekday(static_cast<int>(civil.year()),
                                     static_cast<int>(static_cast<unsigned>(civil.month())),
                                     static_cast<int>(static_cast<unsigned>(civil.day())));
  if (day.today) name = FillIn(TranslatedText("Overview", "%1, ma"), {name});
  if (day.chips.empty()) return name;
  std::string subjects;
  for (const OverviewChip& chip : day.chips) {
    if (!subjects.empty()) subjects += ", ";
    subjects += OverviewChipName(chip);
  }
  return FillIn(TranslatedText("Overview", "%1: %2"), {name, subjects});
}

// The run's count of this subject's date, when the run had the subject
// under the same name and the date among its days, through any listing of it.
std::optional<std::int64_t> CountOf(const ScheduleDateCounts& counts, int slot,
                                    const std::string& name, DaySerial date) {
  // Slots count from 1 and the run's vectors from 0. A slot of 0 would wrap to a huge index and
  // fail the size test below.
  const auto k = static_cast<std::size_t>(slot - 1);
  if (k >= counts.names.size() || counts.names[k] != name || k >= counts.dates.size() ||
      k >= counts.counts.size()) {
    return std::nullopt;
  }
  const std::vector<DaySerial>& dates = counts.dates[k];
  std::optional<std::int64_t> count;
  for (std::size_t j = 0; j < dates.size() && j < counts.counts[k].size(); ++j) {
    // A date listed twice with counts 3 and 5 gives 8. A date not listed leaves count empty, which
    // differs from 0: the run never considered it, rather than found no schedule for it.
    if (dates[j] == date) count = count.value_or(0) + counts.counts[k][j];
  }
  return count;
}

}  // namespace

ScheduleDateCounts CountsOfRun(const DateCounts& counts, std::vector<std::string> names,
                               bool complete) {
  ScheduleDateCounts copy;
  copy.names = std::move(names);
  for (int k = 0; k < counts.subjectCount(); ++k) {
    copy.dates.push_back(counts.dates(k));
    std::vector<std::int64_t>& subject = copy.counts.emplace_back();
    // DateCounts numbers subjects from 0 but a subject's dates from 1, so count(k, 1) lands in
    // copy.counts[k][0], beside copy.dates[k][0].
    for (std::size_t j = 1; j <= counts.dates(k).size(); ++j) {
      subject.push_back(counts.count(k, static_cast<int>(j)));
    }
  }
  copy.schedules = counts.schedules();
  copy.complete = complete;
  return copy;
}

std::vector<OverviewSubject> OverviewSubjectsOf(const Plan& plan,
                                                const std::vector<std::string>& names) {
  std::vector<OverviewSubject> subjects;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const int slot = static_cast<int>(i) + 1;
    // The current subject's latest marks are in the working list until a commit, so its
    // candidateDates could be out of date here.
    subjects.push_back(
        {names[i], slot == plan.currentSubject() ? plan.workDates() : plan.candidateDates(slot)});
  }
  return subjects;
}

CivilDate FirstOverviewMonth(const std::vector<OverviewSubject>& subjects, DaySerial today) {
  std::optional<DaySerial> earliest;
  for (const OverviewSubject& subject : subjects) {
    for (const DaySerial date : subject.dates) {
      // The dates are not assumed to be sorted, so all of them are compared.
      if (!earliest || date < *earliest) earliest = date;
    }
  }
  const CivilDate date = DecodeDate(earliest.value_or(today));
  return {date.year, date.month, 1};
}

OverviewMonth LayOutOverview(const std::vector<OverviewSubject>& subjects, int year, int month,
                             DaySerial today, const ScheduleDateCounts* counts,
                             const std::vector<DaySerial>* outlined) {
  OverviewMonth shown;
  shown.year = year;
  shown.month = month;
  shown.title =
      FillIn(TranslatedText("Overview", "%1. %2"), {std::to_string(year), MonthName(month)});
  // January 2027 begins on a Friday, ISO day 5, so the grid starts 4 days earlier, on 28 December
  // 2026, and its last cell is 7 February. At most 6 leading days and 31 of the month need 37
  // cells, so 42 hold any month.
  const chr::sys_days first{chr::year{year} / chr::month{static_cast<unsigned>(month)} / 1};
  // Back to the Monday of the first week: iso_encoding counts Monday as 1.
  const chr::sys_days monday = first - chr::days{chr::weekday{first}.iso_encoding() - 1};
  for (std::size_t i = 0; i < shown.days.size(); ++i) {
    OverviewDay& day = shown.days[i];
    const chr::sys_days date = monday + chr::days{static_cast<int>(i)};
    const chr::year_month_day civil{date};
    day.date = Serial(date);
    day.day = static_cast<int>(static_cast<unsigned>(civil.day()));
    day.inMonth = civil.month() == chr::month{static_cast<unsigned>(month)};
    // Columns run from Monday, so remainders 5 and 6 are Saturday and Sunday.
    day.weekend = i % 7 >= 5;
    day.today = day.date == today;
    for (std::size_t k = 0; day.inMonth && k < subjects.size(); ++k) {
      const OverviewSubject& subject = subjects[k];
      if (std::find(subject.dates.begin(), subject.dates.end(), day.date) == subject.dates.end()) {
        continue;
      }
      OverviewChip chip;
      chip.subject = static_cast<int>(k) + 1;
      chip.name = subject.name;
      if (counts) chip.count = CountOf(*counts, chip.subject, subject.name, day.date);
      // After a stopped run a count of 0 proves nothing, as a schedule not yet found may take the
      // date, so only a complete run strikes it.
      chip.struck = chip.count && *chip.count == 0 && counts->complete;
      chip.outlined = outlined && k < outlined->size() && (*outlined)[k] == day.date;
      day.chips.push_back(std::move(chip));
    }
    day.accessibleName = DayAccessibleName(day);
  }
  if (counts && !counts->complete) {
    shown.countNote = FillIn(TranslatedText("Overview", "az első %1 megoldás alapján"),
                             {std::to_string(counts->schedules)});
  }
  return shown;
}

}  // namespace dorvena
