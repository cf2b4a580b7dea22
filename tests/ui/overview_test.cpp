// What the overview calendar shows, without a window.

#include "ui/overview.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "plan/plan.h"
#include "platform/runtime/spelled_dates.h"
#include "reference/reference_search.h"
#include "search/date_counts.h"
#include "search/generate.h"
#include "tests/support/formats.h"
#include "tests/support/messages.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/search_reports.h"
#include "timeline/subject_colours.h"

namespace dorvena {
namespace {

DaySerial Day(int year, int month, int day) { return EncodeDate(year, month, day); }

// The grid also holds days of the neighbouring months, so a date counts as found only in a cell of
// the shown month. A miss records a failure and yields the first cell, so the test runs on. The
// result refers into shown: taken from a temporary layout it lives only to the end of the full
// expression, which is why such calls read .chips at once.
const OverviewDay& DayOf(const OverviewMonth& shown, DaySerial date) {
  for (const OverviewDay& day : shown.days) {
    if (day.date == date && day.inMonth) return day;
  }
  ADD_FAILURE() << "no day " << date;
  return shown.days[0];
}

TEST(Overview, WeeksStartOnMondayAndKeepTheWeekendsAndToday) {
  // 1 January 2027 is a Friday: the first week starts on 28 December 2026.
  const DaySerial today = Day(2027, 1, 13);
  const OverviewMonth shown = LayOutOverview({}, 2027, 1, today);
  EXPECT_EQ(shown.title, "2027. január");
  // The 1st falls in column 4, so the grid opens four days earlier. Index 41, the last cell, is
  // then 28 December plus 41 days, 7 February.
  EXPECT_EQ(shown.days[0].date, Day(2026, 12, 28));
  EXPECT_FALSE(shown.days[0].inMonth);
  EXPECT_EQ(shown.days[4].date, Day(2027, 1, 1));
  EXPECT_TRUE(shown.days[4].inMonth);
  EXPECT_EQ(shown.days[41].date, Day(2027, 2, 7));
  int inMonth = 0, todays = 0;
  for (std::size_t i = 0; i < shown.days.size(); ++i) {
    const OverviewDay& day = shown.days[i];
    // One serial per cell: no day is skipped or repeated where December, January and February
    // meet.
    EXPECT_EQ(day.date, shown.days[0].date + static_cast<int>(i));
    // Columns 5 and 6 of a row are Saturday and Sunday, whichever month the day belongs to.
    EXPECT_EQ(day.weekend, i % 7 >= 5) << i;
    inMonth += day.inMonth;
    todays += day.today;
  }
  EXPECT_EQ(inMonth, 31);
  EXPECT_EQ(todays, 1);
  EXPECT_TRUE(DayOf(shown, today).today);
  EXPECT_EQ(DayOf(shown, today).accessibleName, "2027. január 13., szerda, ma");
  const std::array<std::string, 7> letters{"H", "K", "Sze", "Cs", "P", "Szo", "V"};
  EXPECT_EQ(WeekdayLetters(), letters);
}

TEST(Overview, MonthsOfEveryShapeFitSixWeeks) {
  // February 2027 starts on a Monday and fills four weeks exactly; May 2027
  // starts on a Saturday and reaches into a sixth.
  struct Case {
    // firstColumn is the weekday of the 1st, with Monday as 0. May 2027 needs 5 + 31 = 36 cells,
    // one more than five weeks hold. 1 January of year 1 is a Monday, so that grid needs no
    // earlier day; December 9999 ends at index 32 and leaves nine cells to fill after it.
    int year, month, firstColumn, days;
  } cases[] = {
      {2027, 2, 0, 28}, {2027, 5, 5, 31}, {2024, 2, 3, 29}, {1, 1, 0, 31}, {9999, 12, 2, 31}};
  for (const Case& c : cases) {
    const OverviewMonth shown = LayOutOverview({}, c.year, c.month, 0);
    int count = 0;
    for (const OverviewDay& day : shown.days) count += day.inMonth;
    EXPECT_EQ(count, c.days) << c.year << "-" << c.month;
    EXPECT_TRUE(shown.days[static_cast<std::size_t>(c.firstColumn)].inMonth);
    EXPECT_EQ(shown.days[static_cast<std::size_t>(c.firstColumn)].day, 1);
  }
}

TEST(Overview, EachDayListsTheSubjectsOfferingItInSlotOrder) {
  // The second list is not in date order and the third is empty; neither changes which day a chip
  // lands on.
  const std::vector<OverviewSubject> subjects{
      {"Lineáris algebra", {Day(2027, 1, 13), Day(2027, 1, 20)}},
      {"Ökológia", {Day(2027, 2, 1), Day(2027, 1, 13)}},
      {"Analízis I", {}}};
  const OverviewMonth shown = LayOutOverview(subjects, 2027, 1, 0);
  const OverviewDay& both = DayOf(shown, Day(2027, 1, 13));
  ASSERT_EQ(both.chips.size(), 2u);
  // Subjects are numbered from 1 by their place in the list, so the chip at index 0 belongs to
  // subject 1.
  EXPECT_EQ(both.chips[0].subject, 1);
  EXPECT_EQ(both.chips[1].name, "Ökológia");
  // Without counts the chip's count is empty, which is not the same as a count of zero.
  EXPECT_FALSE(both.chips[0].count);
  EXPECT_EQ(both.accessibleName, "2027. január 13., szerda: Lineáris algebra, Ökológia");
  EXPECT_EQ(DayOf(shown, Day(2027, 1, 20)).chips.size(), 1u);
  // The 1st of February is in the grid's last week, but not in January.
  for (const OverviewDay& day : shown.days) {
    if (!day.inMonth) EXPECT_TRUE(day.chips.empty()) << day.date;
  }
  EXPECT_EQ(DayOf(LayOutOverview(subjects, 2027, 2, 0), Day(2027, 2, 1)).chips.size(), 1u);
}

TEST(Overview, TheCurrentSubjectShowsItsWorkingList) {
  Plan plan;
  plan.SetCandidateCount(1, 1);
  plan.SetCandidateDate(1, 1, Day(2027, 1, 4));
  plan.SetCandidateCount(2, 1);
  plan.SetCandidateDate(2, 1, Day(2027, 1, 5));
  // Restore makes the second subject the current one, so Mark adds the 6th to the working list and
  // not to the candidates set above. The layout's input has to come from that list for the current
  // subject and from the stored candidates for the others.
  plan.Restore(2);
  plan.Mark(Day(2027, 1, 6));  // not yet committed
  const std::vector<OverviewSubject> subjects = OverviewSubjectsOf(plan, {"A", "B", "C"});
  ASSERT_EQ(subjects.size(), 3u);
  EXPECT_EQ(subjects[0].dates, std::vector<DaySerial>{Day(2027, 1, 4)});
  EXPECT_EQ(subjects[1].dates, (std::vector<DaySerial>{Day(2027, 1, 5), Day(2027, 1, 6)}));
  // A name without dates keeps its entry, so position k in the result is still subject k + 1.
  EXPECT_TRUE(subjects[2].dates.empty());
}

TEST(Overview, OpensAtTheMonthOfTheEarliestDate) {
  const DaySerial today = Day(2026, 12, 18);
  EXPECT_EQ(FirstOverviewMonth({}, today), (CivilDate{2026, 12, 1}));
  EXPECT_EQ(FirstOverviewMonth({{"A", {}}, {"B", {}}}, today), (CivilDate{2026, 12, 1}));
  // The earliest date is sought across all the lists, not taken from the front of one: 30 May
  // stands second in A's list, yet it decides the month. The result is the first day of that
  // month.
  const std::vector<OverviewSubject> subjects{{"A", {Day(2027, 6, 2), Day(2027, 5, 30)}},
                                              {"B", {Day(2027, 7, 1)}}};
  EXPECT_EQ(FirstOverviewMonth(subjects, today), (CivilDate{2027, 5, 1}));
}

TEST(Overview, CountsAreTheRunsForTheSameSubjectAndDate) {
  const std::vector<OverviewSubject> subjects{
      {"Lineáris algebra", {Day(2027, 1, 13), Day(2027, 1, 14)}},
      {"Ökológia", {Day(2027, 1, 13)}},
      {"Új tantárgy", {Day(2027, 1, 13)}}};
  ScheduleDateCounts counts;
  // names, dates and counts run in parallel: counts[k][d] belongs to names[k] on dates[k][d]. A
  // chip finds its number by name and date, so the third subject, absent here, gets none.
  counts.names = {"Lineáris algebra", "Ökológia"};
  // 14 January was marked after the run: it has no count.
  counts.dates = {{Day(2027, 1, 13)}, {Day(2027, 1, 13)}};
  counts.counts = {{48}, {0}};
  counts.schedules = 48;
  counts.complete = true;
  const OverviewMonth shown = LayOutOverview(subjects, 2027, 1, 0, &counts);
  const OverviewDay& day = DayOf(shown, Day(2027, 1, 13));
  ASSERT_EQ(day.chips.size(), 3u);
  EXPECT_EQ(day.chips[0].count, 48);
  EXPECT_EQ(day.chips[1].count, 0);
  EXPECT_FALSE(day.chips[2].count);
  EXPECT_EQ(day.accessibleName,
            "2027. január 13., szerda: Lineáris algebra (48 megoldás), Ökológia (0 megoldás), "
            "Új tantárgy");
  // Striking a chip takes a known count of zero from a complete run. The third chip has no count
  // at all, so it stays plain.
  EXPECT_FALSE(day.chips[0].struck);
  EXPECT_TRUE(day.chips[1].struck);
  EXPECT_FALSE(day.chips[2].struck);
  EXPECT_FALSE(DayOf(shown, Day(2027, 1, 14)).chips[0].count);
  EXPECT_EQ(shown.countNote, "");

  // A renamed slot is another subject: its counts are not its.
  std::vector<OverviewSubject> renamed = subjects;
  renamed[1].name = "Ökológia II";
  EXPECT_FALSE(
      DayOf(LayOutOverview(renamed, 2027, 1, 0, &counts), Day(2027, 1, 13)).chips[1].count);

  // After a stop a date none of the first schedules took may still be taken.
  counts.complete = false;
  counts.schedules = 12;
  const OverviewMonth stopped = LayOutOverview(subjects, 2027, 1, 0, &counts);
  EXPECT_FALSE(DayOf(stopped, Day(2027, 1, 13)).chips[1].struck);
  // The number comes from counts.schedules, now 12; the 48 still held for a single date plays no
  // part.
  EXPECT_EQ(stopped.countNote, "az első 12 megoldás alapján");
}

TEST(Overview, TheOutlineFollowsTheSelectedSchedule) {
  const std::vector<OverviewSubject> subjects{{"A", {Day(2027, 1, 4), Day(2027, 1, 11)}},
                                              {"B", {Day(2027, 1, 4), Day(2027, 1, 18)}}};
  // Element k of a schedule is the date of subject k + 1. The pairs come out in grid order, by day
  // and then by slot, which is why the second expectation below lists subject 2 before subject 1.
  const auto outlinedDates = [&](const std::vector<DaySerial>& schedule) {
    std::vector<std::pair<int, DaySerial>> outlined;
    // The loop's range is a member of the returned layout, which keeps that temporary alive for
    // the whole loop. A reference handed back by a function such as DayOf would not.
    for (const OverviewDay& day : LayOutOverview(subjects, 2027, 1, 0, nullptr, &schedule).days) {
      for (const OverviewChip& chip : day.chips) {
        if (chip.outlined) outlined.emplace_back(chip.subject, day.date);
      }
    }
    return outlined;
  };
  using Outlined = std::vector<std::pair<int, DaySerial>>;
  EXPECT_EQ(outlinedDates({Day(2027, 1, 4), Day(2027, 1, 18)}),
            (Outlined{{1, Day(2027, 1, 4)}, {2, Day(2027, 1, 18)}}));
  EXPECT_EQ(outlinedDates({Day(2027, 1, 11), Day(2027, 1, 4)}),
            (Outlined{{2, Day(2027, 1, 4)}, {1, Day(2027, 1, 11)}}));
  // An empty schedule still arrives as a pointer that is not null, and outlines nothing.
  EXPECT_EQ(outlinedDates({}), Outlined{});
  const std::vector<DaySerial> selected{Day(2027, 1, 4), Day(2027, 1, 18)};
  const OverviewMonth shown = LayOutOverview(subjects, 2027, 1, 0, nullptr, &selected);
  // Both subjects offer the 4th, but the schedule puts B on the 18th, so only A is spoken as
  // selected.
  EXPECT_EQ(DayOf(shown, Day(2027, 1, 4)).accessibleName,
            "2027. január 4., hétfő: A (kijelölt), B");
}

// Generate's counts as the overview shows them, against the schedules of the
// reference search: every chip's count is the number of its schedules with
// that subject on that day, and a chip is struck exactly when none has.
TEST(Overview, ChipsCountTheReferenceSearchsSchedulesOnRandomPlans) {
  const testing::ScratchFolder folder;
  // The fixed seed repeats the same random sequence in each run. One generator serves all 40
  // rounds, so a round's plan depends on the rounds before it and cannot be had by starting the
  // loop at its number.
  std::mt19937 random(41);
  for (int seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    // Over 45 days from 1 March: March and April both hold dates.
    const std::vector<testing::Subject> subjects = testing::RandomSubjects(random, 45);
    const int n = static_cast<int>(subjects.size());
    std::vector<std::string> names;
    // Counts are matched by name, so the names have to differ; the number sees to that.
    for (int k = 1; k <= n; ++k) names.push_back("Tárgy " + std::to_string(k));

    testing::Recorder found;
    SearchState state;
    reference::RunSearch(testing::PlanOf(subjects), n, state, found);
    std::map<std::pair<int, DaySerial>, std::int64_t> taken;
    for (const testing::Report& report : found.reports) {
      for (std::size_t k = 0; k < report.choice.size(); ++k) {
        // choice holds positions counted from 1, hence the - 1. The tally goes by date and not by
        // position, so a date listed twice for a subject adds up under one key, just as it gets
        // one chip.
        ++taken[{static_cast<int>(k) + 1, subjects[k].dates[report.choice[k] - 1]}];
      }
    }

    Plan plan = testing::PlanOf(subjects);
    plan.Restore(1);
    testing::RecordingSink messages;
    DateCounts counts;
    GenerateRequest request{names, std::to_string(subjects[0].prepDays), folder.File("out.txt"),
                            testing::DottedSettings(), &messages};
    request.dateCounts = &counts;
    Generate(plan, request);
    const ScheduleDateCounts shown = CountsOfRun(counts, names, true);

    std::vector<OverviewSubject> overviewSubjects;
    for (int k = 0; k < n; ++k) overviewSubjects.push_back({names[k], subjects[k].dates});
    std::size_t chips = 0;
    // 45 days from 1 March end on 14 April, so two months show them all. March's grid also reaches
    // 1 to 6 April, but cells outside the month carry no chips, so no date is checked twice.
    for (const int month : {3, 4}) {
      for (const OverviewDay& day : LayOutOverview(overviewSubjects, 2003, month, 0, &shown).days) {
        for (const OverviewChip& chip : day.chips) {
          ++chips;
          // find leaves the tally as it is; a date that no schedule took has no entry and counts
          // as zero.
          const auto tally = taken.find({chip.subject, day.date});
          const std::int64_t expected = tally == taken.end() ? 0 : tally->second;
          // This one has to stop the test: the next line dereferences the count.
          ASSERT_TRUE(chip.count) << chip.name << " " << day.date;
          EXPECT_EQ(*chip.count, expected) << chip.name << " " << day.date;
          EXPECT_EQ(chip.struck, expected == 0) << chip.name << " " << day.date;
        }
      }
    }
    // Every subject's every distinct date has its chip.
    std::size_t distinct = 0;
    // The loops above check only the chips that are there, so a missing one shows up only in this
    // total. unique drops just neighbouring equals, hence the sort: the dates 4, 9, 4 become 4, 4,
    // 9 and count as two.
    for (const testing::Subject& subject : subjects) {
      std::vector<DaySerial> dates = subject.dates;
      std::sort(dates.begin(), dates.end());
      distinct += static_cast<std::size_t>(std::unique(dates.begin(), dates.end()) - dates.begin());
    }
    EXPECT_EQ(chips, distinct);
  }
}

TEST(SubjectColours, EverySubjectReadsOnLightAndDarkAndNeighboursDiffer) {
  constexpr Rgb kWhite{255, 255, 255}, kDark{40, 40, 40};
  for (const bool dark : {false, true}) {
    for (int index = 0; index < 40; ++index) {
      const Rgb colour = SubjectColour(index, dark);
      EXPECT_GE(ContrastRatio(colour, dark ? kDark : kWhite), 3.0) << index << " dark " << dark;
      // The name on the chip reads on the chip's colour.
      EXPECT_GE(ContrastRatio(colour, TextColourOn(colour)), 4.5) << index;
      // The last round compares 39 with 40, so a palette that starts over must not put equal
      // colours side by side where it wraps.
      EXPECT_NE(colour, SubjectColour(index + 1, dark));
    }
  }
  // The colour follows from the index and the theme, not from what was asked before.
  EXPECT_EQ(SubjectColour(3, false), SubjectColour(3, false));
}

}  // namespace
}  // namespace dorvena
