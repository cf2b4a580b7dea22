#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "diagnosis/advice.h"
#include "diagnosis/date_use.h"
#include "diagnosis/diagnosis_text.h"
#include "platform/runtime/dates.h"
#include "search/search.h"

namespace dorvena {

class MemoryBudget;
class Plan;

// Subjects that cannot all be placed together, though without any one of them
// the others can. Subjects are slots, in list order.
struct BlockingSet {
  std::vector<int> subjects;
  // For a pair: the farthest apart their days ever are, and the later one's
  // preparation days (before each exam, the one that would come second).
  int widestGap = 0;
  int needs = 0;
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
  // Blocked: the changes that give a schedule, checked on the whole plan.
  Advice advice;
  // Placeable: which days the schedules use.
  DateUse dates;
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
  // The day offered when no subject has one to offer a day near: the first
  // the calendar shows.
  DaySerial defaultDay = EncodeDate(2003, 1, 1);
};

// Why subjects 1..subjectCount of the committed tables have no schedule, by
// the search's own rule, and what would give them one; of a plan with a
// schedule, the days no schedule uses and those every one does. Each check
// is one run of the search, stopped at its first schedule. The time limit is
// a deadline on the wall clock that every step keeps, the search's runs
// included: what was not decided by then is Undecided or not worked out.
Diagnosis Diagnose(const Plan& plan, int subjectCount, const DiagnosisOptions& options = {});

// What the user can apply: the advice's offers, or for a plan with a
// schedule, one that removes the days no schedule uses, when there are any.
std::vector<Offer> OffersOf(const Diagnosis& diagnosis);

// The diagnosis as sentences for the user: those before the offers, one for
// each of OffersOf's offers, and the reason and what was not decided after
// them. names[k - 1] names subject k; dates are written in the user's date
// text.
struct DiagnosisSentences {
  std::vector<std::string> before;
  std::vector<std::string> offers;
  std::vector<std::string> after;
  // One a line, the offers numbered "1. ", "2. ", ... as the command line
  // prints them.
  std::vector<std::string> Lines() const;
};
DiagnosisSentences DescribeDiagnosis(const Diagnosis& diagnosis,
                                     const std::vector<std::string>& names,
                                     const FormatSettings& settings);

}  // namespace dorvena
