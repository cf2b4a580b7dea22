#include "diagnosis/diagnosis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "plan/plan.h"
#include "reference/workloads.h"
#include "results/memory_budget.h"
#include "search/search.h"
#include "tests/support/search_reports.h"

namespace dorvena {
namespace {

using testing::March;
using testing::PlanOf;
using testing::Subject;

FormatSettings Hungarian() {
  FormatSettings settings = DefaultFormatSettings();
  settings.shortDateFormat = "yyyy. MM. dd.";
  settings.dateSeparator = ".";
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
bool HasSchedule(const std::vector<Subject>& subjects,
                 PrepDaysRule rule = PrepDaysRule::ListOrder) {
  const Plan plan = PlanOf(subjects);
  testing::Recorder recorder;
  SearchState state;
  SearchOptions options;
  options.rule = rule;
  RunSearch(plan, static_cast<int>(subjects.size()), state, recorder, options);
  return !recorder.reports.empty() && !recorder.reports.front().end;
}

std::vector<Subject> Only(const std::vector<Subject>& all, const std::vector<int>& slots) {
  std::vector<Subject> some;
  for (int k : slots) some.push_back(all[k - 1]);
  return some;
}

const DaySerial kFirstDay = EncodeDate(1, 1, 1);
const DaySerial kLastDay = EncodeDate(9999, 12, 31);

bool InCalendar(DaySerial d) { return d >= kFirstDay && d <= kLastDay; }

// Every day of a short stretch, else both ends and a day between: an open end
// is the calendar's first or last day.
std::vector<DaySerial> DaysIn(const DayStretch& s) {
  if (s.last - s.first > 40) return {s.first, s.last, s.first + (s.last - s.first) / 2};
  std::vector<DaySerial> days;
  for (DaySerial d = s.first; d <= s.last; ++d) days.push_back(d);
  return days;
}

bool InAnyStretch(const std::vector<DayStretch>& stretches, DaySerial d) {
  return std::any_of(stretches.begin(), stretches.end(), [d](const DayStretch& s) {
    return (s.openStart || d >= s.first) && (s.openEnd || d <= s.last);
  });
}

// What the diagnosis says of a plan, checked against the search.
void CheckAgainstSearch(const std::vector<Subject>& plan, const Diagnosis& d,
                        PrepDaysRule rule = PrepDaysRule::ListOrder) {
  EXPECT_EQ(d.verdict == Diagnosis::Verdict::Placeable, HasSchedule(plan, rule));
  for (int k : d.withoutDays) EXPECT_TRUE(plan[k - 1].dates.empty()) << "subject " << k;
  std::vector<BlockingSet> sets = d.pairs;
  sets.insert(sets.end(), d.sets.begin(), d.sets.end());
  for (const BlockingSet& set : sets) {
    const std::vector<Subject> members = Only(plan, set.subjects);
    EXPECT_FALSE(HasSchedule(members, rule));
    for (std::size_t drop = 0; drop < members.size(); ++drop) {
      std::vector<Subject> rest = members;
      rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(drop));
      EXPECT_TRUE(HasSchedule(rest, rule)) << "without member " << drop + 1;
    }
    // Every day offered for the last subject unblocks the set; the days just
    // outside the stretches do not, as far as the calendar goes.
    ASSERT_TRUE(set.unblockingWorkedOut);
    for (const DayStretch& s : set.days) {
      EXPECT_TRUE(InCalendar(s.first) && InCalendar(s.last) && s.first <= s.last);
      EXPECT_EQ(s.openStart, s.first == kFirstDay);
      EXPECT_EQ(s.openEnd, s.last == kLastDay);
      for (DaySerial day : DaysIn(s)) {
        std::vector<Subject> more = members;
        more.back().dates.push_back(day);
        EXPECT_TRUE(HasSchedule(more, rule)) << "day " << day;
      }
      for (DaySerial day : {s.first - 1, s.last + 1}) {
        if (InAnyStretch(set.days, day) || !InCalendar(day)) continue;
        std::vector<Subject> more = members;
        more.back().dates.push_back(day);
        EXPECT_FALSE(HasSchedule(more, rule)) << "day " << day;
      }
    }
    // And every day near the others' that unblocks it is offered, where near is short.
    DaySerial low = kLastDay, high = kFirstDay;
    int reach = 1;
    for (const Subject& m : members) {
      for (DaySerial d : m.dates) low = std::min(low, d), high = std::max(high, d);
      reach = std::max(reach, std::abs(m.prepDays) + 1);
    }
    if (reach + high - low < 400) {
      for (DaySerial day = std::max(low - reach, kFirstDay);
           day <= std::min(high + reach, kLastDay); ++day) {
        std::vector<Subject> more = members;
        more.back().dates.push_back(day);
        EXPECT_EQ(InAnyStretch(set.days, day), HasSchedule(more, rule)) << "day " << day;
      }
    }
    if (set.fewerPrepDays >= 0) {
      std::vector<Subject> fewer = members;
      fewer.back().prepDays = set.fewerPrepDays;
      EXPECT_TRUE(HasSchedule(fewer, rule));
      fewer.back().prepDays = set.fewerPrepDays + 1;
      EXPECT_FALSE(HasSchedule(fewer, rule));
    } else {
      std::vector<Subject> none = members;
      none.back().prepDays = 0;
      EXPECT_FALSE(HasSchedule(none, rule));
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
       {"Matek: nincs egyetlen kijelölt napja sem. Bármelyik nap kijelölése feloldaná.",
        "Kémia: nincs egyetlen kijelölt napja sem. Bármelyik nap kijelölése feloldaná."}},
      {"a blocking pair: only the later subject's days count",
       {{{Day2005(3, 24), Day2005(3, 22)}, 30}, {{Day2005(3, 21), Day2005(3, 25)}, 7}},
       {"Matek", "Fizika"},
       Diagnosis::Verdict::Blocked,
       {"Matek és Fizika: a napjaik legfeljebb 3 nap távolságra vannak egymástól, Fizika "
        "felkészülési ideje viszont 7 nap. Fizika számára feloldaná egy nap: legkésőbb 2005. 03. "
        "17. vagy legkorábban 2005. 03. 29., vagy legfeljebb 3 nap felkészülési idő."}},
      {"a pair on one day, one day apart",
       {{{Day2005(6, 1)}, 0}, {{Day2005(6, 1)}, 2}, {{Day2005(6, 2)}, 2}},
       {"A", "B", "C"},
       Diagnosis::Verdict::Blocked,
       {"A és B: minden napjuk ugyanarra a napra esik, B felkészülési ideje viszont 2 nap. B "
        "számára feloldaná egy nap: legkésőbb 2005. 05. 30. vagy legkorábban 2005. 06. 03., vagy "
        "legfeljebb 0 nap felkészülési idő.",
        "A és C: a napjaik legfeljebb 1 nap távolságra vannak egymástól, C felkészülési ideje "
        "viszont 2 nap. C számára feloldaná egy nap: legkésőbb 2005. 05. 30. vagy legkorábban "
        "2005. 06. 03., vagy legfeljebb 1 nap felkészülési idő.",
        "B és C: a napjaik legfeljebb 1 nap távolságra vannak egymástól, C felkészülési ideje "
        "viszont 2 nap. C számára feloldaná egy nap: legkésőbb 2005. 05. 30. vagy legkorábban "
        "2005. 06. 03., vagy legfeljebb 1 nap felkészülési idő."}},
      // Two days for three subjects a day apart: any two fit, all three never.
      {"a blocking triple where every pair can be placed",
       {{{Day2005(6, 1), Day2005(6, 2)}, 5},
        {{Day2005(6, 1), Day2005(6, 2)}, 1},
        {{Day2005(6, 1), Day2005(6, 2)}, 1}},
       {"Matek", "Fizika", "Kémia"},
       Diagnosis::Verdict::Blocked,
       {"Matek, Fizika és Kémia együtt nem helyezhetők el, bár bármelyiküket elhagyva a többi "
        "elhelyezhető. Kémia számára feloldaná egy nap: legkésőbb 2005. 05. 31. vagy "
        "legkorábban 2005. 06. 03., vagy legfeljebb 0 nap felkészülési idő."}},
      // Subject 1 on day 0 or 10 and subject 2 on the other; subject 3 needs 4
      // days from both, so it fits only halfway, between 4 and 6.
      {"a set whose last subject fits in a stretch between the others",
       {{{Day2005(6, 1), Day2005(6, 11)}, 0},
        {{Day2005(6, 11), Day2005(6, 1)}, 10},
        {{Day2005(6, 3), Day2005(6, 9)}, 4},
        {{Day2005(6, 20)}, 0}},
       {"A", "B", "C", "D"},
       Diagnosis::Verdict::Blocked,
       {"A, B és C együtt nem helyezhetők el, bár bármelyiküket elhagyva a többi elhelyezhető. "
        "C számára feloldaná egy nap: legkésőbb 2005. 05. 28., 2005. 06. 05. és 2005. 06. 07. "
        "között vagy legkorábban 2005. 06. 15., vagy legfeljebb 2 nap felkészülési idő."}},
      {"a single day in between",
       {{{Day2005(6, 1), Day2005(6, 11)}, 0},
        {{Day2005(6, 11), Day2005(6, 1)}, 10},
        {{Day2005(6, 3)}, 5}},
       {"A", "B", "C"},
       Diagnosis::Verdict::Blocked,
       {"A, B és C együtt nem helyezhetők el, bár bármelyiküket elhagyva a többi elhelyezhető. "
        "C számára feloldaná egy nap: legkésőbb 2005. 05. 27., 2005. 06. 06. vagy legkorábban "
        "2005. 06. 16., vagy legfeljebb 2 nap felkészülési idő."}},
      {"empty and repeated names",
       {{{Day2005(6, 1)}, 0}, {{Day2005(6, 1)}, 1}, {{Day2005(6, 9)}, 1}, {{Day2005(6, 9)}, 1}},
       {"", "X", "X"},
       Diagnosis::Verdict::Blocked,
       {"1. tantárgy és X (2. tantárgy): minden napjuk ugyanarra a napra esik, X (2. tantárgy) "
        "felkészülési ideje viszont 1 nap. X (2. tantárgy) számára feloldaná egy nap: legkésőbb "
        "2005. 05. 31. vagy legkorábban 2005. 06. 02., vagy legfeljebb 0 nap felkészülési idő.",
        "X (3. tantárgy) és 4. tantárgy: minden napjuk ugyanarra a napra esik, 4. tantárgy "
        "felkészülési ideje viszont 1 nap. 4. tantárgy számára feloldaná egy nap: legkésőbb "
        "2005. 06. 08. vagy legkorábban 2005. 06. 10., vagy legfeljebb 0 nap felkészülési "
        "idő."}},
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

// Near the calendar's first and last day, and with preparation days longer
// than it, only days that exist are offered, each confirmed by the search;
// where none exists the diagnosis says so.
TEST(Diagnosis, UnblockingStaysInsideTheCalendar) {
  const DaySerial first = kFirstDay, last = kLastDay;
  const Case cases[] = {
      {"a pair on the first day",
       {{{first}, 0}, {{first}, 2}},
       {"A", "B"},
       Diagnosis::Verdict::Blocked,
       {"A és B: minden napjuk ugyanarra a napra esik, B felkészülési ideje viszont 2 nap. B "
        "számára feloldaná egy nap: legkorábban 0001. 01. 03., vagy legfeljebb 0 nap "
        "felkészülési idő."}},
      {"a pair on the last day",
       {{{last}, 0}, {{last}, 2}},
       {"A", "B"},
       Diagnosis::Verdict::Blocked,
       {"A és B: minden napjuk ugyanarra a napra esik, B felkészülési ideje viszont 2 nap. B "
        "számára feloldaná egy nap: legkésőbb 9999. 12. 29., vagy legfeljebb 0 nap "
        "felkészülési idő."}},
      {"a pair needing more days than the calendar has",
       {{{Day2005(6, 1), Day2005(6, 30)}, 0}, {{Day2005(6, 10)}, 2000000000}},
       {"A", "B"},
       Diagnosis::Verdict::Blocked,
       {"A és B: a napjaik legfeljebb 20 nap távolságra vannak egymástól, B felkészülési ideje "
        "viszont 2000000000 nap. B számára az 1. és a 9999. év között egyetlen nap sem oldaná "
        "fel, legfeljebb 20 nap felkészülési idő viszont igen."}},
      {"a set on the first two days",
       {{{first, first + 1}, 5}, {{first, first + 1}, 1}, {{first, first + 1}, 1}},
       {"A", "B", "C"},
       Diagnosis::Verdict::Blocked,
       {"A, B és C együtt nem helyezhetők el, bár bármelyiküket elhagyva a többi elhelyezhető. "
        "C számára feloldaná egy nap: legkorábban 0001. 01. 03., vagy legfeljebb 0 nap "
        "felkészülési idő."}},
      {"a set on the last two days",
       {{{last - 1, last}, 5}, {{last - 1, last}, 1}, {{last - 1, last}, 1}},
       {"A", "B", "C"},
       Diagnosis::Verdict::Blocked,
       {"A, B és C együtt nem helyezhetők el, bár bármelyiküket elhagyva a többi elhelyezhető. "
        "C számára feloldaná egy nap: legkésőbb 9999. 12. 29., vagy legfeljebb 0 nap "
        "felkészülési idő."}},
      // A and B take the calendar's two ends; C needs more than half of it
      // from both, so no day fits, and fewer days fit only on one of its own.
      {"a set spanning the calendar",
       {{{first, last}, 0}, {{first, last}, 1}, {{first, last}, 3000000}},
       {"A", "B", "C"},
       Diagnosis::Verdict::Blocked,
       {"A, B és C együtt nem helyezhetők el, bár bármelyiküket elhagyva a többi elhelyezhető. "
        "C számára az 1. és a 9999. év között egyetlen nap sem oldaná fel, legfeljebb 0 nap "
        "felkészülési idő viszont igen."}},
      {"a set spanning the calendar with a day of its own in the middle",
       {{{first, last}, 0}, {{first, last}, 1}, {{first, last, EncodeDate(5000, 1, 1)}, 3000000}},
       {"A", "B", "C"},
       Diagnosis::Verdict::Blocked,
       {"A, B és C együtt nem helyezhetők el, bár bármelyiküket elhagyva a többi elhelyezhető. "
        "C számára az 1. és a 9999. év között egyetlen nap sem oldaná fel, legfeljebb 1825847 "
        "nap felkészülési idő viszont igen."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Plan plan = PlanOf(c.subjects);
    const Diagnosis d = Diagnose(plan, static_cast<int>(c.subjects.size()));
    EXPECT_EQ(d.verdict, c.verdict);
    EXPECT_EQ(DescribeDiagnosis(d, c.names, Hungarian()), c.lines);
    CheckAgainstSearch(c.subjects, d);
    // Where no day is offered, not even the calendar's ends would do.
    for (const BlockingSet& set : d.pairs.empty() ? d.sets : d.pairs) {
      if (!set.days.empty()) continue;
      for (DaySerial day : {first, last, Day2005(6, 20)}) {
        std::vector<Subject> more = Only(c.subjects, set.subjects);
        more.back().dates.push_back(day);
        EXPECT_FALSE(HasSchedule(more)) << "day " << day;
      }
    }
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
  EXPECT_EQ(
      DescribeDiagnosis(none, {"A", "B", "C", "D"}, Hungarian()),
      std::vector<std::string>{"Nem sikerült 0 másodperc alatt eldönteni, hogy a tantárgyak mind "
                               "elhelyezhetők-e."});
  EXPECT_EQ(Diagnose(plan, 4, {std::chrono::milliseconds(1500)}).verdict,
            Diagnosis::Verdict::Blocked);

  // Twenty subjects of 20 days drawn from 60, with 2 to 5 days each and no
  // schedule: the whole plan's check sees that in some 50 ms, but narrowing
  // it down to a smallest set that cannot be placed takes over a second, so
  // the time limit ends the diagnosis, and soon after it.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Diagnose(bench::W8(5).plan, 20, {std::chrono::milliseconds(200)}).verdict,
            Diagnosis::Verdict::Undecided);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));

  // A set that cannot be placed but was not narrowed down in time.
  Diagnosis narrowing;
  narrowing.verdict = Diagnosis::Verdict::Undecided;
  narrowing.sets.emplace_back().subjects = {1, 2, 3, 4};
  EXPECT_EQ(DescribeDiagnosis(narrowing, {"A", "B", "C", "D"}, Hungarian()),
            std::vector<std::string>{"A, B, C és D együtt nem helyezhetők el. Nem sikerült 0 "
                                     "másodperc alatt kideríteni, hogy közülük melyek zárják ki "
                                     "egymást."});

  // A set found in time whose unblocking was not worked out says so.
  Diagnosis late;
  late.verdict = Diagnosis::Verdict::Blocked;
  late.timeLimit = std::chrono::milliseconds(2500);
  late.sets.emplace_back().subjects = {1, 2, 4};
  EXPECT_EQ(DescribeDiagnosis(late, {"A", "B", "C", "D"}, Hungarian()),
            std::vector<std::string>{"A, B és D együtt nem helyezhetők el, bár bármelyiküket "
                                     "elhagyva a többi elhelyezhető. Hogy mi oldaná fel, azt nem "
                                     "sikerült 2,5 másodperc alatt kideríteni."});

  // The pairs keep the time limit too: past it, what was looked at is told.
  std::vector<Subject> spread(200);
  for (int k = 0; k < 200; ++k) spread[k] = {{Day2005(1, 1) + k, Day2005(12, 1) + k}, 7};
  const Diagnosis unchecked = Diagnose(PlanOf(spread), 200, {std::chrono::milliseconds(0)});
  EXPECT_EQ(unchecked.verdict, Diagnosis::Verdict::Undecided);
  EXPECT_FALSE(unchecked.pairsChecked);
  EXPECT_EQ(
      DescribeDiagnosis(unchecked, Names(200), Hungarian()),
      std::vector<std::string>{"Nem sikerült 0 másodperc alatt minden tantárgypárt megvizsgálni."});
}

// The checks' tables come out of the one memory budget and go back to it; a
// budget with nothing left gives the same answer from searches without them.
TEST(Diagnosis, TheSearchTablesComeOutOfTheMemoryBudget) {
  const bench::Workload w = bench::W6(12);
  const int n = static_cast<int>(w.names.size());
  const std::vector<std::string> alone =
      DescribeDiagnosis(Diagnose(w.plan, n), w.names, Hungarian());
  for (std::size_t ceiling : {std::size_t{0}, std::size_t{1} << 30}) {
    MemoryBudget memory(ceiling);
    DiagnosisOptions options;
    options.memory = &memory;
    EXPECT_EQ(DescribeDiagnosis(Diagnose(w.plan, n, options), w.names, Hungarian()), alone)
        << "ceiling " << ceiling;
    EXPECT_EQ(memory.used(), std::size_t{0}) << "ceiling " << ceiling;
  }
}

TEST(Diagnosis, TheCallersStopEndsItAsTheTimeLimitDoes) {
  const std::atomic<bool> stop{true};
  DiagnosisOptions options;
  options.stop = &stop;
  const Diagnosis whole = Diagnose(bench::W8(5).plan, 20, options);
  EXPECT_EQ(whole.verdict, Diagnosis::Verdict::Undecided);
  EXPECT_TRUE(whole.stopped);
  EXPECT_EQ(DescribeDiagnosis(whole, Names(20), Hungarian()),
            std::vector<std::string>{
                "Nem sikerült a leállításig eldönteni, hogy a tantárgyak mind elhelyezhetők-e."});

  const Diagnosis pair = Diagnose(PlanOf({{{Day2005(6, 1)}, 0}, {{Day2005(6, 1)}, 2}}), 2, options);
  EXPECT_EQ(pair.verdict, Diagnosis::Verdict::Blocked);
  EXPECT_EQ(DescribeDiagnosis(pair, {"A", "B"}, Hungarian()),
            std::vector<std::string>{
                "A és B: minden napjuk ugyanarra a napra esik, B felkészülési ideje viszont 2 "
                "nap. Hogy mi oldaná fel, azt nem sikerült a leállításig kideríteni."});

  const std::atomic<bool> never{false};
  options.stop = &never;
  EXPECT_FALSE(Diagnose(PlanOf({{{Day2005(6, 1)}, 0}}), 1, options).stopped);
}

// What the user reads stays short however many subjects block: the first
// pairs, each with its unblocking, then how many more there are.
TEST(Diagnosis, LargePlansKeepTheirAnswerShort) {
  struct {
    const char* name;
    int subjects;
    int days;
    int prepDays;
  } cases[] = {
      {"many subjects all on one day", 2000, 1, 2},
      {"twenty subjects with many days, each pair too close", 20, 2000, 20000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Subject> subjects(c.subjects);
    for (Subject& s : subjects) {
      for (int d = 0; d < c.days; ++d) s.dates.push_back(Day2005(1, 1) + d);
      s.prepDays = c.prepDays;
    }
    const Plan plan = PlanOf(subjects);
    const std::vector<std::string> names = Names(c.subjects);
    auto length = [](const std::vector<std::string>& lines) {
      std::size_t sum = 0;
      for (const std::string& line : lines) sum += line.size();
      return sum;
    };

    // A short limit is kept, whatever was found by then.
    const auto start = std::chrono::steady_clock::now();
    const Diagnosis brief = Diagnose(plan, c.subjects, {std::chrono::milliseconds(100)});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(brief.verdict, Diagnosis::Verdict::Blocked);
    EXPECT_LE(brief.pairs.size(), kReportedAtMost);
    EXPECT_LT(length(DescribeDiagnosis(brief, names, Hungarian())), std::size_t{8000});

    // With time enough, all of it: the count is exact and every pair kept
    // has its unblocking.
    const std::int64_t allPairs = std::int64_t{c.subjects} * (c.subjects - 1) / 2;
    const Diagnosis d = Diagnose(plan, c.subjects, {std::chrono::seconds(60)});
    EXPECT_EQ(d.verdict, Diagnosis::Verdict::Blocked);
    ASSERT_TRUE(d.pairsChecked);
    EXPECT_EQ(d.pairs.size(), kReportedAtMost);
    EXPECT_EQ(static_cast<std::int64_t>(d.pairs.size()) + d.morePairs, allPairs);
    for (const BlockingSet& pair : d.pairs) EXPECT_TRUE(pair.unblockingWorkedOut);
    const std::vector<std::string> lines = DescribeDiagnosis(d, names, Hungarian());
    ASSERT_EQ(lines.size(), kReportedAtMost + 1);
    EXPECT_EQ(lines.back(), "… és még " + std::to_string(allPairs - 20) + " további pár.");
    EXPECT_LT(length(lines), std::size_t{8000});
  }

  std::vector<Subject> empty(25);
  const Diagnosis d = Diagnose(PlanOf(empty), 25);
  EXPECT_EQ(d.withoutDays.size(), kReportedAtMost);
  const std::vector<std::string> lines = DescribeDiagnosis(d, Names(25), Hungarian());
  ASSERT_EQ(lines.size(), kReportedAtMost + 1);
  EXPECT_EQ(lines.front(),
            "S1: nincs egyetlen kijelölt napja sem. Bármelyik nap kijelölése "
            "feloldaná.");
  EXPECT_EQ(lines.back(), "… és még 5 további tantárgy, amelynek nincs kijelölt napja.");
}

// Small random plans, many without a schedule: whatever the diagnosis says is
// what the search finds. The seed is in the trace.
TEST(Diagnosis, AgreesWithTheSearchOnRandomPlans) {
  for (const PrepDaysRule rule : {PrepDaysRule::ListOrder, PrepDaysRule::BeforeEachExam}) {
    SCOPED_TRACE(rule == PrepDaysRule::ListOrder ? "list order" : "before each exam");
    DiagnosisOptions options;
    options.rule = rule;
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
      const Diagnosis d = Diagnose(plan, static_cast<int>(subjects.size()), options);
      ASSERT_NE(d.verdict, Diagnosis::Verdict::Undecided);
      blocked += d.verdict == Diagnosis::Verdict::Blocked;
      sets += !d.sets.empty();
      EXPECT_EQ(DescribeDiagnosis(d, Names(static_cast<int>(subjects.size())), Hungarian()).empty(),
                d.verdict == Diagnosis::Verdict::Placeable);
      CheckAgainstSearch(subjects, d, rule);
      // Told as the pair is: the second one's days are more than the widest gap.
      for (const BlockingSet& pair : d.pairs) EXPECT_GT(pair.needs, pair.widestGap);
    }
    // The draw must reach every kind of answer for the check to mean much.
    EXPECT_GT(blocked, 30);
    EXPECT_GT(sets, 5);
  }
}

}  // namespace
}  // namespace dorvena
