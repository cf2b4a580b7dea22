/*
 * Checks what Diagnose says of a plan in two ways: against Hungarian sentences worked out by hand
 * for chosen plans, and against the search itself, which acts as referee on whether a schedule
 * exists. The helpers at the top turn a list of Subjects into search runs, apply an offer or add a
 * day to a copy, and list the schedules by running the search to its end. CheckAgainstSearch
 * brings them together, and both the table cases and the random plans go through it. In the
 * list-order cases two subjects fit when their dates lie at least the later-listed one's
 * preparation days apart, so 0 days allows a shared date. The remaining tests hold the diagnosis
 * to its time limit, its stop flag, its memory budget and a bound on the length of its text.
 */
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

// The expected sentences are compared letter for letter, so the date format is fixed here instead
// of being left to the defaults: 5 March 2003 must come out as "2003. 03. 05.", with the closing
// full stop that the sentences around it count on.
FormatSettings Hungarian() {
  FormatSettings settings = DefaultFormatSettings();
  settings.shortDateFormat = "yyyy. MM. dd.";
  settings.dateSeparator = ".";
  return settings;
}

DaySerial Day2005(int month, int day) { return EncodeDate(2005, month, day); }

// Numbering starts at 1 because subjects are numbered from 1: names[0] is "S1", the name expected
// in the sentence about subject 1.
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
  // The rule has to be the one the diagnosis was run with. Under another rule the referee would be
  // deciding a different problem, and a disagreement would say nothing about the diagnosis.
  options.rule = rule;
  RunSearch(plan, static_cast<int>(subjects.size()), state, recorder, options);
  // Only the first report matters. If it is the end mark, the search finished without a schedule;
  // a recorder with no report at all counts as no schedule too.
  return !recorder.reports.empty() && !recorder.reports.front().end;
}

// Slots are 1-based subject numbers. The subjects are copied in the order of the slots, and that
// order has meaning under ListOrder: it decides which of two subjects is the later one, whose
// preparation days count.
std::vector<Subject> Only(const std::vector<Subject>& all, const std::vector<int>& slots) {
  std::vector<Subject> some;
  for (int k : slots) some.push_back(all[k - 1]);
  return some;
}

// First and last day of the calendar the diagnosis may offer days from. A stretch of days that
// touches one of them is what the advice words as "any earlier day" or "any later day".
const DaySerial kFirstDay = EncodeDate(1, 1, 1);
const DaySerial kLastDay = EncodeDate(9999, 12, 31);

bool InCalendar(DaySerial d) { return d >= kFirstDay && d <= kLastDay; }

// Works on a copy, so the caller's plan stays as the yardstick. The offer goes through ApplyOffer
// on a real Plan, and both dates and preparation days are read back, because an offer may add a
// day, lower a count or remove dates. The number and order of subjects stay the same, which lets
// the result be searched or compared subject by subject.
std::vector<Subject> Applied(std::vector<Subject> plan, const Offer& offer) {
  Plan tables = PlanOf(plan);
  ApplyOffer(tables, offer);
  for (std::size_t i = 0; i < plan.size(); ++i) {
    plan[i].dates = tables.candidateDates(static_cast<int>(i) + 1);
    plan[i].prepDays = tables.prepDays(static_cast<int>(i) + 1);
  }
  return plan;
}

// The new day goes to the end of the list, so the dates already there keep their positions. It may
// equal a listed date, or lie before the others; the list need not be sorted.
std::vector<Subject> WithDay(std::vector<Subject> plan, int k, DaySerial day) {
  plan[k - 1].dates.push_back(day);
  return plan;
}

// Could one change of the kinds offered give the plan a schedule? Every
// preparation-days count below a subject's own and every day within reach
// of the others' are tried, so only for plans of short distances.
constexpr int kTriedPrepDaysAtMost = 60;
bool AnySingleChangeHelps(const std::vector<Subject>& plan, PrepDaysRule rule) {
  // The bounds start crossed, so the first date met sets both of them. If they are still crossed
  // after the loop, no subject has a date, and the line below the loop picks an arbitrary day to
  // search around.
  DaySerial low = kLastDay, high = kFirstDay;
  int reach = 1;
  for (const Subject& s : plan) {
    for (DaySerial d : s.dates) low = std::min(low, d), high = std::max(high, d);
    // One day more than the longest preparation time. With dates from 1 to 10 June and at most 4
    // preparation days, reach is 5 and the days tried run from 27 May to 15 June. A day still
    // farther out is also clear of every listed date, so it could not help where these do not.
    reach = std::max(reach, s.prepDays + 1);
  }
  if (low > high) low = high = EncodeDate(2003, 1, 1);
  for (std::size_t k = 1; k <= plan.size(); ++k) {
    // Counts from 0 up to one below the subject's own, so a subject with 0 or negative preparation
    // days has nothing to lower and goes straight on to the added days.
    for (int p = 0; p < plan[k - 1].prepDays; ++p) {
      std::vector<Subject> fewer = plan;
      fewer[k - 1].prepDays = p;
      if (HasSchedule(fewer, rule)) return true;
    }
    // Cut off at the calendar's ends, since a day outside it could never be offered. Each pass
    // runs a whole search, so the cost grows with the span of the dates plus twice the reach,
    // times the number of subjects.
    for (DaySerial d = std::max(kFirstDay, low - reach); d <= std::min(kLastDay, high + reach);
         ++d) {
      if (HasSchedule(WithDay(plan, static_cast<int>(k), d), rule)) return true;
    }
  }
  return false;
}

// Every schedule's dates, subject by subject.
std::vector<std::vector<std::vector<DaySerial>>> AllSchedules(
    const std::vector<Subject>& plan, PrepDaysRule rule = PrepDaysRule::ListOrder) {
  testing::Recorder recorder;
  SearchState state;
  SearchOptions options;
  options.rule = rule;
  RunSearch(PlanOf(plan), static_cast<int>(plan.size()), state, recorder, options);
  std::vector<std::vector<std::vector<DaySerial>>> schedules;
  for (const testing::Report& r : recorder.reports) {
    // The end mark arrives through the same recorder as the schedules but carries no schedule of
    // its own, so it must not be read as one.
    if (r.end) continue;
    std::vector<std::vector<DaySerial>> days;
    // choice holds 1-based positions in the subject's date list. The dates are stored instead of
    // the positions because removing an unused date shifts the positions after it; two plans with
    // the same schedules then still compare equal.
    for (std::size_t k = 0; k < plan.size(); ++k) days.push_back({plan[k].dates[r.choice[k] - 1]});
    schedules.push_back(days);
  }
  return schedules;
}

// The days no schedule takes and those every one does, by enumerating them.
void CheckDateUse(const std::vector<Subject>& plan, const DateUse& use,
                  PrepDaysRule rule = PrepDaysRule::ListOrder) {
  // A failed ASSERT leaves only this helper, and the calling test goes on. It guards the
  // comparisons below, which mean something only if the date use was worked out.
  ASSERT_TRUE(use.checked);
  std::vector<SubjectDays> unused, inEvery;
  const auto schedules = AllSchedules(plan, rule);
  for (std::size_t k = 0; k < plan.size(); ++k) {
    // Both lists keep each day once. distinct follows the first place of each day in the subject's
    // list, and the unused days are drawn from it in that order, which is the order the diagnosis
    // has to report them in.
    std::vector<DaySerial> distinct, taken;
    for (DaySerial d : plan[k].dates) {
      if (std::find(distinct.begin(), distinct.end(), d) == distinct.end()) distinct.push_back(d);
    }
    for (const auto& schedule : schedules) {
      const DaySerial d = schedule[k].front();
      if (std::find(taken.begin(), taken.end(), d) == taken.end()) taken.push_back(d);
    }
    SubjectDays none{static_cast<int>(k) + 1, {}};
    for (DaySerial d : distinct) {
      if (std::find(taken.begin(), taken.end(), d) == taken.end()) none.days.push_back(d);
    }
    if (!none.days.empty()) unused.push_back(none);
    // A subject with one distinct date is left out, even if that date is listed twice: the date is
    // bound to be in every schedule and tells the user nothing. With 5 and 20 March listed and
    // only the 20th ever taken, the 20th is reported here and the 5th among the unused.
    if (distinct.size() > 1 && taken.size() == 1) inEvery.push_back({none.subject, taken});
  }
  // Order counts, both of the subjects and of the days within each, so a correct set of days told
  // in another order fails.
  const auto same = [](const std::vector<SubjectDays>& a, const std::vector<SubjectDays>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
      return x.subject == y.subject && x.days == y.days;
    });
  };
  EXPECT_TRUE(same(use.unused, unused));
  EXPECT_TRUE(same(use.inEvery, inEvery));
}

// What the diagnosis says of a plan, checked against the search.
void CheckAgainstSearch(const std::vector<Subject>& plan, const Diagnosis& d,
                        PrepDaysRule rule = PrepDaysRule::ListOrder) {
  const bool placeable = HasSchedule(plan, rule);
  // This separates Placeable from the other two verdicts and no more. Blocked and Undecided are
  // told apart by the callers, which test the verdict themselves.
  EXPECT_EQ(d.verdict == Diagnosis::Verdict::Placeable, placeable);
  if (placeable) CheckDateUse(plan, d.dates, rule);
  for (int k : d.withoutDays) EXPECT_TRUE(plan[k - 1].dates.empty()) << "subject " << k;
  // Pairs and larger sets make the same claim, that their members cannot be placed together but
  // could with any one left out, so one loop tests both kinds.
  std::vector<BlockingSet> sets = d.pairs;
  sets.insert(sets.end(), d.sets.begin(), d.sets.end());
  for (const BlockingSet& set : sets) {
    const std::vector<Subject> members = Only(plan, set.subjects);
    EXPECT_FALSE(HasSchedule(members, rule));
    // Leaving out one member at a time is enough to prove the set smallest: taking further
    // subjects away from a group that has a schedule cannot take the schedule away. It also means
    // that a subject without dates has no place in a set of two or more, since the rest would
    // still be blocked by it.
    for (std::size_t drop = 0; drop < members.size(); ++drop) {
      std::vector<Subject> rest = members;
      rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(drop));
      EXPECT_TRUE(HasSchedule(rest, rule)) << "without member " << drop + 1;
    }
  }
  // Advice on changes belongs to a blocked plan. A placeable plan may carry offers as well, but
  // those remove unused dates and are tested on their own further down.
  if (d.verdict != Diagnosis::Verdict::Blocked) return;
  const Advice& advice = d.advice;
  EXPECT_EQ(OffersOf(d).size(), advice.offers.size());
  for (const Offer& offer : advice.offers) {
    ASSERT_FALSE(offer.changes.empty());
    EXPECT_TRUE(HasSchedule(Applied(plan, offer), rule));
    // With together set, the changes of an offer work only as a whole. Dropping each in turn and
    // finding no schedule shows that the offer asks for nothing superfluous; the checks on single
    // changes after this block would not apply to its parts.
    if (advice.together) {
      // None of them can be left out.
      for (std::size_t drop = 0; drop < offer.changes.size(); ++drop) {
        Offer less = offer;
        less.changes.erase(less.changes.begin() + static_cast<std::ptrdiff_t>(drop));
        EXPECT_FALSE(HasSchedule(Applied(plan, less), rule)) << "without change " << drop + 1;
      }
      continue;
    }
    ASSERT_EQ(offer.changes.size(), std::size_t{1});
    const PlanChange& change = offer.changes.front();
    if (change.kind == PlanChange::Kind::LowerPrepDays) {
      EXPECT_LT(change.prepDays, plan[change.subject - 1].prepDays);
      EXPECT_EQ(change.oldPrepDays, plan[change.subject - 1].prepDays);
      // The offered count must be the highest that works. For 3 days instead of 7, a count of 4
      // has to fail. If the offer is just one below the subject's own count, this rebuilds the
      // original plan, which is already known to have no schedule.
      std::vector<Subject> more = plan;
      more[change.subject - 1].prepDays = change.prepDays + 1;
      EXPECT_FALSE(HasSchedule(more, rule)) << "one day more";
      continue;
    }
    // Every day of the stretch would do as well, and the days just outside
    // it would not.
    ASSERT_EQ(change.kind, PlanChange::Kind::AddDay);
    const DayStretch& s = change.stretch;
    EXPECT_TRUE(InCalendar(s.first) && InCalendar(s.last) && s.first <= s.last);
    // The offered day is one example from the stretch, usually the end nearest the other subjects'
    // dates: "18 March or any earlier day" offers 18 March from a stretch that begins on the
    // calendar's first day.
    EXPECT_TRUE(change.day >= s.first && change.day <= s.last);
    // The open flags must agree with the calendar's ends in both directions. A stretch that starts
    // on the second day, because the first is no use, is not open and has to be told with both its
    // bounds.
    EXPECT_EQ(s.openStart, s.first == kFirstDay);
    EXPECT_EQ(s.openEnd, s.last == kLastDay);
    // A stretch can cover millions of days, so its two ends and its middle stand for the rest. On
    // a stretch of a single day the three are the same day.
    for (DaySerial day : {s.first, s.last, s.first + (s.last - s.first) / 2}) {
      EXPECT_TRUE(HasSchedule(WithDay(plan, change.subject, day), rule)) << "day " << day;
    }
    // Shows that the stretch was not cut short. For a subject that needs 7 days before 25 March,
    // 18 March is the last day offered and 19 March, only 6 days away, has to fail. Where the
    // stretch ends at the calendar's edge there is no neighbour to try.
    for (DaySerial day : {s.first - 1, s.last + 1}) {
      if (!InCalendar(day)) continue;
      EXPECT_FALSE(HasSchedule(WithDay(plan, change.subject, day), rule)) << "day " << day;
    }
  }
  // Decides whether trying every single change is affordable. Two thousand million preparation
  // days would mean as many searches for one subject, and dates at opposite ends of the calendar
  // would mean one for each of its days.
  const bool shortDistances = std::all_of(plan.begin(), plan.end(), [](const Subject& s) {
    return s.prepDays <= kTriedPrepDaysAtMost &&
           (s.dates.empty() ||
            (s.dates.front() > kFirstDay + 100 && s.dates.front() < kLastDay - 100));
  });
  // Advice to change several things together also claims that no single change is enough. The
  // diagnosis must say it checked that, and trying the changes one by one must find none either.
  if (advice.together && shortDistances) {
    EXPECT_TRUE(advice.singleChangesChecked);
    EXPECT_FALSE(AnySingleChangeHelps(plan, rule));
  }
}

// One plan with its expected verdict and its full text, line by line. names may be shorter than
// subjects or hold empty and repeated entries; the text then falls back on the subject's number,
// as in "4. tantárgy".
struct Case {
  const char* name;
  std::vector<Subject> subjects;
  std::vector<std::string> names;
  Diagnosis::Verdict verdict;
  std::vector<std::string> lines;
};

void CheckCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Plan plan = PlanOf(c.subjects);
    // No options are given, so the table cases run with the default time limit and rule.
    // CheckAgainstSearch is called below without a rule as well, and its default is ListOrder.
    const Diagnosis d = Diagnose(plan, static_cast<int>(c.subjects.size()));
    EXPECT_EQ(d.verdict, c.verdict);
    EXPECT_EQ(DescribeDiagnosis(d, c.names, Hungarian()).Lines(), c.lines);
    CheckAgainstSearch(c.subjects, d);
  }
}

DaySerial Day2027(int month, int day) { return EncodeDate(2027, month, day); }

TEST(Diagnosis, TablesOfPlans) {
  // Some expected values, worked out. With Matek and Kémia lacking dates and Fizika on 3 March,
  // Matek can share the 3rd because Fizika needs 0 days, and Kémia, needing 1, gets the 2nd. For
  // 22 or 24 March against 21 or 25 March the widest gap is 3 days, hence "at most 3 instead of
  // 7". In the case of 25 days against four, the pairs allow 17, 10, 11 and 18 days, yet one date
  // must suit all four subjects: 22 January is 3 days from the 19th, so 3 is the offer.
  CheckCases({
      {"a plan with a schedule",
       {{{March(1), March(10)}, 7}, {{March(5), March(20)}, 7}},
       {"Math", "Physics"},
       Diagnosis::Verdict::Placeable,
       {"A feladatnak van megoldása.",
        "1. Ezek a dátumok egyik megoldásban sem szerepelnek: „Physics”: 2003. 03. 05.",
        "Ezeket a dátumokat minden megoldás tartalmazza: „Physics”: 2003. 03. 20."}},
      {"subjects without days",
       {{{}, 3}, {{March(3)}, 0}, {{}, 1}},
       {"Matek", "Fizika", "Kémia"},
       Diagnosis::Verdict::Blocked,
       {"Egyetlen változtatás nem elég; együtt ezek adnak megoldást:",
        "1. „Matek”: új nap kijelölése: 2003. 03. 03.; „Kémia”: új nap kijelölése: 2003. 03. "
        "02.",
        "Miért nincs megoldás:", "„Matek”: nincs egyetlen kijelölt napja sem.",
        "„Kémia”: nincs egyetlen kijelölt napja sem."}},
      {"one subject without days",
       {{{March(3)}, 0}, {{}, 4}},
       {"Matek", "Fizika"},
       Diagnosis::Verdict::Blocked,
       {"Ezek közül bármelyik változtatás egymagában megoldást ad:",
        "1. „Fizika”: új nap kijelölése: 2003. 02. 27. vagy bármelyik korábbi nap.",
        "2. „Fizika”: új nap kijelölése: 2003. 03. 07. vagy bármelyik későbbi nap.",
        "Miért nincs megoldás:", "„Fizika”: nincs egyetlen kijelölt napja sem."}},
      {"a blocking pair: only the later subject's days count",
       {{{Day2005(3, 24), Day2005(3, 22)}, 30}, {{Day2005(3, 21), Day2005(3, 25)}, 7}},
       {"Matek", "Fizika"},
       Diagnosis::Verdict::Blocked,
       {"Ezek közül bármelyik változtatás egymagában megoldást ad:",
        "1. „Matek”: új nap kijelölése: 2005. 03. 18. vagy bármelyik korábbi nap.",
        "2. „Matek”: új nap kijelölése: 2005. 03. 28. vagy bármelyik későbbi nap.",
        "3. „Fizika”: legfeljebb 3 nap felkészülési idő 7 helyett.",
        "4. „Fizika”: új nap kijelölése: 2005. 03. 17. vagy bármelyik korábbi nap.",
        "5. „Fizika”: új nap kijelölése: 2005. 03. 29. vagy bármelyik későbbi nap.",
        "Miért nincs megoldás:",
        "„Matek” és „Fizika”: a napjaik legfeljebb 3 nap távolságra vannak egymástól, „Fizika” "
        "felkészülési ideje viszont 7 nap."}},
      {"two pairs apart: one change each",
       {{{Day2005(6, 1)}, 0}, {{Day2005(6, 1)}, 2}, {{Day2005(6, 9)}, 0}, {{Day2005(6, 9)}, 2}},
       {"A", "B", "C", "D"},
       Diagnosis::Verdict::Blocked,
       {"Egyetlen változtatás nem elég; együtt ezek adnak megoldást:",
        "1. „B”: új nap kijelölése: 2005. 05. 30.; „D”: új nap kijelölése: 2005. 06. 07.",
        "Miért nincs megoldás:",
        "„A” és „B”: minden napjuk ugyanarra a napra esik, „B” felkészülési ideje viszont 2 "
        "nap.",
        "„C” és „D”: minden napjuk ugyanarra a napra esik, „D” felkészülési ideje viszont 2 "
        "nap."}},
      // Two days for three subjects a day apart: any two fit, all three never.
      {"a blocking group of three where every pair can be placed",
       {{{Day2005(6, 1), Day2005(6, 2)}, 5},
        {{Day2005(6, 1), Day2005(6, 2)}, 1},
        {{Day2005(6, 1), Day2005(6, 2)}, 1}},
       {"Matek", "Fizika", "Kémia"},
       Diagnosis::Verdict::Blocked,
       {"Ezek közül bármelyik változtatás egymagában megoldást ad:",
        "1. „Matek”: új nap kijelölése: 2005. 05. 31. vagy bármelyik korábbi nap.",
        "2. „Matek”: új nap kijelölése: 2005. 06. 03. vagy bármelyik későbbi nap.",
        "3. „Fizika”: legfeljebb 0 nap felkészülési idő 1 helyett.",
        "4. „Fizika”: új nap kijelölése: 2005. 05. 31. vagy bármelyik korábbi nap.",
        "5. „Fizika”: új nap kijelölése: 2005. 06. 03. vagy bármelyik későbbi nap.",
        "6. „Kémia”: legfeljebb 0 nap felkészülési idő 1 helyett.",
        "7. „Kémia”: új nap kijelölése: 2005. 05. 31. vagy bármelyik korábbi nap.",
        "8. „Kémia”: új nap kijelölése: 2005. 06. 03. vagy bármelyik későbbi nap.",
        "Miért nincs megoldás:",
        "„Matek”, „Fizika” és „Kémia” együtt nem helyezhetők el, bár bármelyiküket elhagyva a "
        "többi elhelyezhető."}},
      // The group's own way out, any day before 1 June for Kémia, runs into
      // Rajz on 30 May.
      {"a group of three beside a subject its way out meets",
       {{{Day2005(6, 1), Day2005(6, 2)}, 5},
        {{Day2005(6, 1), Day2005(6, 2)}, 1},
        {{Day2005(5, 30)}, 0},
        {{Day2005(6, 1), Day2005(6, 2)}, 1}},
       {"Matek", "Fizika", "Rajz", "Kémia"},
       Diagnosis::Verdict::Blocked,
       {"Ezek közül bármelyik változtatás egymagában megoldást ad:",
        "1. „Matek”: új nap kijelölése: 2005. 05. 31. vagy bármelyik korábbi nap.",
        "2. „Matek”: új nap kijelölése: 2005. 06. 03. vagy bármelyik későbbi nap.",
        "3. „Fizika”: legfeljebb 0 nap felkészülési idő 1 helyett.",
        "4. „Fizika”: új nap kijelölése: 2005. 05. 31. vagy bármelyik korábbi nap.",
        "5. „Fizika”: új nap kijelölése: 2005. 06. 03. vagy bármelyik későbbi nap.",
        "6. „Kémia”: legfeljebb 0 nap felkészülési idő 1 helyett.",
        "7. „Kémia”: új nap kijelölése: 2005. 05. 31.",
        "8. „Kémia”: új nap kijelölése: 2005. 06. 03. vagy bármelyik későbbi nap.",
        "Miért nincs megoldás:",
        "„Matek”, „Fizika” és „Kémia” együtt nem helyezhetők el, bár bármelyiküket elhagyva a "
        "többi elhelyezhető."}},
      // Four pairs, each with the last subject: a day for one pair, or the
      // days that one pair allows, still leaves the others blocked.
      {"one subject of 25 days against four",
       {{{Day2027(1, 5)}, 3},
        {{Day2027(1, 12)}, 3},
        {{Day2027(1, 19)}, 3},
        {{Day2027(1, 26)}, 3},
        {{Day2027(1, 8), Day2027(1, 22)}, 25}},
       {"Matematika", "Fizika", "Kémia", "Biológia", "Szoftverfejlesztés és tesztelés"},
       Diagnosis::Verdict::Blocked,
       {"Ezek közül bármelyik változtatás egymagában megoldást ad:",
        "1. „Szoftverfejlesztés és tesztelés”: legfeljebb 3 nap felkészülési idő 25 helyett.",
        "2. „Szoftverfejlesztés és tesztelés”: új nap kijelölése: 2026. 12. 11. vagy bármelyik "
        "korábbi nap.",
        "3. „Szoftverfejlesztés és tesztelés”: új nap kijelölése: 2027. 02. 20. vagy bármelyik "
        "későbbi nap.",
        "Miért nincs megoldás:",
        "„Matematika” és „Szoftverfejlesztés és tesztelés”: a napjaik legfeljebb 17 nap "
        "távolságra vannak egymástól, „Szoftverfejlesztés és tesztelés” felkészülési ideje "
        "viszont 25 nap.",
        "„Fizika” és „Szoftverfejlesztés és tesztelés”: a napjaik legfeljebb 10 nap távolságra "
        "vannak egymástól, „Szoftverfejlesztés és tesztelés” felkészülési ideje viszont 25 nap.",
        "„Kémia” és „Szoftverfejlesztés és tesztelés”: a napjaik legfeljebb 11 nap távolságra "
        "vannak egymástól, „Szoftverfejlesztés és tesztelés” felkészülési ideje viszont 25 nap.",
        "„Biológia” és „Szoftverfejlesztés és tesztelés”: a napjaik legfeljebb 18 nap "
        "távolságra vannak egymástól, „Szoftverfejlesztés és tesztelés” felkészülési ideje "
        "viszont 25 nap."}},
      {"empty and repeated names",
       {{{Day2005(6, 1)}, 0}, {{Day2005(6, 1)}, 1}, {{Day2005(6, 9)}, 1}, {{Day2005(6, 9)}, 1}},
       {"", "X", "X"},
       Diagnosis::Verdict::Blocked,
       {"Egyetlen változtatás nem elég; együtt ezek adnak megoldást:",
        "1. „X” (2. tantárgy): új nap kijelölése: 2005. 05. 31.; 4. tantárgy: új nap "
        "kijelölése: 2005. 06. 08.",
        "Miért nincs megoldás:",
        "1. tantárgy és „X” (2. tantárgy): minden napjuk ugyanarra a napra esik, „X” (2. "
        "tantárgy) felkészülési ideje viszont 1 nap.",
        "„X” (3. tantárgy) és 4. tantárgy: minden napjuk ugyanarra a napra esik, 4. tantárgy "
        "felkészülési ideje viszont 1 nap."}},
  });
}

// Near the calendar's first and last day, and with preparation days longer
// than it, only days that exist are offered, each confirmed by the search;
// where no day exists the diagnosis says so.
TEST(Diagnosis, AdviceStaysInsideTheCalendar) {
  // The expected limits follow from the ends. Two subjects on the first day, the second needing 2
  // days, leave only 3 January or later, as nothing lies before. A need of 2000000000 days exceeds
  // the whole calendar, so no day can be offered, only a lower count: 20, the gap from 10 to 30
  // June. In the last case C needs 3000000 days and can sit on the last day only if the others
  // stay at or before 11 April 1786; A's stretch starts on 2 January because B, on the first day,
  // needs 1 day between them.
  const DaySerial first = kFirstDay, last = kLastDay;
  CheckCases({
      {"a pair on the first day",
       {{{first}, 0}, {{first}, 2}},
       {"A", "B"},
       Diagnosis::Verdict::Blocked,
       {"Ezek közül bármelyik változtatás egymagában megoldást ad:",
        "1. „A”: új nap kijelölése: 0001. 01. 03. vagy bármelyik későbbi nap.",
        "2. „B”: legfeljebb 0 nap felkészülési idő 2 helyett.",
        "3. „B”: új nap kijelölése: 0001. 01. 03. vagy bármelyik későbbi nap.",
        "Miért nincs megoldás:",
        "„A” és „B”: minden napjuk ugyanarra a napra esik, „B” felkészülési ideje viszont 2 "
        "nap."}},
      {"a pair on the last day",
       {{{last}, 0}, {{last}, 2}},
       {"A", "B"},
       Diagnosis::Verdict::Blocked,
       {"Ezek közül bármelyik változtatás egymagában megoldást ad:",
        "1. „A”: új nap kijelölése: 9999. 12. 29. vagy bármelyik korábbi nap.",
        "2. „B”: legfeljebb 0 nap felkészülési idő 2 helyett.",
        "3. „B”: új nap kijelölése: 9999. 12. 29. vagy bármelyik korábbi nap.",
        "Miért nincs megoldás:",
        "„A” és „B”: minden napjuk ugyanarra a napra esik, „B” felkészülési ideje viszont 2 "
        "nap."}},
      {"a pair needing more days than the calendar has",
       {{{Day2005(6, 1), Day2005(6, 30)}, 0}, {{Day2005(6, 10)}, 2000000000}},
       {"A", "B"},
       Diagnosis::Verdict::Blocked,
       {"Ezek közül bármelyik változtatás egymagában megoldást ad:",
        "1. „B”: legfeljebb 20 nap felkészülési idő 2000000000 helyett.", "Miért nincs megoldás:",
        "„A” és „B”: a napjaik legfeljebb 20 nap távolságra vannak egymástól, „B” felkészülési "
        "ideje viszont 2000000000 nap."}},
      {"huge preparation days on both sides of one",
       {{{Day2005(6, 1)}, 2000000000},
        {{Day2005(6, 10)}, 2000000000},
        {{Day2005(6, 20)}, 2000000000}},
       {"A", "B", "C"},
       Diagnosis::Verdict::Blocked,
       {"Egyetlen változtatás nem elég; együtt ezek adnak megoldást:",
        "1. „B”: legfeljebb 9 nap felkészülési idő 2000000000 helyett; „C”: legfeljebb 10 nap "
        "felkészülési idő 2000000000 helyett.",
        "Miért nincs megoldás:",
        "„A” és „B”: a napjaik legfeljebb 9 nap távolságra vannak egymástól, „B” felkészülési "
        "ideje viszont 2000000000 nap.",
        "„A” és „C”: a napjaik legfeljebb 19 nap távolságra vannak egymástól, „C” felkészülési "
        "ideje viszont 2000000000 nap.",
        "„B” és „C”: a napjaik legfeljebb 10 nap távolságra vannak egymástól, „C” felkészülési "
        "ideje viszont 2000000000 nap."}},
      {"a set on the last two days",
       {{{last - 1, last}, 5}, {{last - 1, last}, 1}, {{last - 1, last}, 1}},
       {"A", "B", "C"},
       Diagnosis::Verdict::Blocked,
       {"Ezek közül bármelyik változtatás egymagában megoldást ad:",
        "1. „A”: új nap kijelölése: 9999. 12. 29. vagy bármelyik korábbi nap.",
        "2. „B”: legfeljebb 0 nap felkészülési idő 1 helyett.",
        "3. „B”: új nap kijelölése: 9999. 12. 29. vagy bármelyik korábbi nap.",
        "4. „C”: legfeljebb 0 nap felkészülési idő 1 helyett.",
        "5. „C”: új nap kijelölése: 9999. 12. 29. vagy bármelyik korábbi nap.",
        "Miért nincs megoldás:",
        "„A”, „B” és „C” együtt nem helyezhetők el, bár bármelyiküket elhagyva a többi "
        "elhelyezhető."}},
      // A and B take the calendar's two ends; C needs more than half of it
      // from both, so no day fits, and fewer days fit only on one of its own.
      {"a set spanning the calendar",
       {{{first, last}, 0}, {{first, last}, 1}, {{first, last}, 3000000}},
       {"A", "B", "C"},
       Diagnosis::Verdict::Blocked,
       {"Ezek közül bármelyik változtatás egymagában megoldást ad:",
        "1. „A”: új nap kijelölése: 1786. 04. 11. (vagy bármelyik nap 0001. 01. 02. és 1786. "
        "04. 11. között).",
        "2. „A”: új nap kijelölése: 8214. 09. 22. (vagy bármelyik nap 8214. 09. 22. és 9999. "
        "12. 30. között).",
        "3. „B”: legfeljebb 0 nap felkészülési idő 1 helyett.",
        "4. „B”: új nap kijelölése: 1786. 04. 11. (vagy bármelyik nap 0001. 01. 02. és 1786. "
        "04. 11. között).",
        "5. „B”: új nap kijelölése: 8214. 09. 22. (vagy bármelyik nap 8214. 09. 22. és 9999. "
        "12. 30. között).",
        "6. „C”: legfeljebb 0 nap felkészülési idő 3000000 helyett.", "Miért nincs megoldás:",
        "„A”, „B” és „C” együtt nem helyezhetők el, bár bármelyiküket elhagyva a többi "
        "elhelyezhető."}},
  });
}

TEST(Diagnosis, PastTheTimeLimitItSaysSo) {
  // A, B and D compete for 1 and 2 June, while C on 20 June is in nobody's way. The set that
  // blocks is therefore subjects 1, 2 and 4, and no two of them block alone, so the pair check
  // cannot settle the plan and the outcome depends on the time given.
  const std::vector<Subject> subjects = {{{Day2005(6, 1), Day2005(6, 2)}, 0},
                                         {{Day2005(6, 1), Day2005(6, 2)}, 1},
                                         {{Day2005(6, 20)}, 0},
                                         {{Day2005(6, 1), Day2005(6, 2)}, 1}};
  const Plan plan = PlanOf(subjects);
  // With no time at all the answer is Undecided and no set is named, since one that was not proved
  // must not be reported. The same plan with 1500 ms, below, comes out Blocked.
  const Diagnosis none = Diagnose(plan, 4, {std::chrono::milliseconds(0)});
  EXPECT_EQ(none.verdict, Diagnosis::Verdict::Undecided);
  EXPECT_TRUE(none.sets.empty());
  EXPECT_EQ(
      DescribeDiagnosis(none, {"A", "B", "C", "D"}, Hungarian()).Lines(),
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
  // The measured time includes building the plan. The limit is looked at while the work runs and
  // not at an exact instant, so the bound is well above the 200 ms allowed.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));

  // A set that cannot be placed but was not narrowed down in time.
  Diagnosis narrowing;
  narrowing.verdict = Diagnosis::Verdict::Undecided;
  // Built by hand to reach this wording without depending on the machine's speed. An Undecided
  // verdict with a set means that the set is known to be impossible but maybe not smallest, so the
  // sentence must not claim that the rest fits once one member is left out. The time limit is left
  // unset and is told as 0 seconds.
  narrowing.sets.emplace_back().subjects = {1, 2, 3, 4};
  EXPECT_EQ(
      DescribeDiagnosis(narrowing, {"A", "B", "C", "D"}, Hungarian()).Lines(),
      std::vector<std::string>{"„A”, „B”, „C” és „D” együtt nem helyezhetők el. Nem sikerült 0 "
                               "másodperc alatt kideríteni, hogy közülük melyek zárják ki "
                               "egymást."});

  // A set found in time whose advice was not worked out says so.
  Diagnosis late;
  late.verdict = Diagnosis::Verdict::Blocked;
  // 2500 ms has to be told as "2,5", with a decimal comma. The set itself is still explained in
  // full: only the advice is missing.
  late.timeLimit = std::chrono::milliseconds(2500);
  late.sets.emplace_back().subjects = {1, 2, 4};
  late.advice.timeRanOut = true;
  EXPECT_EQ(DescribeDiagnosis(late, {"A", "B", "C", "D"}, Hungarian()).Lines(),
            (std::vector<std::string>{
                "Nem sikerült 2,5 másodperc alatt megoldást adó változtatást találni.",
                "Miért nincs megoldás:",
                "„A”, „B” és „D” együtt nem helyezhetők el, bár bármelyiküket elhagyva a többi "
                "elhelyezhető."}));

  // The pairs keep the time limit too: past it, what was looked at is told.
  std::vector<Subject> spread(200);
  // No pair blocks here: one subject can take its date in January or later and the other its date
  // from December on, at least 334 - 199 = 135 days apart against the 7 needed. With a blocking
  // pair the verdict could be Blocked even without time; this way an unfinished pair check has to
  // end as Undecided.
  for (int k = 0; k < 200; ++k) spread[k] = {{Day2005(1, 1) + k, Day2005(12, 1) + k}, 7};
  const Diagnosis unchecked = Diagnose(PlanOf(spread), 200, {std::chrono::milliseconds(0)});
  EXPECT_EQ(unchecked.verdict, Diagnosis::Verdict::Undecided);
  EXPECT_FALSE(unchecked.pairsChecked);
  EXPECT_EQ(
      DescribeDiagnosis(unchecked, Names(200), Hungarian()).Lines(),
      std::vector<std::string>{"Nem sikerült 0 másodperc alatt minden tantárgypárt megvizsgálni."});
}

// The checks' tables come out of the one memory budget and go back to it; a
// budget with nothing left gives the same answer from searches without them.
TEST(Diagnosis, TheSearchTablesComeOutOfTheMemoryBudget) {
  const bench::Workload w = bench::W6(12);
  const int n = static_cast<int>(w.names.size());
  const std::vector<std::string> alone =
      DescribeDiagnosis(Diagnose(w.plan, n), w.names, Hungarian()).Lines();
  // A ceiling of 0 refuses any table, while 2^30 bytes leaves room for them. Both must give the
  // text obtained without a budget of the caller's own, so memory may change the speed of the
  // answer but not its content.
  for (std::size_t ceiling : {std::size_t{0}, std::size_t{1} << 30}) {
    MemoryBudget memory(ceiling);
    DiagnosisOptions options;
    options.memory = &memory;
    EXPECT_EQ(DescribeDiagnosis(Diagnose(w.plan, n, options), w.names, Hungarian()).Lines(), alone)
        << "ceiling " << ceiling;
    // Whatever was reserved during the diagnosis has to be given back by the time it returns, or a
    // budget shared with other work would shrink with each call.
    EXPECT_EQ(memory.used(), std::size_t{0}) << "ceiling " << ceiling;
  }
}

TEST(Diagnosis, TheCallersStopEndsItAsTheTimeLimitDoes) {
  const std::atomic<bool> stop{true};
  DiagnosisOptions options;
  // The options hold only the address of the flag, so the flag must outlive the call. It is
  // already set when the diagnosis starts, which makes the outcome independent of timing.
  options.stop = &stop;
  const Diagnosis whole = Diagnose(bench::W8(5).plan, 20, options);
  EXPECT_EQ(whole.verdict, Diagnosis::Verdict::Undecided);
  EXPECT_TRUE(whole.stopped);
  EXPECT_EQ(DescribeDiagnosis(whole, Names(20), Hungarian()).Lines(),
            std::vector<std::string>{
                "Nem sikerült a leállításig eldönteni, hogy a tantárgyak mind elhelyezhetők-e."});

  // A plan of two subjects is still found Blocked with the flag set, because its one pair is
  // looked at in spite of it. What the stop takes away is the advice, and the text says so before
  // it gives the reason.
  const Diagnosis pair = Diagnose(PlanOf({{{Day2005(6, 1)}, 0}, {{Day2005(6, 1)}, 2}}), 2, options);
  EXPECT_EQ(pair.verdict, Diagnosis::Verdict::Blocked);
  EXPECT_EQ(
      DescribeDiagnosis(pair, {"A", "B"}, Hungarian()).Lines(),
      (std::vector<std::string>{
          "Nem sikerült a leállításig megoldást adó változtatást találni.", "Miért nincs megoldás:",
          "„A” és „B”: minden napjuk ugyanarra a napra esik, „B” felkészülési ideje viszont "
          "2 nap."}));

  // A flag that is watched but stays false must leave no mark: stopped tells that the diagnosis
  // was cut short, not that it could have been.
  const std::atomic<bool> never{false};
  options.stop = &never;
  EXPECT_FALSE(Diagnose(PlanOf({{{Day2005(6, 1)}, 0}}), 1, options).stopped);
}

// What the user reads stays short however many subjects block: the advice,
// then the first pairs and how many more there are.
TEST(Diagnosis, LargePlansKeepTheirAnswerShort) {
  // advice is the expected text ahead of the numbered offers. Two thousand subjects on one date
  // would need 1999 changes, more than the 20 the advice goes up to, so it gives up and says so.
  // Twenty subjects whose 2000 dates span 1999 days, each needing 20000, can be solved by 19
  // changes, which is within that limit.
  struct {
    const char* name;
    int subjects;
    int days;
    int prepDays;
    std::vector<std::string> advice;
  } cases[] = {
      {"many subjects all on one day",
       2000,
       1,
       2,
       {"Egyetlen változtatás nem elég, és legfeljebb 20 változtatásból álló megoldást sem "
        "találtam."}},
      // Each but one needs a day of its own, far from all the others.
      {"twenty subjects with many days, each pair too close",
       20,
       2000,
       20000,
       {"Egyetlen változtatás nem elég; együtt ezek adnak megoldást:"}},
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
    // Counts bytes, not letters, so an accented letter in UTF-8 counts more than once against the
    // bound of 8000.
    auto length = [](const std::vector<std::string>& lines) {
      std::size_t sum = 0;
      for (const std::string& line : lines) sum += line.size();
      return sum;
    };

    // A short limit is kept, whatever was found by then.
    const auto start = std::chrono::steady_clock::now();
    // One blocking pair is enough for Blocked, so the verdict is certain even if time runs out
    // before the other pairs are seen. The number of pairs kept may then be anything up to
    // kReportedAtMost, which is why only an upper bound is tested here.
    const Diagnosis brief = Diagnose(plan, c.subjects, {std::chrono::milliseconds(100)});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(brief.verdict, Diagnosis::Verdict::Blocked);
    EXPECT_LE(brief.pairs.size(), kReportedAtMost);
    EXPECT_LT(length(DescribeDiagnosis(brief, names, Hungarian()).Lines()), std::size_t{8000});

    // With time enough, all of it: the count is exact.
    const std::int64_t allPairs = std::int64_t{c.subjects} * (c.subjects - 1) / 2;
    const Diagnosis d = Diagnose(plan, c.subjects, {std::chrono::seconds(60)});
    EXPECT_EQ(d.verdict, Diagnosis::Verdict::Blocked);
    ASSERT_TRUE(d.pairsChecked);
    EXPECT_EQ(d.pairs.size(), kReportedAtMost);
    EXPECT_EQ(static_cast<std::int64_t>(d.pairs.size()) + d.morePairs, allPairs);
    const DiagnosisSentences sentences = DescribeDiagnosis(d, names, Hungarian());
    EXPECT_EQ(sentences.before, c.advice);
    // The heading, the pairs reported and the closing line that tells how many more there are.
    ASSERT_EQ(sentences.after.size(), kReportedAtMost + 2);
    EXPECT_EQ(sentences.after.back(),
              "… és még " + std::to_string(allPairs - 20) + " további pár.");
    EXPECT_LT(length(sentences.Lines()), std::size_t{8000});
  }

  std::vector<Subject> empty(25);
  const Diagnosis d = Diagnose(PlanOf(empty), 25);
  EXPECT_EQ(d.withoutDays.size(), kReportedAtMost);
  const std::vector<std::string> lines = DescribeDiagnosis(d, Names(25), Hungarian()).after;
  ASSERT_EQ(lines.size(), kReportedAtMost + 2);
  EXPECT_EQ(lines[1], "„S1”: nincs egyetlen kijelölt napja sem.");
  EXPECT_EQ(lines.back(), "… és még 5 további tantárgy, amelynek nincs kijelölt napja.");
}

// Small random plans, many without a schedule: whatever the diagnosis says is
// what the search finds. The seed is in the trace.
TEST(Diagnosis, AgreesWithTheSearchOnRandomPlans) {
  for (const PrepDaysRule rule : {PrepDaysRule::ListOrder, PrepDaysRule::BeforeEachExam}) {
    SCOPED_TRACE(rule == PrepDaysRule::ListOrder ? "list order" : "before each exam");
    DiagnosisOptions options;
    options.rule = rule;
    int blocked = 0, sets = 0, together = 0, unused = 0;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
      SCOPED_TRACE("seed " + std::to_string(seed));
      std::mt19937 random(seed);
      // The remainder is taken by hand because the numbers of mt19937 are fixed by the C++
      // standard, while those of its distributions are not. A seed printed in a failure then
      // rebuilds the same plan with any standard library.
      auto draw = [&random](int below) { return static_cast<int>(random() % below); };
      std::vector<Subject> subjects(1 + draw(6));
      for (Subject& s : subjects) {
        // About one subject in eight gets no date. The others get 1 to 4 from twelve days in June,
        // unsorted and possibly repeated, and preparation days run from -1 to 4. So few days for
        // up to six subjects make blocked plans common, and the negative value tests that it
        // hinders nothing.
        const int count = draw(8) == 0 ? 0 : 1 + draw(4);
        for (int j = 0; j < count; ++j) s.dates.push_back(Day2005(6, 1) + draw(12));
        s.prepDays = draw(6) - 1;
      }
      const Plan plan = PlanOf(subjects);
      const Diagnosis d = Diagnose(plan, static_cast<int>(subjects.size()), options);
      // Plans this small must be settled within the default limit. An Undecided one would slip
      // past most of the checks below.
      ASSERT_NE(d.verdict, Diagnosis::Verdict::Undecided);
      blocked += d.verdict == Diagnosis::Verdict::Blocked;
      sets += !d.sets.empty();
      together += d.advice.together;
      unused += !d.dates.unused.empty();
      // The opening sentence and the verdict must agree both ways: the good news comes first
      // exactly when the plan has a schedule.
      EXPECT_EQ(DescribeDiagnosis(d, Names(static_cast<int>(subjects.size())), Hungarian())
                        .before.front() == "A feladatnak van megoldása.",
                d.verdict == Diagnosis::Verdict::Placeable);
      CheckAgainstSearch(subjects, d, rule);
      // Told as the pair is: the second one's days are more than the widest gap.
      for (const BlockingSet& pair : d.pairs) EXPECT_GT(pair.needs, pair.widestGap);
    }
    // The draw must reach every kind of answer for the check to mean much.
    EXPECT_GT(blocked, 30);
    EXPECT_GT(sets, 5);
    EXPECT_GT(together, 5);
    EXPECT_GT(unused, 20);
  }
}

// Of a plan with schedules: the dates none of them takes, which one press
// removes without losing a schedule, and those all of them take.
TEST(Diagnosis, DatesNoScheduleUsesAndDatesEveryOneTakes) {
  struct DatesCase {
    const char* name;
    std::vector<Subject> subjects;
    std::vector<std::string> lines;
  };
  // In the second case 5 March is 4 days from 1 March and 5 from the 10th, both under the 7
  // needed, while 20 March is 19 and 10 days away. Though listed twice, the 5th is named once. In
  // the third case no pair explains the loss, so looking at subjects two at a time would miss it.
  const DatesCase cases[] = {
      {"every date in some schedule",
       {{{March(1), March(20)}, 0}, {{March(10), March(12)}, 2}},
       {"A feladatnak van megoldása.", "Minden kijelölt dátum szerepel legalább egy megoldásban."}},
      // Physics's 5 March, twice in its list, is too near both of Math's
      // days; its 20 March is then in every schedule. A subject's only date is
      // in every schedule too, which goes without saying.
      {"a dead date leaves the other in every schedule",
       {{{March(1), March(10)}, 7}, {{March(5), March(20), March(5)}, 7}, {{March(30)}, 0}},
       {"A feladatnak van megoldása.",
        "1. Ezek a dátumok egyik megoldásban sem szerepelnek: „Physics”: 2003. 03. 05.",
        "Ezeket a dátumokat minden megoldás tartalmazza: „Physics”: 2003. 03. 20."}},
      // Math and Physics take 1 and 2 March between them, though either
      // alone would leave Chemistry one of those days.
      {"dates dead only because of two subjects together",
       {{{March(1), March(2)}, 0}, {{March(1), March(2)}, 1}, {{March(1), March(2), March(9)}, 1}},
       {"A feladatnak van megoldása.",
        "1. Ezek a dátumok egyik megoldásban sem szerepelnek: „Chemistry”: 2003. 03. 01., 2003. "
        "03. 02.",
        "Ezeket a dátumokat minden megoldás tartalmazza: „Chemistry”: 2003. 03. 09."}},
  };
  const std::vector<std::string> names{"Math", "Physics", "Chemistry"};
  for (const DatesCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Plan plan = PlanOf(c.subjects);
    const int n = static_cast<int>(c.subjects.size());
    const Diagnosis d = Diagnose(plan, n);
    ASSERT_EQ(d.verdict, Diagnosis::Verdict::Placeable);
    EXPECT_EQ(DescribeDiagnosis(d, names, Hungarian()).Lines(), c.lines);
    CheckDateUse(c.subjects, d.dates);
    const std::vector<Offer> offers = OffersOf(d);
    // The unused dates of all subjects are removed by a single offer; with none unused there is
    // nothing to offer.
    ASSERT_EQ(offers.size(), d.dates.unused.empty() ? 0u : 1u);
    if (offers.empty()) continue;
    const std::vector<Subject> removed = Applied(c.subjects, offers.front());
    // Removing the dates must leave the same schedules in the same order. Dates are compared, not
    // positions, as the positions after a removed date move up.
    EXPECT_EQ(AllSchedules(removed), AllSchedules(c.subjects));
    // One removal has to be enough: a date was unused because no schedule took it, and the
    // schedules are unchanged, so no further date can become unused.
    const Diagnosis after = Diagnose(PlanOf(removed), n);
    EXPECT_TRUE(after.dates.unused.empty());
  }
}

}  // namespace
}  // namespace dorvena
