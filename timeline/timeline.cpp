/*
 * Turns schedules of exams into plain data for a day-by-day strip, with no drawing. A first pass
 * over the exams finds the span of days, a second fills one entry per day, and a third builds one
 * row per schedule whose lists are indexed by the same day offsets. Tooltips and the description
 * come last, because they need the finished rows and the decision whether rows carry labels. Days,
 * tooltips and the per-day lists of a row all have the same length, and rows keep the order of the
 * schedules.
 */
#include "timeline/timeline.h"

#include <algorithm>
#include <optional>

#include "platform/runtime/spelled_dates.h"
#include "platform/runtime/translation.h"

namespace dorvena {

namespace {

std::string LongDate(DaySerial date) {
  const CivilDate civil = DecodeDate(date);
  return DateWithWeekday(civil.year, civil.month, civil.day);
}

// The stable sort leaves exams on the same day in the order they came in, so the texts list them
// the same way each time.
std::vector<TimelineExam> ByDate(std::vector<TimelineExam> exams) {
  std::stable_sort(exams.begin(), exams.end(),
                   [](const TimelineExam& a, const TimelineExam& b) { return a.date < b.date; });
  return exams;
}

// "2027. január 4., hétfő: Analízis I; 2027. január 8., péntek: Fizika, Kémia"
std::string ScheduleText(const std::vector<TimelineExam>& byDate) {
  std::string text;
  std::optional<DaySerial> day;
  for (const TimelineExam& exam : byDate) {
    // Only the previous exam's day is remembered, so the input must be sorted by date or a day
    // would be written out twice. The empty optional equals no date, which makes the first exam
    // open an entry.
    if (day == exam.date) {
      text += ", " + exam.name;
      continue;
    }
    if (day) text += "; ";
    day = exam.date;
    text += FillIn(TranslatedText("Timeline", "%1: %2"), {LongDate(exam.date), exam.name});
  }
  return text;
}

// The names follow the order of `slots`, not of `exams`. A slot without an exam adds nothing, so
// the result can be empty, which callers use to leave the part out.
std::string NamesOf(const std::vector<int>& slots, const std::vector<TimelineExam>& exams) {
  std::string names;
  for (const int slot : slots) {
    for (const TimelineExam& exam : exams) {
      if (exam.subject != slot) continue;
      if (!names.empty()) names += ", ";
      names += exam.name;
    }
  }
  return names;
}

// What a labelled row is: "kijelölt", "rögzített" or both.
std::string RoleOf(const TimelineSchedule& schedule) {
  if (schedule.selected && schedule.pinned) {
    return TranslatedText("Timeline", "kijelölt, rögzített");
  }
  return schedule.selected ? TranslatedText("Timeline", "kijelölt")
                           : TranslatedText("Timeline", "rögzített");
}

}  // namespace

// Subjects are numbered from 1 by their position in `exams`. The selected and pinned flags keep
// their default of false here.
TimelineSchedule ScheduleOnTimeline(std::int64_t number, const std::vector<CalendarExam>& exams,
                                    const std::vector<int>& prepDays) {
  TimelineSchedule schedule;
  schedule.number = number;
  for (std::size_t k = 0; k < exams.size(); ++k) {
    schedule.exams.push_back({static_cast<int>(k) + 1, exams[k].subject, exams[k].date,
                              k < prepDays.size() ? prepDays[k] : 0});
  }
  return schedule;
}

Timeline LayOutTimeline(const std::vector<TimelineSchedule>& schedules, DaySerial today) {
  Timeline timeline;
  std::optional<DaySerial> first, last;
  for (const TimelineSchedule& schedule : schedules) {
    for (const TimelineExam& exam : schedule.exams) {
      // A preparation reaching before the years a date can have starts there.
      const DaySerial start = std::max(kFirstDaySerial, exam.date - std::max(exam.prepDays, 0));
      first = first ? std::min(*first, start) : start;
      last = last ? std::max(*last, exam.date) : exam.date;
    }
  }
  // No exam in any schedule means no span of days, so even the rows are left out. Past this point
  // there is at least one schedule, which the uses of front() below rely on.
  if (!first) return timeline;
  const std::array<std::string, 7> letters = WeekdayLetters();
  for (DaySerial date = *first; date <= *last; ++date) {
    const CivilDate civil = DecodeDate(date);
    TimelineDay day;
    day.date = date;
    day.day = civil.day;
    // Day serial 2 was Monday, 1 January 1900.
    const int weekday = ((date - 2) % 7 + 7) % 7;  // [0, 6], Monday 0
    day.weekday = letters[static_cast<std::size_t>(weekday)];
    day.weekend = weekday >= 5;
    day.monthStart = civil.day == 1 || date == *first;
    // Every day's, for a strip cut into bands that start inside a month.
    day.monthName = day.monthStart ? FillIn(TranslatedText("Overview", "%1. %2"),
                                            {std::to_string(civil.year), MonthName(civil.month)})
                                   : timeline.days.back().monthName;
    day.today = date == today;
    timeline.days.push_back(std::move(day));
  }
  const std::size_t length = timeline.days.size();
  for (const TimelineSchedule& schedule : schedules) {
    TimelineRow row;
    row.number = schedule.number;
    row.label = schedule.number > 0
                    ? FillIn(TranslatedText("Timeline", "%1."), {std::to_string(schedule.number)})
                    : "–";
    row.selected = schedule.selected;
    row.pinned = schedule.pinned;
    row.exams.resize(length);
    row.preparing.resize(length);
    for (const TimelineExam& exam : schedule.exams) {
      // An exam's offset from the first day is its index in the row. With the strip starting at
      // serial 100, an exam at 105 with 3 preparation days lands at index 5 and shades 4, 3 and 2.
      const auto at = static_cast<std::size_t>(exam.date - *first);
      row.exams[at].push_back(exam.subject);
      for (int before = 1; before <= exam.prepDays; ++before) {
        // Reached when the start was moved up to the first possible date; without it the unsigned
        // index below would wrap.
        if (exam.date - before < *first) break;
        row.preparing[at - static_cast<std::size_t>(before)].push_back(exam.subject);
      }
      // The first row is pushed only after its own exams are done, so it is never compared with
      // itself. In later rows a subject also counts as differing when the first schedule has no
      // exam for it.
      if (!timeline.rows.empty()) {
        const auto& base = schedules.front().exams;
        const bool same = std::any_of(base.begin(), base.end(), [&](const TimelineExam& other) {
          return other.subject == exam.subject && other.date == exam.date;
        });
        if (!same) row.differing.push_back(exam.subject);
      }
    }
    row.byDate = ByDate(schedule.exams);
    timeline.labelled = timeline.labelled || schedule.pinned;
    timeline.rows.push_back(std::move(row));
  }
  // Has to be settled before the tooltips, which put the row's label in front of its part.
  timeline.labelled = timeline.labelled || timeline.rows.size() > 1;
  for (std::size_t i = 0; i < length; ++i) {
    std::string what;
    for (const TimelineRow& row : timeline.rows) {
      const std::string& exams = NamesOf(row.exams[i], row.byDate);
      const std::string& preparing = NamesOf(row.preparing[i], row.byDate);
      std::string part;
      if (!exams.empty()) part = FillIn(TranslatedText("Timeline", "vizsga: %1"), {exams});
      if (!preparing.empty()) {
        if (!part.empty()) part += ", ";
        part += FillIn(TranslatedText("Timeline", "felkészülés: %1"), {preparing});
      }
      // Rows with nothing on this day are skipped, so a quiet day's tooltip is just its date.
      if (part.empty()) continue;
      if (timeline.labelled) part = row.label + " " + part;
      if (!what.empty()) what += "; ";
      what += part;
    }
    std::string tip = LongDate(timeline.days[i].date);
    if (timeline.days[i].today) tip = FillIn(TranslatedText("Overview", "%1, ma"), {tip});
    if (!what.empty()) tip = FillIn(TranslatedText("Timeline", "%1: %2"), {tip, what});
    timeline.toolTips.push_back(std::move(tip));
  }
  if (!timeline.labelled) {
    timeline.description = ScheduleText(timeline.rows.front().byDate);
    return timeline;
  }
  for (std::size_t r = 0; r < timeline.rows.size(); ++r) {
    const TimelineRow& row = timeline.rows[r];
    // Rows were pushed one per schedule in the same order, so index r means the same schedule in
    // both lists.
    const std::string role = RoleOf(schedules[r]);
    std::string line =
        row.number > 0
            ? FillIn(TranslatedText("Timeline", "%1 megoldás (%2): %3"),
                     {row.label, role, ScheduleText(row.byDate)})
            : FillIn(TranslatedText("Timeline", "A táblázatból kiszűrt megoldás (%1): %2"),
                     {role, ScheduleText(row.byDate)});
    if (!row.differing.empty()) {
      line = FillIn(TranslatedText("Timeline", "%1 (eltér: %2)"),
                    {line, NamesOf(row.differing, row.byDate)});
    }
    if (r > 0) timeline.description += "\n";
    timeline.description += line;
  }
  return timeline;
}

}  // namespace dorvena
