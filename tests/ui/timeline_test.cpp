// What the results window's timeline draws, without a window.

#include "timeline/timeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dorvena {
namespace {

// Test dates as day serials, so that neighbouring days differ by 1.
DaySerial Day(int year, int month, int day) { return EncodeDate(year, month, day); }

// Analízis I on Monday 4 January 2027 after 3 days, Fizika on the 8th after
// 2, Kémia on the 8th too without any.
TimelineSchedule Schedule(std::int64_t number, DaySerial analysis = Day(2027, 1, 4)) {
  // Each exam is subject number, name, date and preparation days. Fizika stands before the earlier
  // Analízis I, so the date order checked below has to come from the layout.
  return {number,
          {{1, "Fizika", Day(2027, 1, 8), 2},
           {2, "Analízis I", analysis, 3},
           {3, "Kémia", Day(2027, 1, 8), 0}}};
}

TEST(Timeline, StripsThePeriodFromTheFirstPreparationToTheLastExam) {
  // The second argument is today. The 5th is index 4, as the strip starts on the 1st: Analízis I's
  // 4th less its 3 days.
  const Timeline timeline = LayOutTimeline({Schedule(7)}, Day(2027, 1, 5));
  ASSERT_EQ(timeline.days.size(), 8u);  // 1 to 8 January
  EXPECT_EQ(timeline.days.front().date, Day(2027, 1, 1));
  std::string letters;
  // Hungarian short weekday names, from P for Friday 1 January to P for Friday the 8th.
  for (const TimelineDay& day : timeline.days) letters += day.weekday + " ";
  EXPECT_EQ(letters, "P Szo V H K Sze Cs P ");
  EXPECT_TRUE(timeline.days[1].weekend && timeline.days[2].weekend && !timeline.days[3].weekend);
  // The strip's first day counts as a month start, so its month gets a name.
  EXPECT_TRUE(timeline.days[0].monthStart);
  EXPECT_EQ(timeline.days[0].monthName, "2027. január");
  EXPECT_TRUE(timeline.days[4].today);
  ASSERT_EQ(timeline.rows.size(), 1u);
  const TimelineRow& row = timeline.rows[0];
  // Index 3 is 4 January. The lists hold subject numbers and not positions in the schedule: 2 is
  // Analízis I, listed second, and the 8th holds both 1 and 3.
  EXPECT_EQ(row.exams[3], std::vector<int>{2});
  EXPECT_EQ(row.exams[7], (std::vector<int>{1, 3}));
  // Analízis I's three days before the 4th; Fizika's two before the 8th.
  for (int i : {0, 1, 2}) EXPECT_EQ(row.preparing[i], std::vector<int>{2}) << i;
  // The exam's own day is no preparation day, and Fizika's two days begin later, on the 6th.
  EXPECT_TRUE(row.preparing[3].empty());
  for (int i : {5, 6}) EXPECT_EQ(row.preparing[i], std::vector<int>{1}) << i;
  EXPECT_EQ(timeline.toolTips[5], "2027. január 6., szerda: felkészülés: Fizika");
  // A day with neither exam nor preparation shows its name alone, here with "ma" for today.
  EXPECT_EQ(timeline.toolTips[4], "2027. január 5., kedd, ma");
  // Kémia has 0 preparation days, so it turns up on its exam day and nowhere before it.
  EXPECT_EQ(timeline.toolTips[7], "2027. január 8., péntek: vizsga: Fizika, Kémia");
}

TEST(Timeline, TheDescriptionIsTheScheduleInDateOrder) {
  EXPECT_EQ(LayOutTimeline({Schedule(1)}, 0).description,
            "2027. január 4., hétfő: Analízis I; 2027. január 8., péntek: Fizika, Kémia");
  EXPECT_EQ(LayOutTimeline({Schedule(1, Day(2027, 2, 1))}, 0).description,
            "2027. január 8., péntek: Fizika, Kémia; 2027. február 1., hétfő: Analízis I");
  EXPECT_TRUE(LayOutTimeline({}, 0).days.empty());
  // A month starts inside the strip.
  const Timeline across = LayOutTimeline({Schedule(1, Day(2027, 2, 1))}, 0);
  // This strip begins on 6 January, two days before Fizika. The 31st is then index 25 and 1
  // February index 26.
  EXPECT_TRUE(across.days[26].monthStart);
  EXPECT_EQ(across.days[26].monthName, "2027. február");
  EXPECT_FALSE(across.days[25].monthStart);
}

// Works on its own copy, so the calls can be nested around Schedule without a variable.
TimelineSchedule Selected(TimelineSchedule schedule, bool pinned = false) {
  schedule.selected = true;
  schedule.pinned = pinned;
  return schedule;
}

TimelineSchedule Pinned(TimelineSchedule schedule) {
  schedule.pinned = true;
  return schedule;
}

TEST(Timeline, PinnedRowsAreLabelledAndMarkWhereTheyDifferFromTheSelected) {
  const Timeline timeline =
      LayOutTimeline({Selected(Schedule(1)), Pinned(Schedule(12, Day(2027, 1, 5)))}, 0);
  ASSERT_EQ(timeline.rows.size(), 2u);
  EXPECT_TRUE(timeline.labelled);
  EXPECT_EQ(timeline.rows[0].label, "1.");
  EXPECT_EQ(timeline.rows[1].label, "12.");
  EXPECT_TRUE(timeline.rows[0].selected && !timeline.rows[0].pinned);
  EXPECT_TRUE(!timeline.rows[1].selected && timeline.rows[1].pinned);
  // The selected row is the one the others are measured against, so it has no differences itself.
  EXPECT_TRUE(timeline.rows[0].differing.empty());
  // Subject 2 is on the 4th in the selected schedule and on the 5th here; the other two dates
  // agree.
  EXPECT_EQ(timeline.rows[1].differing, std::vector<int>{2});
  EXPECT_EQ(timeline.description,
            "1. megoldás (kijelölt): 2027. január 4., hétfő: Analízis I; 2027. január 8., "
            "péntek: Fizika, Kémia\n"
            "12. megoldás (rögzített): 2027. január 5., kedd: Analízis I; 2027. január 8., "
            "péntek: Fizika, Kémia (eltér: Analízis I)");
  // One tool tip covers all rows, each part led by its row's label. On the 4th schedule 1 has the
  // exam, while schedule 12 still prepares for its exam on the 5th.
  EXPECT_EQ(timeline.toolTips[3],
            "2027. január 4., hétfő: 1. vizsga: Analízis I; 12. felkészülés: Analízis I");
}

// Every row is labelled as soon as one is pinned, the selected one too when
// it is the only one; a pinned schedule the table's rows leave out has no
// number to show.
TEST(Timeline, LabelsSayWhichRowIsSelectedAndWhichArePinned) {
  // A schedule numbered 0 stands for one the table leaves out: its label is a dash and its
  // description says so in words. The first case shows that without any pin the description has no
  // heading per schedule.
  const struct {
    const char* name;
    std::vector<TimelineSchedule> schedules;
    bool labelled;
    std::vector<std::string> labels;
    std::string description;
  } cases[] = {
      {"the selected one alone",
       {Selected(Schedule(3))},
       false,
       {"3."},
       "2027. január 4., hétfő: Analízis I; 2027. január 8., péntek: Fizika, Kémia"},
      {"the selected one pinned",
       {Selected(Schedule(3), true)},
       true,
       {"3."},
       "3. megoldás (kijelölt, rögzített): 2027. január 4., hétfő: Analízis I; 2027. január 8., "
       "péntek: Fizika, Kémia"},
      {"a pinned one the fixes leave out",
       {Selected(Schedule(2)), Pinned(Schedule(0, Day(2027, 1, 6)))},
       true,
       {"2.", "–"},
       "2. megoldás (kijelölt): 2027. január 4., hétfő: Analízis I; 2027. január 8., péntek: "
       "Fizika, Kémia\n"
       "A táblázatból kiszűrt megoldás (rögzített): 2027. január 6., szerda: Analízis I; "
       "2027. január 8., péntek: Fizika, Kémia (eltér: Analízis I)"},
      {"pinned ones with nothing selected",
       {Pinned(Schedule(5)), Pinned(Schedule(9))},
       true,
       {"5.", "9."},
       "5. megoldás (rögzített): 2027. január 4., hétfő: Analízis I; 2027. január 8., péntek: "
       "Fizika, Kémia\n"
       "9. megoldás (rögzített): 2027. január 4., hétfő: Analízis I; 2027. január 8., péntek: "
       "Fizika, Kémia"},
  };
  for (const auto& c : cases) {
    // Names the case in a failure's output, as all of them share the same expectations.
    SCOPED_TRACE(c.name);
    const Timeline timeline = LayOutTimeline(c.schedules, 0);
    EXPECT_EQ(timeline.labelled, c.labelled);
    std::vector<std::string> labels;
    for (const TimelineRow& row : timeline.rows) labels.push_back(row.label);
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(timeline.description, c.description);
  }
}

TEST(Timeline, ASchedulesExamsTakeTheirSubjectsPreparationDays) {
  // The days are matched by position: Fizika takes 2, Kémia 1, and Zene, third in a list of two,
  // takes 0. Subject numbers are positions counted from 1.
  const TimelineSchedule schedule = ScheduleOnTimeline(
      4, {{"Fizika", Day(2027, 1, 8)}, {"Kémia", Day(2027, 1, 11)}, {"Zene", Day(2027, 1, 12)}},
      {2, 1});
  EXPECT_EQ(schedule.number, 4);
  ASSERT_EQ(schedule.exams.size(), 3u);
  EXPECT_EQ(schedule.exams[0].subject, 1);
  EXPECT_EQ(schedule.exams[0].name, "Fizika");
  EXPECT_EQ(schedule.exams[0].prepDays, 2);
  EXPECT_EQ(schedule.exams[1].subject, 2);
  EXPECT_EQ(schedule.exams[1].date, Day(2027, 1, 11));
  EXPECT_EQ(schedule.exams[1].prepDays, 1);
  EXPECT_EQ(schedule.exams[2].prepDays, 0) << "past the list's end";
  // Selecting and pinning are left to the caller.
  EXPECT_FALSE(schedule.selected || schedule.pinned);
}

}  // namespace
}  // namespace dorvena
