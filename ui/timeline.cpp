/*
 * Turns a list of exam schedules into the day columns, rows and texts of one timeline.
 * LayOutTimeline first finds the span of days the schedules need, then makes one column a day and
 * one row a schedule, and last builds the tool tips and the description from the finished rows.
 * The lists kept by day share one length and one origin, so a date's index is its serial minus the
 * first day's. The first schedule is the base against which the later ones are compared.
 */
#include "ui/timeline.h"

#include <algorithm>
#include <optional>

#include "platform/runtime/spelled_dates.h"
#include "platform/runtime/translation.h"
#include "ui/overview.h"

namespace dorvena {

namespace {

std::string LongDate(DaySerial date) {
  const CivilDate civil = DecodeDate(date);
  return DateWithWeekday(civil.year, civil.month, civil.day);
}

// The stable sort keeps exams of the same day in the order the schedule lists them. ScheduleText
// needs its input sorted like this, since it compares a date only with the one before it.
std::vector<TimelineExam> ByDate(std::vector<TimelineExam> exams) {
  std::stable_sort(exams.begin(), exams.end(),
                   [](const TimelineExam& a, const TimelineExam& b) { return a.date < b.date; });
  return exams;
}

// "2027. január 4., hétfő: Analízis I; 2027. január 8., péntek: Fizika, Kémia"
std::string ScheduleText(const std::vector<TimelineExam>& byDate) {
  std::string text;
  // Empty until the first exam, and an empty optional equals no date, so the first exam writes its
  // date and gets no "; " in front.
  std::optional<DaySerial> day;
  for (const TimelineExam& exam : byDate) {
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

// A slot that no exam has adds nothing, and callers take an empty result to mean that there is
// nothing to tell.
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

}  // namespace

Timeline LayOutTimeline(const std::vector<TimelineSchedule>& schedules, DaySerial today) {
  Timeline timeline;
  std::optional<DaySerial> first, last;
  for (const TimelineSchedule& schedule : schedules) {
    for (const TimelineExam& exam : schedule.exams) {
      // A preparation reaching before the years a date can have starts there.
      const DaySerial start = std::max(kFirstDaySerial, exam.date - std::max(exam.prepDays, 0));
      // An exam on serial 50 with 3 days of preparation needs days 47 to 50, which alone would
      // make four columns.
      first = first ? std::min(*first, start) : start;
      last = last ? std::max(*last, exam.date) : exam.date;
    }
  }
  // Without exams the timeline stays empty, rows included. Past this point there is at least one
  // schedule, which the front() calls below rely on.
  if (!first) return timeline;
  const std::array<std::string, 7> letters = OverviewWeekdayLetters();
  for (DaySerial date = *first; date <= *last; ++date) {
    const CivilDate civil = DecodeDate(date);
    TimelineDay day;
    day.date = date;
    day.day = civil.day;
    // Day serial 2 was Monday, 1 January 1900.
    const int weekday = ((date - 2) % 7 + 7) % 7;  // [0, 6], Monday 0
    day.weekday = letters[static_cast<std::size_t>(weekday)];
    day.weekend = weekday >= 5;
    // The first column counts as a month start too, so a span that begins mid-month still names
    // its month.
    day.monthStart = civil.day == 1 || date == *first;
    if (day.monthStart) {
      day.monthName = FillIn(TranslatedText("Overview", "%1. %2"),
                             {std::to_string(civil.year), MonthName(civil.month)});
    }
    day.today = date == today;
    timeline.days.push_back(std::move(day));
  }
  const std::size_t length = timeline.days.size();
  for (const TimelineSchedule& schedule : schedules) {
    TimelineRow row;
    row.number = schedule.number;
    row.label = FillIn(TranslatedText("Timeline", "%1."), {std::to_string(schedule.number)});
    row.exams.resize(length);
    row.preparing.resize(length);
    for (const TimelineExam& exam : schedule.exams) {
      const auto at = static_cast<std::size_t>(exam.date - *first);
      row.exams[at].push_back(exam.subject);
      for (int before = 1; before <= exam.prepDays; ++before) {
        // Reached only when the span was cut off at kFirstDaySerial; without it the unsigned index
        // below would wrap round.
        if (exam.date - before < *first) break;
        row.preparing[at - static_cast<std::size_t>(before)].push_back(exam.subject);
      }
      // A row joins the timeline after this loop, so the list is still empty while the base is
      // laid out and the base has no differing exams. In a later row an exam differs if the base
      // lacks that subject on that very day, as when it moves from serial 50 to 52.
      if (!timeline.rows.empty()) {
        const auto& base = schedules.front().exams;
        const bool same = std::any_of(base.begin(), base.end(), [&](const TimelineExam& other) {
          return other.subject == exam.subject && other.date == exam.date;
        });
        if (!same) row.differing.push_back(exam.subject);
      }
    }
    row.byDate = ByDate(schedule.exams);
    timeline.rows.push_back(std::move(row));
  }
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
      if (part.empty()) continue;
      if (timeline.rows.size() > 1) part = row.label + " " + part;
      if (!what.empty()) what += "; ";
      what += part;
    }
    // One tip a day keeps toolTips parallel to days. Untranslated, a tip can read "2027. január
    // 4., hétfő, ma: 1. vizsga: Fizika; 2. felkészülés: Kémia".
    std::string tip = LongDate(timeline.days[i].date);
    if (timeline.days[i].today) tip = FillIn(TranslatedText("Overview", "%1, ma"), {tip});
    if (!what.empty()) tip = FillIn(TranslatedText("Timeline", "%1: %2"), {tip, what});
    timeline.toolTips.push_back(std::move(tip));
  }
  timeline.description = ScheduleText(timeline.rows.front().byDate);
  for (std::size_t r = 1; r < timeline.rows.size(); ++r) {
    const TimelineRow& row = timeline.rows[r];
    std::string line = FillIn(TranslatedText("Timeline", "%1 megoldás: %2"),
                              {row.label, ScheduleText(row.byDate)});
    if (!row.differing.empty()) {
      line = FillIn(TranslatedText("Timeline", "%1 (eltér: %2)"),
                    {line, NamesOf(row.differing, row.byDate)});
    }
    timeline.description += "\n" + line;
  }
  return timeline;
}

}  // namespace dorvena
