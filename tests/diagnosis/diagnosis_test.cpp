#include "diagnosis/diagnosis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "plan/plan.h"
#include "reference/workloads.h"
#include "search/search.h"
#include "tests/support/search_reports.h"

namespace dorvena {
namespace {

using testing::March;
using testing::PlanOf;
using testing::Subject;

FormatSettings Hungarian() {
  FormatSettings settings = DefaultFormatSettings();
  settings.ShortDateFormat = "yyyy. MM. dd.";
  settings.DateSeparator = ".";
  return settings;
}

DaySerial Day2005(int month, int day) { return EncodeDate(2005, month, day); }

std::vector<std::string> Names(int n) {
  std::vector<std::string> names;
  for (int k = 1; k <= n; ++k) names.push_back("S" + std::to_string(k));
  return names;
}

// The referee: does the search find a schedule for these subjects, kept in
// list order?
bool HasSchedule(const std::vector<Subject>& subjects) {
  const Plan plan = PlanOf(subjects);
  testing::Recorder recorder;
  SearchState state;
  RunSearch(plan, static_cast<int>(subjects.size()), state, recorder);
  return !recorder.reports.empty() && !recorder.reports.front().end;
}

std::vector<Subject> Only(const std::vector<Subject>& all, const std::vector<int>& slots) {
  std::vector<Subject> some;
  for (int k : slots) some.push_back(all[k - 1]);
  return some;
}

std::vector<DaySerial> DaysIn(const DayStretch& s) {
  // An open end stands for every day beyond it; a far day and the edge show it.
  if (s.openStart) return {s.last, s.last - 400};
  if (s.openEnd) return {s.first, s.first + 400};
  return {s.first, s.last};
}

bool InAnyStretch(const std::vector<DayStretch>& stretches, DaySerial d) {
  return std::any_of(stretches.begin(), stretches.end(), [d](const DayStretch& s) {
    return (s.openStart || d >= s.first) && (s.openEnd || d <= s.last);
  });
}

// What the diagnosis says of a plan, checked against the search.
void CheckAgainstSearch(const std::vector<Subject>& plan, const Diagnosis& d) {
  EXPECT_EQ(d.verdict == Diagnosis::Verdict::Placeable, HasSchedule(plan));
  for (int k : d.withoutDays) EXPECT_TRUE(plan[k - 1].dates.empty()) << "subject " << k;
  std::vector<BlockingSet> sets = d.pairs;
  sets.insert(sets.end(), d.sets.begin(), d.sets.end());
  for (const BlockingSet& set : sets) {
    const std::vector<Subject> members = Only(plan, set.subjects);
    EXPECT_FALSE(HasSchedule(members));
    for (std::size_t drop = 0; drop < members.size(); ++drop) {
      std::vector<Subject> rest = members;
      rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(drop));
      EXPECT_TRUE(HasSchedule(rest)) << "without member " << drop + 1;
    }
    // Every day offered for the last subject unblocks the set; the days just
    // outside the stretches do not.
    ASSERT_FALSE(set.days.empty());
    EXPECT_TRUE(set.days.front().openStart);
    EXPECT_TRUE(set.days.back().openEnd);
    for (const DayStretch& s : set.days) {
      for (DaySerial day : DaysIn(s)) {
        std::vector<Subject> more = members;
        more.back().dates.push_back(day);
        EXPECT_TRUE(HasSchedule(more)) << "day " << day;
      }
      for (DaySerial day : {s.first - 1, s.last + 1}) {
        if (InAnyStretch(set.days, day)) continue;
        std::vector<Subject> more = members;
        more.back().dates.push_back(day);
        EXPECT_FALSE(HasSchedule(more)) << "day " << day;
      }
    }
    if (set.fewerPrepDays >= 0) {
      std::vector<Subject> fewer = members;
      fewer.back().prepDays = set.fewerPrepDays;
      EXPECT_TRUE(HasSchedule(fewer));
      fewer.back().prepDays = set.fewerPrepDays + 1;
      EXPECT_FALSE(HasSchedule(fewer));
    } else {
      std::vector<Subject> none = members;
      none.back().prepDays = 0;
      EXPECT_FALSE(HasSchedule(none));
    }
  }
}

struct Case {
  const char* name;
  std::vector<Subject> subjects;
  std::vector<std::string> names;
  Diagnosis::Verdict verdict;
  std::vector<std::string> lines;
};

TEST(Diagnosis, TablesOfPlans) {
  const Case cases[] = {
      {"a plan with a schedule reports nothing",
       {{{March(1), March(10)}, 7}, {{March(5), March(20)}, 7}},
       {"Math", "Physics"},
       Diagnosis::Verdict::Placeable,
       {}},
      {"subjects without days",
       {{{}, 3}, {{March(3)}, 0}, {{}, 1}},
       {"Matek", "Fizika", "Kémia"},
       Diagnosis::Verdict::Blocked,
       {"Matek has no days. Any day for Matek would allow it.",
        "Kémia has no days. Any day for Kémia would allow it."}},
      {"a blocking pair: only the later subject's days count",
       {{{Day2005(3, 24), Day2005(3, 22)}, 30}, {{Day2005(3, 21), Day2005(3, 25)}, 7}},
       {"Matek", "Fizika"},
       Diagnosis::Verdict::Blocked,
       {"Matek and Fizika: their days are at most 3 days apart; Fizika needs 7. A day for "
        "Fizika on or before 2005. 03. 17. or on or after 2005. 03. 29., or fewer preparation "
        "days (3) would allow it."}},
      {"a pair on one day, one day apart",
       {{{Day2005(6, 1)}, 0}, {{Day2005(6, 1)}, 2}, {{Day2005(6, 2)}, 2}},
       {"A", "B", "C"},
       Diagnosis::Verdict::Blocked,
       {"A and B: their days all fall on one day; B needs 2. A day for B on or before 2005. "
        "05. 30. or on or after 2005. 06. 03., or fewer preparation days (0) would allow it.",
        "A and C: their days are at most 1 day apart; C needs 2. A day for C on or before "
        "2005. 05. 30. or on or after 2005. 06. 03., or fewer preparation days (1) would allow "
        "it.",
        "B and C: their days are at most 1 day apart; C needs 2. A day for C on or before "
        "2005. 05. 30. or on or after 2005. 06. 03., or fewer preparation days (1) would allow "
        "it."}},
      // Two days for three subjects a day apart: any two fit, all three never.
      {"a blocking triple where every pair can be placed",
       {{{Day2005(6, 1), Day2005(6, 2)}, 5},
        {{Day2005(6, 1), Day2005(6, 2)}, 1},
        {{Day2005(6, 1), Day2005(6, 2)}, 1}},
       {"Matek", "Fizika", "Kémia"},
       Diagnosis::Verdict::Blocked,
       {"Matek, Fizika and Kémia cannot all be placed, though without any one of them the "
        "others can. A day for Kémia on or before 2005. 05. 31. or on or after 2005. 06. 03., or "
        "fewer preparation days (0) would allow it."}},
      // Subject 1 on day 0 or 10 and subject 2 on the other; subject 3 needs 4
      // days from both, so it fits only halfway, between 4 and 6.
      {"a set whose last subject fits in a stretch between the others",
       {{{Day2005(6, 1), Day2005(6, 11)}, 0},
        {{Day2005(6, 11), Day2005(6, 1)}, 10},
        {{Day2005(6, 3), Day2005(6, 9)}, 4},
        {{Day2005(6, 20)}, 0}},
       {"A", "B", "C", "D"},
       Diagnosis::Verdict::Blocked,
       {"A, B and C cannot all be placed, though without any one of them the others can. A day "
        "for C on or before 2005. 05. 28., from 2005. 06. 05. to 2005. 06. 07. or on or after "
        "2005. 06. 15., or fewer preparation days (2) would allow it."}},
      {"empty and repeated names",
       {{{Day2005(6, 1)}, 0}, {{Day2005(6, 1)}, 1}, {{Day2005(6, 9)}, 1}, {{Day2005(6, 9)}, 1}},
       {"", "X", "X"},
       Diagnosis::Verdict::Blocked,
       {"Subject 1 and X (subject 2): their days all fall on one day; X (subject 2) needs 1. A "
        "day for X (subject 2) on or before 2005. 05. 31. or on or after 2005. 06. 02., or fewer "
        "preparation days (0) would allow it.",
        "X (subject 3) and Subject 4: their days all fall on one day; Subject 4 needs 1. A day "
        "for Subject 4 on or before 2005. 06. 08. or on or after 2005. 06. 10., or fewer "
        "preparation days (0) would allow it."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Plan plan = PlanOf(c.subjects);
    const Diagnosis d = Diagnose(plan, static_cast<int>(c.subjects.size()));
    EXPECT_EQ(d.verdict, c.verdict);
    EXPECT_EQ(DescribeDiagnosis(d, c.names, Hungarian()), c.lines);
    CheckAgainstSearch(c.subjects, d);
  }
}

TEST(Diagnosis, PastTheTimeLimitItSaysSo) {
  const std::vector<Subject> subjects = {{{Day2005(6, 1), Day2005(6, 2)}, 0},
                                         {{Day2005(6, 1), Day2005(6, 2)}, 1},
                                         {{Day2005(6, 20)}, 0},
                                         {{Day2005(6, 1), Day2005(6, 2)}, 1}};
  const Plan plan = PlanOf(subjects);
  const Diagnosis none = Diagnose(plan, 4, {std::chrono::milliseconds(0)});
  EXPECT_EQ(none.verdict, Diagnosis::Verdict::Undecided);
  EXPECT_TRUE(none.sets.empty());
  EXPECT_EQ(DescribeDiagnosis(none, {"A", "B", "C", "D"}, Hungarian()),
            std::vector<std::string>{
                "Could not decide within 0 s whether the subjects can all be placed."});
  EXPECT_EQ(Diagnose(plan, 4, {std::chrono::milliseconds(1500)}).verdict,
            Diagnosis::Verdict::Blocked);

  // Twenty subjects of 20 days drawn from 60, with 2 to 5 days each and no
  // schedule: the search takes about a second to see it, so only the time
  // limit ends the first check.
  EXPECT_EQ(Diagnose(bench::W8(5).plan, 20, {std::chrono::milliseconds(200)}).verdict,
            Diagnosis::Verdict::Undecided);

  // A set that cannot be placed but was not narrowed down in time.
  Diagnosis narrowing;
  narrowing.verdict = Diagnosis::Verdict::Undecided;
  narrowing.sets.emplace_back().subjects = {1, 2, 3, 4};
  EXPECT_EQ(DescribeDiagnosis(narrowing, {"A", "B", "C", "D"}, Hungarian()),
            std::vector<std::string>{"A, B, C and D cannot all be placed. Could not decide within "
                                     "0 s which of them block each other."});

  // A set found in time whose unblocking was not worked out says so.
  Diagnosis late;
  late.verdict = Diagnosis::Verdict::Blocked;
  late.timeLimit = std::chrono::milliseconds(2500);
  late.sets.emplace_back().subjects = {1, 2, 4};
  EXPECT_EQ(DescribeDiagnosis(late, {"A", "B", "C", "D"}, Hungarian()),
            std::vector<std::string>{"A, B and D cannot all be placed, though without any one of "
                                     "them the others can. What would unblock them could not be "
                                     "worked out within 2.5 s."});
}

// Small random plans, many without a schedule: whatever the diagnosis says is
// what the search finds. The seed is in the trace.
TEST(Diagnosis, AgreesWithTheSearchOnRandomPlans) {
  int blocked = 0, sets = 0;
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    auto draw = [&random](int below) { return static_cast<int>(random() % below); };
    std::vector<Subject> subjects(1 + draw(6));
    for (Subject& s : subjects) {
      const int count = draw(8) == 0 ? 0 : 1 + draw(4);
      for (int j = 0; j < count; ++j) s.dates.push_back(Day2005(6, 1) + draw(12));
      s.prepDays = draw(6) - 1;
    }
    const Plan plan = PlanOf(subjects);
    const Diagnosis d = Diagnose(plan, static_cast<int>(subjects.size()));
    ASSERT_NE(d.verdict, Diagnosis::Verdict::Undecided);
    blocked += d.verdict == Diagnosis::Verdict::Blocked;
    sets += !d.sets.empty();
    EXPECT_EQ(DescribeDiagnosis(d, Names(static_cast<int>(subjects.size())), Hungarian()).empty(),
              d.verdict == Diagnosis::Verdict::Placeable);
    CheckAgainstSearch(subjects, d);
  }
  // The draw must reach every kind of answer for the check to mean much.
  EXPECT_GT(blocked, 30);
  EXPECT_GT(sets, 5);
}

}  // namespace
}  // namespace dorvena
