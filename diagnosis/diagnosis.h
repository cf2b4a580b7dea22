#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "diagnosis/diagnosis_text.h"
#include "platform/runtime/dates.h"
#include "search/search.h"

namespace dorvena {

class MemoryBudget;
class Plan;

// A stretch of days a subject could take: first..last, either end open. An
// open end reaches the calendar's first or last day (1 January 1, 31 December
// 9999), which first or last then holds.
struct DayStretch {
  bool openStart = false;  // "on or before last"
  bool openEnd = false;    // "on or after first"
  DaySerial first = 0;
  DaySerial last = 0;
};

// Subjects that cannot all be placed together, though without any one of them
// the others can. Subjects are slots, in list order.
struct BlockingSet {
  std::vector<int> subjects;
  // For a pair: the farthest apart their days ever are, and the later one's
  // preparation days (before each exam, the one that would come second).
  int widestGap = 0;
  int needs = 0;
  // The change that would unblock the set, made to its last subject (in list
  // order the only one whose preparation days count against all the others;
  // before each exam a pair names last the one whose days its gap falls short
  // of): a day in one of
  // these stretches, or at most fewerPrepDays preparation days (-1: none does).
  // Each was confirmed by the search before it is offered; no day inside the
  // calendar's years leaves the stretches empty.
  std::vector<DayStretch> days;
  int fewerPrepDays = -1;
  // False when the time ran out before the change was worked out.
  bool unblockingWorkedOut = false;
};

// At most this many subjects without days and this many blocking pairs are
// kept; the rest are only counted, so that the answer stays small however
// large the plan.
inline constexpr std::size_t kReportedAtMost = 20;

struct Diagnosis {
  enum class Verdict { Placeable, Blocked, Undecided };
  Verdict verdict = Verdict::Placeable;
  std::vector<int> withoutDays;  // subjects with no candidate day, the first ones
  std::int64_t moreWithoutDays = 0;
  std::vector<BlockingSet> pairs;  // the first blocking pairs found
  std::int64_t morePairs = 0;
  // False when the time ran out before every pair was looked at: there may
  // be more pairs than counted.
  bool pairsChecked = true;
  // When neither of the above explains it: one minimal blocking set. Undecided
  // leaves here a set that cannot be placed but was not narrowed down in time,
  // or nothing when even the whole plan's check did not end in time.
  std::vector<BlockingSet> sets;
  std::chrono::milliseconds timeLimit{0};
  bool stopped = false;  // the caller's stop, not the time limit, ended it
};

struct DiagnosisOptions {
  std::chrono::milliseconds timeLimit = std::chrono::seconds(10);
  // When set and true, the diagnosis ends as when its time is up.
  const std::atomic<bool>* stop = nullptr;
  // When set, each check's search tables are taken from it, so that the
  // diagnosis and the schedules kept beside it stay under one ceiling; a
  // check with too little left searches without tables.
  MemoryBudget* memory = nullptr;
  // The search's rule, which every check follows.
  PrepDaysRule rule = PrepDaysRule::ListOrder;
};

// Why subjects 1..subjectCount of the committed tables have no schedule, by
// the search's own rule; a plan with a schedule reports nothing. Each check
// is one run of the search, stopped at its first schedule. The time limit is
// a deadline on the wall clock that every step keeps, the search's runs
// included: what was not decided by then is Undecided or not worked out.
Diagnosis Diagnose(const Plan& plan, int subjectCount, const DiagnosisOptions& options = {});

// The diagnosis as sentences for the user, one per line. names[k - 1] names
// subject k; dates are written in the user's date text.
std::vector<std::string> DescribeDiagnosis(const Diagnosis& diagnosis,
                                           const std::vector<std::string>& names,
                                           const FormatSettings& settings);

}  // namespace dorvena
