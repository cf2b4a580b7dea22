#include "diagnosis/diagnosis.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>

#include "plan/plan.h"
#include "platform/runtime/integers.h"
#include "search/search.h"

namespace dorvena {

namespace {

using Clock = std::chrono::steady_clock;

struct FirstSchedule {};

// Ends the search at its first schedule.
class StopAtFirst final : public SearchReports {
 public:
  void Schedule(std::int64_t, std::span<const int>) override { throw FirstSchedule{}; }
  void End(std::int64_t) override {}
};

// A change to the last subject of a set while it is checked.
struct LastSubjectChange {
  std::optional<DaySerial> onlyDay;
  std::optional<int> prepDays;
};

// Runs the checks, each a search stopped at its first schedule, against one
// deadline: a watchdog ends a search still running when it passes.
class Checker {
 public:
  Checker(const Plan& plan, std::chrono::milliseconds limit)
      : plan_(plan),
        deadline_(Clock::now() + limit),
        timeUp_(limit <= std::chrono::milliseconds::zero()),
        watchdog_([this] { Watch(); }) {}
  ~Checker() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    watchdog_.join();
  }
  Checker(const Checker&) = delete;
  Checker& operator=(const Checker&) = delete;

  // Is there a schedule of these subjects, kept in list order? Nothing once
  // the time is up.
  std::optional<bool> Placeable(const std::vector<int>& subjects,
                                const LastSubjectChange& change = {}) const {
    Plan sub;
    const int n = static_cast<int>(subjects.size());
    for (int i = 0; i < n; ++i) {
      const int k = subjects[i];
      std::vector<DaySerial> dates = plan_.candidateDates(k);
      int prep = plan_.prepDays(k);
      if (i == n - 1) {
        if (change.onlyDay) dates = {*change.onlyDay};
        if (change.prepDays) prep = *change.prepDays;
      }
      sub.SetCandidateCount(i + 1, static_cast<int>(dates.size()));
      for (std::size_t j = 0; j < dates.size(); ++j) {
        sub.SetCandidateDate(i + 1, static_cast<int>(j) + 1, dates[j]);
      }
      sub.SetPrepDays(i + 1, prep);
    }
    SearchState state;
    StopAtFirst reports;
    SearchOptions options;
    options.stop = &timeUp_;
    try {
      RunSearch(sub, n, state, reports, options);
    } catch (const FirstSchedule&) {
      return true;
    }
    if (state.stopped) return std::nullopt;
    return false;
  }

 private:
  void Watch() {
    std::unique_lock lock(mutex_);
    if (!wake_.wait_until(lock, deadline_, [this] { return done_; })) timeUp_ = true;
  }

  const Plan& plan_;
  Clock::time_point deadline_;
  std::atomic<bool> timeUp_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread watchdog_;
};

// Pairs: every day of the later subject is too close to every day of the
// earlier one for the later one's preparation days.
std::optional<BlockingSet> BlockingPair(const Plan& plan, int earlier, int later) {
  const std::vector<DaySerial> a = plan.candidateDates(earlier);
  const std::vector<DaySerial> b = plan.candidateDates(later);
  const int p = plan.prepDays(later);
  if (a.empty() || b.empty()) return std::nullopt;
  double widest = 0;
  for (DaySerial d : b) {
    for (DaySerial e : a) {
      if (Compatible(d, e, p)) return std::nullopt;
      widest = std::max<double>(widest, std::abs(d - e));
    }
  }
  const auto [low, high] = std::minmax_element(a.begin(), a.end());
  BlockingSet pair;
  pair.subjects = {earlier, later};
  pair.widestGap = static_cast<int>(widest);
  pair.needs = p;
  // Some day of the earlier subject must be p away: at most its latest day
  // minus p, or at least its earliest plus p.
  pair.days = {{true, false, *high - p, *high - p}, {false, true, *low + p, *low + p}};
  pair.fewerPrepDays = pair.widestGap;
  return pair;
}

// What single change to the set's last subject would let the set be placed.
// False when the time ran out first.
bool FindUnblocking(const Checker& checker, const Plan& plan, BlockingSet& set) {
  const int last = set.subjects.back();
  const int p = plan.prepDays(last);
  double low = HUGE_VAL, high = -HUGE_VAL;
  for (std::size_t i = 0; i + 1 < set.subjects.size(); ++i) {
    for (DaySerial e : plan.candidateDates(set.subjects[i])) {
      low = std::min<double>(low, e);
      high = std::max<double>(high, e);
    }
  }
  // A day p or more from every other day always fits, since the others can
  // be placed; only the days in between need the search.
  const DaySerial from = low - p, to = high + p;
  std::vector<DayStretch> stretches;
  bool inStretch = false;
  for (DaySerial d = from; d <= to; ++d) {
    bool fits = d == from || d == to;
    if (!fits) {
      const std::optional<bool> placed = checker.Placeable(set.subjects, {d, {}});
      if (!placed) return false;
      fits = *placed;
    }
    if (fits && !inStretch) stretches.push_back({d == from, false, d, d});
    if (fits) stretches.back().last = d;
    inStretch = fits;
  }
  stretches.back().openEnd = true;
  set.days = std::move(stretches);

  // Fewer days only loosen the last subject's tests, so the largest count
  // that fits is found by halving.
  const std::optional<bool> withoutDays =
      p > 0 ? checker.Placeable(set.subjects, {{}, 0}) : std::optional<bool>(false);
  if (!withoutDays) return false;
  if (*withoutDays) {
    int fits = 0, fails = p;
    while (fails - fits > 1) {
      const int mid = fits + (fails - fits) / 2;
      const std::optional<bool> placed = checker.Placeable(set.subjects, {{}, mid});
      if (!placed) return false;
      (*placed ? fits : fails) = mid;
    }
    set.fewerPrepDays = fits;
  }
  return true;
}

}  // namespace

Diagnosis Diagnose(const Plan& plan, int subjectCount, const DiagnosisOptions& options) {
  Diagnosis diagnosis;
  diagnosis.timeLimit = options.timeLimit;
  const Checker checker(plan, options.timeLimit);

  for (int k = 1; k <= subjectCount; ++k) {
    if (plan.candidateCount(k) <= 0) diagnosis.withoutDays.push_back(k);
  }
  for (int later = 2; later <= subjectCount; ++later) {
    for (int earlier = 1; earlier < later; ++earlier) {
      if (auto pair = BlockingPair(plan, earlier, later)) diagnosis.pairs.push_back(*pair);
    }
  }
  if (!diagnosis.withoutDays.empty() || !diagnosis.pairs.empty()) {
    diagnosis.verdict = Diagnosis::Verdict::Blocked;
    return diagnosis;
  }

  std::vector<int> set(subjectCount);
  for (int k = 1; k <= subjectCount; ++k) set[k - 1] = k;
  const std::optional<bool> whole = checker.Placeable(set);
  if (!whole) {
    diagnosis.verdict = Diagnosis::Verdict::Undecided;
    return diagnosis;
  }
  if (*whole) return diagnosis;

  // Deletion filter: whatever can go while the rest still cannot be placed
  // goes, so what stays is minimal.
  diagnosis.verdict = Diagnosis::Verdict::Blocked;
  for (int k = 1; k <= subjectCount; ++k) {
    std::vector<int> without;
    std::copy_if(set.begin(), set.end(), std::back_inserter(without),
                 [k](int s) { return s != k; });
    const std::optional<bool> placed = checker.Placeable(without);
    if (!placed) {
      diagnosis.verdict = Diagnosis::Verdict::Undecided;
      diagnosis.sets.emplace_back().subjects = set;
      return diagnosis;
    }
    if (!*placed) set = std::move(without);
  }
  BlockingSet blocking;
  blocking.subjects = set;
  if (!FindUnblocking(checker, plan, blocking)) {
    blocking.days.clear();
    blocking.fewerPrepDays = -1;
  }
  diagnosis.sets.push_back(std::move(blocking));
  return diagnosis;
}

namespace {

std::string Label(const std::vector<std::string>& names, int k) {
  const std::string name = k - 1 < static_cast<int>(names.size()) ? names[k - 1] : std::string();
  if (name.empty()) return "Subject " + IntToStr(k);
  const int same = static_cast<int>(std::count(names.begin(), names.end(), name));
  return same > 1 ? name + " (subject " + IntToStr(k) + ")" : name;
}

// "a", "a and b", "a, b and c" with the given last joint.
std::string Listed(const std::vector<std::string>& items, const std::string& lastJoint) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? lastJoint : ", ";
    text += items[i];
  }
  return text;
}

std::string SubjectList(const std::vector<std::string>& names, const std::vector<int>& subjects) {
  std::vector<std::string> labels;
  for (int k : subjects) labels.push_back(Label(names, k));
  return Listed(labels, " and ");
}

std::string Stretch(const DayStretch& s, const FormatSettings& settings) {
  if (s.openStart) return "on or before " + DateToStr(s.last, settings);
  if (s.openEnd) return "on or after " + DateToStr(s.first, settings);
  if (s.first == s.last) return "on " + DateToStr(s.first, settings);
  return "from " + DateToStr(s.first, settings) + " to " + DateToStr(s.last, settings);
}

std::string Seconds(std::chrono::milliseconds limit);

std::string Unblocking(const BlockingSet& set, const std::vector<std::string>& names,
                       const FormatSettings& settings, std::chrono::milliseconds limit) {
  if (set.days.empty()) {
    return " What would unblock them could not be worked out within " + Seconds(limit) + ".";
  }
  std::vector<std::string> stretches;
  for (const DayStretch& s : set.days) stretches.push_back(Stretch(s, settings));
  std::string text =
      " A day for " + Label(names, set.subjects.back()) + " " + Listed(stretches, " or ");
  if (set.fewerPrepDays >= 0) {
    text += stretches.size() > 1 ? ", or" : " or";
    text += " fewer preparation days (" + IntToStr(set.fewerPrepDays) + ")";
  }
  return text + " would allow it.";
}

std::string Seconds(std::chrono::milliseconds limit) {
  const long long ms = limit.count();
  std::string text = IntToStr(static_cast<int>(ms / 1000));
  if (ms % 1000 != 0) {
    std::string fraction = IntToStr(static_cast<int>(ms % 1000 + 1000)).substr(1);
    while (fraction.back() == '0') fraction.pop_back();
    text += "." + fraction;
  }
  return text + " s";
}

}  // namespace

std::vector<std::string> DescribeDiagnosis(const Diagnosis& diagnosis,
                                           const std::vector<std::string>& names,
                                           const FormatSettings& settings) {
  std::vector<std::string> lines;
  for (int k : diagnosis.withoutDays) {
    const std::string label = Label(names, k);
    lines.push_back(label + " has no days. Any day for " + label + " would allow it.");
  }
  for (const BlockingSet& pair : diagnosis.pairs) {
    const int later = pair.subjects.back();
    std::string apart = pair.widestGap == 0 ? "their days all fall on one day"
                        : pair.widestGap == 1
                            ? "their days are at most 1 day apart"
                            : "their days are at most " + IntToStr(pair.widestGap) + " days apart";
    lines.push_back(SubjectList(names, pair.subjects) + ": " + apart + "; " + Label(names, later) +
                    " needs " + IntToStr(pair.needs) + "." +
                    Unblocking(pair, names, settings, diagnosis.timeLimit));
  }
  if (diagnosis.verdict == Diagnosis::Verdict::Undecided && diagnosis.sets.empty()) {
    lines.push_back("Could not decide within " + Seconds(diagnosis.timeLimit) +
                    " whether the subjects can all be placed.");
  }
  for (const BlockingSet& set : diagnosis.sets) {
    const std::string members = SubjectList(names, set.subjects);
    if (diagnosis.verdict == Diagnosis::Verdict::Undecided) {
      lines.push_back(members + " cannot all be placed. Could not decide within " +
                      Seconds(diagnosis.timeLimit) + " which of them block each other.");
    } else {
      lines.push_back(members + " cannot all be placed, though without any one of them the " +
                      "others can." + Unblocking(set, names, settings, diagnosis.timeLimit));
    }
  }
  return lines;
}

}  // namespace dorvena
