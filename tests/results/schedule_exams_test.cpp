/*
 * Checks that one row of the store turns into exams, each pairing a subject's name with the date
 * that its chosen position points to.
 */
#include "results/schedule_exams.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime/dates.h"
#include "results/results_store.h"

namespace dorvena {
namespace {

TEST(ScheduleExams, ExamsOfARowAreTheNamesWithTheChosenDates) {
  ResultsStore results;
  results.Start({"Math", "Physics"});
  results.SetCandidateDates(
      {{EncodeDate(2003, 3, 3), EncodeDate(2003, 3, 4)}, {EncodeDate(2003, 3, 20)}});
  results.SetCandidateTexts({{"a", "b"}, {"c"}});
  results.AddSchedule(std::vector<int>{1, 1});
  results.AddSchedule(std::vector<int>{2, 1});
  // Row 2 chose {2, 1}: the second Math date, 4 March, and the first Physics date, as positions
  // count from 1.
  const std::vector<CalendarExam> exams = ExamsOf(results, 2);
  ASSERT_EQ(exams.size(), 2u);
  EXPECT_EQ(exams[0].subject, "Math");
  EXPECT_EQ(exams[0].date, EncodeDate(2003, 3, 4));
  EXPECT_EQ(exams[1].subject, "Physics");
  EXPECT_EQ(exams[1].date, EncodeDate(2003, 3, 20));
}

}  // namespace
}  // namespace dorvena
