#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/runtime/dates.h"

namespace dorvena {

class Plan;

// A stretch of days a subject could take: first..last, either end open.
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
  // preparation days.
  int widestGap = 0;
  int needs = 0;
  // The change that would unblock the set, made to its last subject (the only
  // one whose preparation days count against all the others): a day in one of
  // these stretches, or at most fewerPrepDays preparation days (-1: none does).
  std::vector<DayStretch> days;
  int fewerPrepDays = -1;
};

struct Diagnosis {
  enum class Verdict { Placeable, Blocked, Undecided };
  Verdict verdict = Verdict::Placeable;
  std::vector<int> withoutDays;  // subjects with no candidate day
  std::vector<BlockingSet> pairs;
  // When neither of the above explains it: one minimal blocking set. Undecided
  // leaves here a set that cannot be placed but was not narrowed down in time,
  // or nothing when even the whole plan's check did not end in time.
  std::vector<BlockingSet> sets;
  std::chrono::milliseconds timeLimit{0};
};

struct DiagnosisOptions {
  std::chrono::milliseconds timeLimit = std::chrono::seconds(10);
};

// Why subjects 1..subjectCount of the committed tables have no schedule, by
// the search's own rule; a plan with a schedule reports nothing. Each check
// is one run of the search, stopped at its first schedule; a run still going
// when the time limit passes is stopped, and the answer is Undecided.
Diagnosis Diagnose(const Plan& plan, int subjectCount, const DiagnosisOptions& options = {});

// What a plan with a schedule is told.
inline constexpr const char* kScheduleExistsSentence = "A schedule exists.";

// The diagnosis as sentences for the user, one per line. names[k - 1] names
// subject k; dates are written in the user's date text.
std::vector<std::string> DescribeDiagnosis(const Diagnosis& diagnosis,
                                           const std::vector<std::string>& names,
                                           const FormatSettings& settings);

}  // namespace dorvena
