/*
 * Exercises a plan that has one working list of dates and, for each subject, stored dates, a count
 * and preparation days. Mark and Unmark change the working list, CommitDates and CommitCount store
 * it under the current subject, and Restore makes a subject current and replaces the working list
 * with what is stored there. Marks therefore need both commits before the next Restore. Subjects
 * and list positions count from 1, and subject 0 stands for none.
 */
#include "plan/plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/messages.h"

namespace dorvena {
namespace {

using Dates = std::vector<DaySerial>;

constexpr DaySerial kA = 37681, kB = 37682, kC = 37683, kD = 37684;

Plan WithMarks(const Dates& dates) {
  Plan plan;
  for (DaySerial d : dates) plan.Mark(d);
  return plan;
}

// The last entry overwrites the one that leaves, so the order is not kept: taking kA from kA, kB,
// kC leaves kC, kB. The search ends at the last position when nothing matched before it, so asking
// for kD removes kC.
TEST(WorkingList, UnmarkMovesTheLastEntryIntoTheFreedPlace) {
  struct Case {
    const char* name;
    Dates marked;
    DaySerial unmarked;
    Dates left;
  } cases[] = {
      {"first of three", {kA, kB, kC}, kA, {kC, kB}},
      {"middle of three", {kA, kB, kC}, kB, {kA, kC}},
      {"last of three", {kA, kB, kC}, kC, {kA, kB}},
      {"not present removes the last", {kA, kB, kC}, kD, {kA, kB}},
      {"duplicate: first match only", {kA, kB, kA, kC}, kA, {kC, kB, kA}},
      {"only entry", {kA}, kA, {}},
      // The last position is never compared: a different last entry still goes.
      {"single other entry", {kB}, kA, {}},
  };
  for (const Case& c : cases) {
    Plan plan = WithMarks(c.marked);
    plan.Unmark(c.unmarked);
    EXPECT_EQ(plan.workDates(), c.left) << c.name;
    EXPECT_EQ(plan.workCount(), static_cast<int>(c.left.size())) << c.name;

    // Undo puts the entry that left back where it was, the list as before.
    Plan undone = WithMarks(c.marked);
    const int position = undone.UnmarkPosition(c.unmarked);
    // The date is read from the list because it need not be the one asked for: with kD not
    // present, kC is what leaves. Position and date must be noted before TakeOut. PutBack then
    // moves the entry now in that place to the end: from kC, kB, putting kA back at 1 gives kA,
    // kB, kC.
    const DaySerial leaving = undone.workDates()[static_cast<std::size_t>(position - 1)];
    undone.TakeOut(position);
    EXPECT_EQ(undone.workDates(), c.left) << c.name;
    undone.PutBack(position, leaving);
    EXPECT_EQ(undone.workDates(), c.marked) << c.name;
  }
}

TEST(WorkingList, PutBackAtTheEndIsAMarkAndOutsideTheListDoesNothing) {
  Plan plan = WithMarks({kA, kB});
  // With two entries, 3 is the place just past the end and still accepted. With three, 5 and 0 are
  // outside for PutBack, as are 4 and 0 for TakeOut.
  plan.PutBack(3, kC);
  EXPECT_EQ(plan.workDates(), (Dates{kA, kB, kC}));
  plan.PutBack(5, kD);
  plan.PutBack(0, kD);
  plan.TakeOut(4);
  plan.TakeOut(0);
  EXPECT_EQ(plan.workDates(), (Dates{kA, kB, kC}));
  // An empty list has no position to give, and TakeOut ignores the 0.
  EXPECT_EQ(Plan().UnmarkPosition(kA), 0);
}

TEST(WorkingList, UnmarkOnEmptyListDoesNothing) {
  Plan plan;
  plan.Unmark(kA);
  EXPECT_EQ(plan.workCount(), 0);
}

TEST(WorkingList, MarkKeepsDuplicatesAndContainsSeesThem) {
  Plan plan = WithMarks({kA, kA});
  EXPECT_EQ(plan.workCount(), 2);
  EXPECT_TRUE(plan.Contains(kA));
  EXPECT_FALSE(plan.Contains(kB));
}

TEST(Commit, DatesWithoutCountChangeNothingVisible) {
  Plan plan;
  plan.Restore(1);
  plan.Mark(kA);
  plan.CommitDates();
  // Readers go by the count, so the stored date stays out of sight until CommitCount.
  EXPECT_EQ(plan.candidateCount(1), 0);
  plan.CommitCount();
  EXPECT_EQ(plan.candidateDates(1), Dates{kA});
}

TEST(Commit, ShorterListKeepsStalePositionsPastTheCount) {
  Plan plan;
  plan.Restore(1);
  for (DaySerial d : {kA, kB, kC}) plan.Mark(d);
  plan.CommitDates();
  plan.CommitCount();
  plan.Unmark(kC);
  plan.Unmark(kB);
  plan.CommitDates();
  plan.CommitCount();
  EXPECT_EQ(plan.candidateDates(1), Dates{kA});
  // The second commit wrote one date and lowered the count to 1 but did not clear the later
  // places. candidateDate reads a place whatever the count is, while Restore stops at the count.
  EXPECT_EQ(plan.candidateDate(1, 3), kC);  // stale, past the count
  plan.Restore(1);
  EXPECT_EQ(plan.workDates(), Dates{kA});
}

TEST(Restore, SwitchingAwayAndBackKeepsTheOrder) {
  Plan plan;
  plan.Restore(1);
  for (DaySerial d : {kC, kA, kB}) plan.Mark(d);
  plan.CommitDates();
  plan.CommitCount();
  plan.Restore(2);
  EXPECT_EQ(plan.currentSubject(), 2);
  EXPECT_EQ(plan.workCount(), 0);
  plan.Mark(kD);
  plan.CommitDates();
  plan.CommitCount();
  plan.Restore(1);
  EXPECT_EQ(plan.workDates(), (Dates{kC, kA, kB}));
  plan.Restore(2);
  EXPECT_EQ(plan.workDates(), Dates{kD});
}

TEST(Restore, BeyondTwentySubjectsAndDatesTheTablesGrow) {
  Plan plan;
  for (int k = 1; k <= 30; ++k) {
    plan.Restore(k);
    // Each subject has its own block of numbers, since j stays below 100, so a date stored under
    // the wrong subject would show. Subject 27 starts at kA + 2700.
    for (int j = 0; j < 25; ++j) plan.Mark(kA + k * 100 + j);
    plan.CommitDates();
    plan.CommitCount();
  }
  plan.Restore(27);
  ASSERT_EQ(plan.workCount(), 25);
  EXPECT_EQ(plan.workDates()[24], kA + 2700 + 24);
}

// Commits and SetPrepDays for subject 0 are dropped, and its values read as 0; subject 1 must come
// through untouched.
TEST(NoSubject, SlotZeroStoresNothingAndRestoresEmpty) {
  Plan plan;
  plan.Restore(1);
  plan.Mark(kA);
  plan.CommitDates();
  plan.CommitCount();

  plan.Restore(0);
  EXPECT_EQ(plan.workCount(), 0);
  plan.Mark(kB);
  plan.CommitDates();
  plan.CommitCount();
  plan.SetPrepDays(0, 9);
  EXPECT_EQ(plan.candidateCount(0), 0);
  EXPECT_EQ(plan.prepDays(0), 0);
  EXPECT_EQ(plan.candidateDates(1), Dates{kA});
  // The marks made with no subject are still on the working list.
  EXPECT_EQ(plan.workDates(), Dates{kB});
  plan.Restore(0);
  EXPECT_EQ(plan.workCount(), 0);
}

TEST(Reset, ForgetsPreparationDaysAndCurrentSubject) {
  Plan plan;
  plan.Restore(2);
  plan.SetPrepDays(2, 5);
  plan.Mark(kA);
  plan.CommitDates();
  plan.CommitCount();
  // With the current subject back at 0, commits store nothing until the next Restore.
  plan.Reset();
  EXPECT_EQ(plan.currentSubject(), 0);
  EXPECT_EQ(plan.prepDays(2), 0);
  EXPECT_EQ(plan.candidateCount(2), 0);
  EXPECT_EQ(plan.workCount(), 0);
}

struct RecordingSink : MessageSink {
  std::vector<std::string> shown;
  void ShowMessage(const std::string& text) override { shown.push_back(text); }
};

TEST(StorePrepDaysFromBox, IntegerTextIsStoredOtherwiseSevenAfterAMessage) {
  struct Case {
    const char* box;
    int stored;
    bool message;
  } cases[] = {{"10", 10, false}, {"-3", -3, false}, {" 4", 4, false},
               {"x", 7, true},    {"", 7, true},     {"4 ", 7, true}};
  for (const Case& c : cases) {
    Plan plan;
    // The box's value goes to the current subject, so one has to be chosen first. A leading blank
    // and a minus sign are accepted, but a trailing blank is not: " 4" stores 4, while "4 " brings
    // the message and stores 7.
    plan.Restore(1);
    RecordingSink sink;
    StorePrepDaysFromBox(plan, c.box, sink);
    EXPECT_EQ(plan.prepDays(1), c.stored) << '"' << c.box << '"';
    EXPECT_EQ(sink.shown.size(), c.message ? 1u : 0u) << '"' << c.box << '"';
    if (c.message) {
      EXPECT_EQ(sink.shown[0], "Napnak egész számnak kell lennie!");
    }
  }
}

}  // namespace
}  // namespace dorvena
