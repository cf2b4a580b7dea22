#include "search/search.h"

#include <sched.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <thread>
#include <type_traits>

#include "plan/plan.h"
#include "search/prefix_ledger.h"

namespace dorvena {

namespace {

using Word = std::uint64_t;

// Subjects and positions count from 0 inside; choice_ holds the 1-based
// positions the reports carry.
struct Problem {
  int n = 0;
  std::vector<std::vector<SearchDay>> dates;
  std::vector<int> prepDays;
};

Problem ReadProblem(const Plan& plan, int n) {
  Problem problem;
  problem.n = n;
  problem.dates.resize(n);
  problem.prepDays.resize(n);
  for (int k = 0; k < n; ++k) {
    static_assert(std::is_same_v<DaySerial, SearchDay>);
    problem.dates[k] = plan.candidateDates(k + 1);
    problem.prepDays[k] = plan.prepDays(k + 1);
  }
  return problem;
}

// Thrown out of the search when a stop is requested, and caught where it began.
struct StopRequested {};

// Looks at the stop request every stepsPerLook steps of the search: often
// enough to stop within milliseconds, seldom enough to cost nothing.
class StopCheck {
 public:
  StopCheck(const SearchOptions& options, long stepsPerLook)
      : stop_(options.stop),
        deadline_(options.deadline),
        stepsPerLook_(std::max(stepsPerLook, 1L)),
        countdown_(stepsPerLook_) {}

  void Step() {
    if (--countdown_ == 0) {
      countdown_ = stepsPerLook_;
      Now();
    }
  }
  void Now() const {
    if (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) throw StopRequested{};
    if (deadline_ && std::chrono::steady_clock::now() >= *deadline_) throw StopRequested{};
  }

 private:
  const std::atomic<bool>* stop_;
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  long stepsPerLook_;
  long countdown_;
};

class Reporter {
 public:
  Reporter(int n, SearchReports& reports, const std::atomic<bool>* stop, std::int64_t firstPass)
      : choice_(n, 0),
        counter_(firstPass),
        reports_(reports),
        stop_(stop != nullptr ? stop : &kNever) {}

  // A stop requested from inside the report takes effect before the next
  // one. The caller holds the flag, so that a schedule costs one load.
  void Schedule(const std::atomic<bool>& stop) {
    reports_.Schedule(counter_++, choice_);
    if (stop.load(std::memory_order_relaxed)) throw StopRequested{};
  }
  void Schedule() { Schedule(*stop_); }
  const std::atomic<bool>& stop() const { return *stop_; }
  int& choice(int k) { return choice_[k]; }
  // Sets a choice as the search visits it, counting the visits.
  void Choose(int k, int position) {
    choice_[k] = position;
    ++nodes_;
  }
  std::int64_t nodes() const { return nodes_; }
  void CheckStop() const {
    if (stop_->load(std::memory_order_relaxed)) throw StopRequested{};
  }

  void Finish(SearchState& state, bool stopped) {
    if (!choice_.empty() && !stopped) reports_.End(counter_);
    const std::size_t n = choice_.size();
    if (state.choice.size() < n) state.choice.resize(n);
    std::copy(choice_.begin(), choice_.end(), state.choice.begin());
    state.solutionCounter = counter_ - (choice_.empty() && !stopped ? 1 : 0);
    state.solutionFound = choice_.empty() && !stopped;
    state.stopped = stopped;
    state.nodes = nodes_;
    state.scoutNodes = scoutNodes_;
  }
  void AddScoutNodes(std::int64_t nodes) { scoutNodes_ += nodes; }

 private:
  static constexpr std::atomic<bool> kNever{false};
  std::vector<int> choice_;
  std::int64_t counter_;
  std::int64_t nodes_ = 0;
  std::int64_t scoutNodes_ = 0;
  SearchReports& reports_;
  const std::atomic<bool>* stop_;  // never null
};

// For plans whose domains would not fit, let alone the tables: each later
// subject's candidates are kept as counts of the earlier choices that rule
// them out, so a choice that leaves a later subject no candidate is dropped at
// once (forward checking) with memory for the candidates alone.
class PairwiseSearch {
 public:
  PairwiseSearch(const Problem& problem, Reporter& reporter, const SearchOptions& options)
      : problem_(problem),
        out_(reporter),
        stop_(options, (long{1} << 24) / std::max(problem.n, 1)),
        ruledOutBy_(problem.n),
        candidatesLeft_(problem.n),
        byDate_(problem.n) {
    for (int m = 0; m < problem_.n; ++m) {
      const auto& dates = problem_.dates[m];
      ruledOutBy_[m].assign(dates.size(), 0);
      candidatesLeft_[m] = static_cast<int>(dates.size());
      for (std::size_t j = 0; j < dates.size(); ++j)
        byDate_[m].push_back({dates[j], static_cast<int>(j)});
      std::sort(byDate_[m].begin(), byDate_[m].end());
      if (problem_.prepDays[m] > 0) spaced_.push_back(m);
    }
  }

  void Run() { Place(0); }

 private:
  struct DatedCandidate {
    SearchDay date;
    int position;
    auto operator<=>(const DatedCandidate&) const = default;
  };

  void Place(int i) {
    if (i == problem_.n) {
      out_.Schedule();
      return;
    }
    const auto& dates = problem_.dates[i];
    for (std::size_t j = 0; j < dates.size(); ++j) {
      stop_.Step();
      if (ruledOutBy_[i][j] != 0) continue;
      out_.Choose(i, static_cast<int>(j) + 1);
      const auto narrowed = Narrow(i, dates[j]);
      if (narrowed == spaced_.end()) Place(i + 1);
      Widen(i, dates[j], narrowed);
    }
    out_.choice(i) = 0;
  }

  // The later subjects with days >= 1 that date d of subject i rules candidates
  // out of (too close, see Compatible), in order up to the first left with none:
  // its place in spaced_, or the end when every one keeps a candidate.
  std::vector<int>::const_iterator Narrow(int i, SearchDay d) {
    auto m = std::upper_bound(spaced_.cbegin(), spaced_.cend(), i);
    for (; m != spaced_.cend(); ++m) {
      bool emptied = false;
      ForEachTooClose(*m, d, [&](int j) {
        if (ruledOutBy_[*m][j]++ == 0 && --candidatesLeft_[*m] == 0) emptied = true;
      });
      if (emptied) return m;
    }
    return m;
  }
  // Undoes Narrow(i, d) up to and including `last` (or the end).
  void Widen(int i, SearchDay d, std::vector<int>::const_iterator last) {
    const auto end = last == spaced_.cend() ? last : last + 1;
    for (auto m = std::upper_bound(spaced_.cbegin(), spaced_.cend(), i); m != end; ++m) {
      ForEachTooClose(*m, d, [&](int j) {
        if (--ruledOutBy_[*m][j] == 0) ++candidatesLeft_[*m];
      });
    }
  }
  // f(j) for each candidate j of subject m less than its days from d.
  template <class F>
  void ForEachTooClose(int m, SearchDay d, F&& f) const {
    const auto& sorted = byDate_[m];
    const std::int64_t days = problem_.prepDays[m];
    // The dates from d - days + 1 up to d + days - 1, clamped to the search's.
    const auto first = std::lower_bound(
        sorted.begin(), sorted.end(),
        DatedCandidate{static_cast<SearchDay>(std::max<std::int64_t>(
                           std::int64_t{d} - days + 1, std::numeric_limits<SearchDay>::min())),
                       std::numeric_limits<int>::min()});
    for (auto c = first; c != sorted.end() && std::int64_t{c->date} - d < days; ++c) f(c->position);
  }

  const Problem& problem_;
  Reporter& out_;
  StopCheck stop_;
  // Per subject and candidate: how many of the choices so far rule it out.
  std::vector<std::vector<int>> ruledOutBy_;
  std::vector<int> candidatesLeft_;                  // per subject: those ruled out by none
  std::vector<std::vector<DatedCandidate>> byDate_;  // per subject: its candidates by date
  std::vector<int> spaced_;  // the subjects with days >= 1, whose candidates a choice can rule out
};

// A scout's search ends a subtree at its first schedule.
struct ScheduleBelow {};
class ScoutReports final : public SearchReports {
 public:
  void Schedule(std::int64_t, std::span<const int>) override { throw ScheduleBelow{}; }
  void End(std::int64_t) override {}
};

// Scouts at most by default.
constexpr int kMaxScouts = 3;

// The processors this process may run on: under an affinity mask, fewer than the machine has.
int UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
  return static_cast<int>(std::thread::hardware_concurrency());
}

// Earlier choices, as a set of levels: bit k stands for subject k's choice.
// kAllLevels says "all of them", and also that a schedule was found.
using Levels = Word;
constexpr Levels kAllLevels = ~Levels{0};

// One subject of the spacing test at a depth, the depth's own first (see Packs).
struct PackStep {
  int subject;
  int q;            // the threshold tested after it, as an index of the days, or -1
  int need;         // the subjects so far, the depth's own among them
  int shift;        // with q: its days where spacing is a shift of the bits by them, else 0
  Levels subjects;  // those subjects, while the sets are tracked
};

// Domains are bitsets over the plan's distinct dates, kept per depth: after
// placing subjects 0..i-1, domain(i, m) holds the dates of subject m that
// suit all of them. A candidate is tried only when every later domain stays
// non-empty, the later subjects still fit in their dates with the spacing
// they need, and those that cannot share a date can each have one of their
// own; in a long search the later domains also lose the dates that would
// leave their spacing group short (PruneWherePays). None of the tests drops
// a schedule or reorders them.
//
// Dead ends. When subjects i.. have no schedule below the choices so far,
// Place(i) returns the levels whose choices alone rule them out: for each
// candidate of i, the levels that emptied a later domain or left a bound
// failing (whoever narrowed those domains, i among them), the set its
// subtree returned, or, for a candidate already gone from i's domain,
// whoever narrowed that; i itself taken out. A dead end turns its subjects
// into levels once, from the domains kept per depth, a level whose pruning
// took dates out counting with the levels that pruning rested on. Each set fixes every
// domain its failure rests on, so no change of a level outside it brings a schedule back. Hence
// when a candidate's subtree returns a set without i, every other candidate of i meets the same set
// and has no schedule either: the search jumps back to the latest level in the set, dropping only
// subtrees without schedules, and since Place reports as it always did, the found order stands. A
// subtree that found a schedule has no such set: it returns kAllLevels and nothing above it jumps
// over a level because of it. A candidate whose set names no level but i can never be taken: its
// date leaves the subject's domains for good. The sets are tracked for plans of up to 64
// subjects; above, every dead end counts as depending on everything and the search goes back one
// level. Words is the bitset length when fixed at compile time, 0 when not. With HasTables each
// candidate's narrowing of each later domain is a row built beforehand; without, it is worked out
// as the range of dates too close to the candidate's, which costs a little more per step and no
// memory.
//
// Scouts. In a long search, threads of their own (scouts, each a BitsetSearch led by the search)
// work out ahead of it the subtrees below the prefixes of one depth: one with no schedule yields
// its set, as Place would return it there. Since a set rests only on the prefix's choices and on
// dates ruled out for good, which hold on every path, the search takes it in place of the subtree
// and jumps as it would have. A subtree with a schedule the search always goes through itself, so
// the reports and their order stand.
template <int Words, bool HasTables>
class BitsetSearch {
 public:
  // A scout has a leader: it shares the leader's tables and starts from what the leader has ruled
  // out so far.
  BitsetSearch(const Problem& problem, const std::vector<SearchDay>& distinct, Reporter& reporter,
               const SearchOptions& options, const BitsetSearch* leader = nullptr)
      : p_(problem),
        n_(problem.n),
        out_(reporter),
        dayCount_(static_cast<int>(distinct.size())),
        words_(Words > 0 ? Words : (dayCount_ + 63) / 64),
        // A step is one candidate tried, whose cost grows with these. A scout looks more often:
        // the search waits for it at its end.
        stop_(options, (long{1} << (leader != nullptr ? 13 : 19)) /
                           (static_cast<long>(n_) * words_ + dayCount_)),
        bounds_(options.bounds),
        learn_(n_ <= 64),
        distinct_(distinct),
        scoutCount_(learn_ ? options.scouts : 0),
        scoutFrom_(options.scoutAfterNodes),
        scoutsFirst_(options.scoutsFirst) {
    for (const auto& dates : p_.dates) maxC_ = std::max(maxC_, static_cast<int>(dates.size()));
    unionScratch_.assign(W(), 0);
    usedScratch_.assign(W(), 0);
    visitedScratch_.assign(W(), 0);
    owner_.assign(dayCount_, 0);
    BuildPositions(distinct);
    BuildRanges(distinct);
    if constexpr (HasTables) {
      if (leader != nullptr) {
        rows_ = leader->rows_;
      } else {
        BuildRows();
      }
      rowData_ = rows_->data();
    }
    BuildPacking();
    BuildMatching();
    prunedLevels_.assign(n_, 0);
    pruneSampling_.assign(n_, {});
    // Without tracked sets it never starts: its removals need them.
    pruneFrom_ = learn_ ? options.pruneAfterNodes : std::numeric_limits<std::int64_t>::max();
    if (leader != nullptr) {
      std::copy_n(leader->domains_.begin(), static_cast<std::size_t>(n_) * W(), domains_.begin());
      splitDepth_ = leader->splitDepth_;
      keyBits_ = leader->keyBits_;
      // Its subtrees lie deep in a long search; a leader has the sets its removals need.
      pruneFrom_ = 0;
      scoutCount_ = 0;
    } else if (scoutCount_ != 0) {
      ChooseSplit(options.scoutDepth);
    }
  }

  // Every subject has a candidate; the caller saw to it.
  void Run() {
    Levels ignored = 0;
    if (bounds_ && (!Packs(0, ignored) || !Matches(0, ignored))) return;
    Place(0);
  }

  // A scout's work: the prefixes of the split depth in the search's order, each that it claims
  // worked out below. Until the leader's search ends it or scouting stops paying.
  void RunScout(PrefixLedger& ledger) {
    ledger_ = &ledger;
    try {
      Scout(0);
    } catch (const StopRequested&) {
    } catch (const std::exception&) {
      // Out of memory, say: its claim will never be settled, so the search goes on alone.
      ledger.Close();
    }
  }

 private:
  int W() const { return Words > 0 ? Words : words_; }
  Word* Domain(int depth, int m) {
    return &domains_[(static_cast<std::size_t>(depth) * n_ + m) * W()];
  }
  const Word* Row(int i, int j, int m) const {
    return &rowData_[((static_cast<std::size_t>(i) * maxC_ + j) * n_ + m) * W()];
  }
  static bool Test(const Word* bits, int x) { return (bits[x >> 6] >> (x & 63)) & 1; }
  static void Set(Word* bits, int x) { bits[x >> 6] |= Word{1} << (x & 63); }

  void BuildPositions(const std::vector<SearchDay>& distinct) {
    position_.resize(n_);
    domains_.assign(static_cast<std::size_t>(n_ + 1) * n_ * W(), 0);
    for (int m = 0; m < n_; ++m) {
      position_[m].reserve(p_.dates[m].size());
      for (SearchDay d : p_.dates[m]) {
        const int x = static_cast<int>(std::lower_bound(distinct.begin(), distinct.end(), d) -
                                       distinct.begin());
        position_[m].push_back(x);
        Set(Domain(0, m), x);
      }
    }
    // A subject whose dates come in date order, each once, has candidate j
    // at the j-th set bit of its domain: its candidates are found from the
    // domain's bits alone. One with each date once and at most 64 of them
    // has its candidates' ranks gathered from the set bits, which are few
    // once the domain narrows.
    reading_.assign(n_, Reading::ByPosition);
    rank_.assign(static_cast<std::size_t>(n_) * dayCount_, -1);
    for (int m = 0; m < n_; ++m) {
      const std::vector<int>& at = position_[m];
      bool ascending = true, once = true;
      for (std::size_t j = 0; j < at.size(); ++j) {
        int& rank = rank_[static_cast<std::size_t>(m) * dayCount_ + at[j]];
        if (rank >= 0) once = false;
        if (j > 0 && at[j] <= at[j - 1]) ascending = false;
        rank = static_cast<int>(j);
      }
      if (ascending) {
        reading_[m] = Reading::InDateOrder;
      } else if (once && at.size() <= 64) {
        reading_[m] = Reading::ByRank;
      }
    }
  }

  // Built after the ranges: a row is the later subject's dates without
  // those too close to the candidate's (see BuildRanges).
  void BuildRows() {
    auto rows =
        std::make_shared<std::vector<Word>>(static_cast<std::size_t>(n_) * maxC_ * n_ * W());
    for (int i = 0; i < n_; ++i) {
      for (std::size_t j = 0; j < p_.dates[i].size(); ++j) {
        const int x = position_[i][j];
        for (int m = i + 1; m < n_; ++m) {
          Word* row = &(*rows)[((static_cast<std::size_t>(i) * maxC_ + j) * n_ + m) * W()];
          const Word* own = Domain(0, m);
          for (int w = 0; w < W(); ++w) row[w] = own[w];
          if (const int q = qIndex_[m]; q >= 0)
            ClearRange(row, low_[q * dayCount_ + x], high_[q * dayCount_ + x]);
        }
      }
    }
    rows_ = std::move(rows);
  }

  // For each preparation days q > 0 of a subject, and each date x: the
  // dates too close to x for a later subject with q days are those from
  // low_ up to, not including, high_ (|date - x| < q, see Compatible).
  void BuildRanges(const std::vector<SearchDay>& distinct) {
    qIndex_.assign(n_, -1);
    for (int m = 0; m < n_; ++m) {
      if (p_.prepDays[m] > 0) qs_.push_back(p_.prepDays[m]);
    }
    std::sort(qs_.begin(), qs_.end());
    qs_.erase(std::unique(qs_.begin(), qs_.end()), qs_.end());
    for (int m = 0; m < n_; ++m) {
      if (p_.prepDays[m] > 0)
        qIndex_[m] = static_cast<int>(std::lower_bound(qs_.begin(), qs_.end(), p_.prepDays[m]) -
                                      qs_.begin());
    }
    low_.resize(qs_.size() * dayCount_);
    high_.resize(qs_.size() * dayCount_);
    if (Words == 1) {
      laterMask_.resize(qs_.size() * dayCount_);
      earlierMask_.resize(qs_.size() * dayCount_);
      // Where the dates are consecutive days, those from d + q on are the bits q above d's.
      shifts_ = distinct.back() - distinct.front() + 1 == dayCount_;
    }
    for (std::size_t q = 0; q < qs_.size(); ++q) {
      // Both ends move forward with x.
      for (int x = 0, low = 0, high = 0; x < dayCount_; ++x) {
        const std::int64_t d = distinct[x];
        while (distinct[low] < d - qs_[q] + 1) ++low;
        while (high < dayCount_ && distinct[high] < d + qs_[q]) ++high;
        low_[q * dayCount_ + x] = low;
        high_[q * dayCount_ + x] = high;
        if (Words == 1) {
          laterMask_[q * dayCount_ + x] = high < 64 ? ~Word{0} << high : 0;
          earlierMask_[q * dayCount_ + x] = (Word{1} << low) - 1;
        }
      }
    }
  }

  // The subjects with days >= 1 by their days, most first, for the spacing
  // test; and per depth whether every later subject has days >= 1.
  void BuildPacking() {
    sampling_.assign(n_ + 1, {});
    for (int m = 1; m < n_; ++m) {
      if (p_.prepDays[m] > 0) byPrep_.push_back(m);
    }
    std::stable_sort(byPrep_.begin(), byPrep_.end(),
                     [&](int a, int b) { return p_.prepDays[a] > p_.prepDays[b]; });
    // Per depth, the subject there, then the later ones among them, each with the test that
    // follows it when it is the last of its days there.
    packFrom_.assign(n_ + 1, 0);
    for (int depth = 0; depth < n_; ++depth) {
      packFrom_[depth] = static_cast<int>(packSteps_.size());
      Levels subjects = learn_ ? Bit(depth) : 0;
      int need = 1;
      packSteps_.push_back({depth, -1, need, 0, subjects});
      for (const int m : byPrep_) {
        if (m <= depth) continue;
        if (learn_) subjects |= Bit(m);
        packSteps_.push_back({m, -1, ++need, 0, subjects});
      }
      for (std::size_t at = packFrom_[depth] + 1; at < packSteps_.size(); ++at) {
        const int m = packSteps_[at].subject;
        if (at + 1 == packSteps_.size() ||
            p_.prepDays[packSteps_[at + 1].subject] != p_.prepDays[m]) {
          packSteps_[at].q = qIndex_[m];
          if (shifts_ && p_.prepDays[m] < 64) packSteps_[at].shift = p_.prepDays[m];
        }
      }
    }
    packFrom_[n_] = static_cast<int>(packSteps_.size());
    allLaterApart_.assign(n_ + 1, false);
    for (int d = n_ - 2; d >= 0 && p_.prepDays[d + 1] > 0; --d) allLaterApart_[d] = true;
  }

  int FirstSetFrom(const Word* bits, int x) const {
    if (x >= dayCount_) return dayCount_;
    int w = x >> 6;
    Word word = bits[w] & (~Word{0} << (x & 63));
    while (word == 0) {
      if (++w >= W()) return dayCount_;
      word = bits[w];
    }
    return (w << 6) + std::countr_zero(word);
  }

  // Where a test hardly ever fails (plans with room to spare), it costs more
  // than it saves: after a sample of tests with almost no failure it rests
  // for a while at that depth, then samples again.
  struct Sampling {
    int tested = 0;
    int failed = 0;
    int resting = 0;
    int sample = kFirstSampleTests;
  };
  template <class Test>
  // True: passes or rests.
  [[gnu::always_inline]] static bool WhereItPays(Sampling& s, Test&& test) {
    if (s.resting > 0) {
      --s.resting;
      return true;
    }
    const bool passes = test();
    if (!passes) ++s.failed;
    if (++s.tested == s.sample) {
      if (s.failed * kFailureShareThatPays < s.sample) s.resting = kRestTests;
      s.tested = s.failed = 0;
      s.sample = kSampleTests;
    }
    return passes;
  }
  // Whether subject i may take candidate j: the later domains narrowed, and the bounds on them,
  // with `on` as in BoundsHold. With two subjects left the bounds see no more than placing them
  // does. Inlined, the bounds' lambdas and all, into the scouts' walk as well as Place's loop: out
  // of line, the bounds cost the short searches 3 to 7%.
  [[gnu::always_inline]] bool Admits(int i, int j, Levels& on) {
    return Narrow(i, j, on) && (!bounds_ || n_ - i < 4 || BoundsHold(i + 1, on));
  }
  // Both bounds at a depth; on failure `on` holds the subjects whose domains
  // it rests on (bit m for subject m; only while the sets are tracked).
  [[gnu::always_inline]] bool BoundsHold(int depth, Levels& on) {
    // The pruning goes with the spacing test: where that rests, so does it.
    if (!WhereItPays(
            sampling_[depth], [&]() __attribute__((always_inline)) {
              return Packs(depth, on) && PruneWherePays(depth - 1, on);
            }))
      return false;
    // Where every later subject is in the spacing test, its threshold 1 counts
    // the same subjects' dates; the matching's subsets did not pay for their
    // cost there on the plans measured, so past the root it runs only where a
    // later subject with days <= 0 is left out of it.
    if (allLaterApart_[depth]) return true;
    return WhereItPays(
        matchSampling_[depth], [&]() __attribute__((always_inline)) { return Matches(depth, on); });
  }

  // Spacing. For a threshold q, subject depth and the later subjects with
  // days >= q keep pairwise at least q apart, whatever their order in time,
  // as only the later one's days count; one with fewer days may stand closer
  // to an earlier one, so it is left out. Each q among their days is tried,
  // the largest first, each set holding the last one's.
  // Sound: a schedule gives those s subjects s dates of their domains, pairwise
  // >= q apart; taking dates in time order, each the first >= q after the
  // last taken, fits at least as many as any such choice, so fewer than s: none.
  bool Packs(int depth, Levels& on) {
    if constexpr (Words == 1) {
      return PacksRow(depth, Domain(depth, 0), on);
    } else {
      const PackStep* step = packSteps_.data() + packFrom_[depth] + 1;
      const PackStep* const end = packSteps_.data() + packFrom_[depth + 1];
      Word* all = unionScratch_.data();
      const Word* first = Domain(depth, depth);
      for (int w = 0; w < W(); ++w) all[w] = first[w];
      for (; step != end; ++step) {
        const Word* dom = Domain(depth, step->subject);
        for (int w = 0; w < W(); ++w) all[w] |= dom[w];
        if (step->q >= 0 && !Fits(all, step->q, step->need)) {
          on = step->subjects;
          return false;
        }
      }
      return true;
    }
  }
  // The same for at most 64 dates, row[m] holding subject m's.
  bool PacksRow(int depth, const Word* row, Levels& on) const {
    const PackStep* step = packSteps_.data() + packFrom_[depth] + 1;
    const PackStep* const end = packSteps_.data() + packFrom_[depth + 1];
    Word all = row[depth];
    for (; step != end; ++step) {
      all |= row[step->subject];
      if (step->q >= 0 && !FitsInWord(all, *step)) {
        on = step->subjects;
        return false;
      }
    }
    return true;
  }

  // Whether need dates of bits pairwise at least qs_[q] apart exist.
  bool Fits(const Word* bits, int q, int need) const {
    const int* next = &high_[static_cast<std::size_t>(q) * dayCount_];
    for (int x = FirstSetFrom(bits, 0); x < dayCount_; x = FirstSetFrom(bits, next[x])) {
      if (--need == 0) return true;
    }
    return false;
  }
  // The same for at most 64 dates, with the step's threshold and count.
  bool FitsInWord(Word bits, const PackStep& step) const {
    int need = step.need;
    if (const int days = step.shift; days > 0) {
      while (bits != 0) {
        if (--need == 0) return true;
        bits &= -((bits & -bits) << days);
      }
      return false;
    }
    const Word* later = &laterMask_[static_cast<std::size_t>(step.q) * dayCount_];
    while (bits != 0) {
      if (--need == 0) return true;
      bits &= later[std::countr_zero(bits)];
    }
    return false;
  }

  // Subjects m1 < m2 can share no date when prepDays[m2] >= 1, since
  // Compatible(d, d, p) is false for p >= 1. From depth d on, subject d and
  // every later subject with days >= 1 are therefore pairwise apart and need
  // a date each: a matching of them into their domains' dates.
  void BuildMatching() {
    matchSampling_.assign(n_ + 1, {});
    laterApart_.assign(n_ + 1, n_);
    for (int m = n_ - 1; m >= 1; --m) {
      if (p_.prepDays[m] >= 1) apart_.push_back(m);
    }
    std::reverse(apart_.begin(), apart_.end());
    for (int depth = 0, at = 0; depth < n_; ++depth) {
      while (at < static_cast<int>(apart_.size()) && apart_[at] <= depth) ++at;
      laterApart_[depth] = at;
    }
  }

  // Whether subject depth and the later subjects of apart_ can each have a
  // date of its domain that none of the others has. Augmenting paths from
  // one subject after another: once one finds none, no matching covers all.
  bool Matches(int depth, Levels& on) {
    const int first = laterApart_[depth];
    if (first >= static_cast<int>(apart_.size())) return true;
    Word* used = usedScratch_.data();
    for (int w = 0; w < W(); ++w) used[w] = 0;
    TakeFreeDate(depth, depth);  // its domain is not empty
    for (auto m = apart_.begin() + first; m != apart_.end(); ++m) {
      if (TakeFreeDate(depth, *m)) continue;
      for (int w = 0; w < W(); ++w) visitedScratch_[w] = 0;
      if (!Augment(depth, *m)) {
        if (learn_) {
          on = Bit(depth);
          for (auto k = apart_.begin() + first; k != m + 1; ++k) on |= Bit(*k);
        }
        return false;
      }
    }
    return true;
  }

  bool TakeFreeDate(int depth, int m) {
    const Word* dom = Domain(depth, m);
    Word* used = usedScratch_.data();
    for (int w = 0; w < W(); ++w) {
      if (const Word free = dom[w] & ~used[w]) {
        const int x = (w << 6) + std::countr_zero(free);
        Set(used, x);
        owner_[x] = m;
        return true;
      }
    }
    return false;
  }

  bool Augment(int depth, int m) {
    if (TakeFreeDate(depth, m)) return true;
    const Word* dom = Domain(depth, m);
    Word* visited = visitedScratch_.data();
    for (int w = 0; w < W(); ++w) {
      for (Word left = dom[w] & ~visited[w]; left != 0; left = dom[w] & ~visited[w]) {
        const int x = (w << 6) + std::countr_zero(left);
        Set(visited, x);
        if (Augment(depth, owner_[x])) {
          owner_[x] = m;
          return true;
        }
      }
    }
    return false;
  }

  // Calls f(j) for each candidate j of subject i left in its domain, in list
  // order, until f returns false if it returns anything. The positions are gathered into a mask
  // first: testing them one by one branches unpredictably.
  template <class F>
  void ForEachCandidate(int i, F&& f) {
    const Word* mine = Domain(i, i);
    const Reading reading = reading_[i];
    const int* rank = &rank_[static_cast<std::size_t>(i) * dayCount_];
    if (reading == Reading::InDateOrder) {
      for (int w = 0; w < W(); ++w) {
        for (Word left = mine[w]; left != 0; left &= left - 1) {
          const int j = rank[(w << 6) + std::countr_zero(left)];
          if constexpr (std::is_void_v<decltype(f(0))>) {
            f(j);
          } else if (!f(j)) {
            return;
          }
        }
      }
      return;
    }
    if (reading == Reading::ByRank) {
      Word ranks = 0;
      for (int w = 0; w < W(); ++w) {
        for (Word left = mine[w]; left != 0; left &= left - 1)
          ranks |= Word{1} << rank[(w << 6) + std::countr_zero(left)];
      }
      for (; ranks != 0; ranks &= ranks - 1) {
        if constexpr (std::is_void_v<decltype(f(0))>) {
          f(std::countr_zero(ranks));
        } else if (!f(std::countr_zero(ranks))) {
          return;
        }
      }
      return;
    }
    const int* positions = position_[i].data();
    const int count = static_cast<int>(position_[i].size());
    for (int base = 0; base < count; base += 64) {
      const int end = std::min(count, base + 64);
      Word left = 0;
      for (int j = base; j < end; ++j)
        left |= static_cast<Word>(Test(mine, positions[j])) << (j - base);
      for (; left != 0; left &= left - 1) {
        if constexpr (std::is_void_v<decltype(f(0))>) {
          f(base + std::countr_zero(left));
        } else if (!f(base + std::countr_zero(left))) {
          return;
        }
      }
    }
  }

  Levels Bit(int level) const { return Levels{1} << level; }
  // The levels before depth that narrowed the domain of any of these
  // subjects (bit m for subject m).
  // Found from the domains kept per depth: those of the levels on the
  // current path stand until the level takes its next candidate.
  Levels NarrowedBy(int depth, Levels subjects) {
    Levels levels = 0;
    for (int k = 0; k < depth; ++k) {
      for (Levels left = subjects & ~((Bit(k) << 1) - 1); left != 0; left &= left - 1) {
        const int m = std::countr_zero(left);
        const Word* before = Domain(k, m);
        const Word* after = Domain(k + 1, m);
        Word lost = 0;
        for (int w = 0; w < W(); ++w) lost |= before[w] ^ after[w];
        if (lost) {
          levels |= Bit(k) | prunedLevels_[k];
          break;
        }
      }
    }
    return levels;
  }

  // Places subject i and those after it; returns the levels that rule them
  // out when there was no schedule, kAllLevels when there was (see above).
  Levels Place(int i) {
    if (i == n_ - 1) {
      PlaceLast(i);
      return kAllLevels;  // its domain is never empty
    }
    // The levels this dead end rests on, and the subjects whose narrowing by
    // the levels before i it rests on, i among them for the candidates gone.
    Levels why = 0, on = Bit(i);
    Levels jump = 0;
    bool found = !learn_, jumped = false;
    ForEachCandidate(i, [&](int j) {
      stop_.Step();
      Levels subjects = 0;
      if (!Admits(i, j, subjects)) {
        on |= subjects;
        return true;
      }
      out_.Choose(i, j + 1);
      if (i + 1 == n_ - 1) {
        PlaceLast(i + 1);
        found = true;
        return true;
      }
      const Levels below =
          i + 1 == splitDepth_ && out_.nodes() >= scoutFrom_ ? PlaceOrRecall(i + 1) : Place(i + 1);
      if (below == kAllLevels) {
        found = true;
      } else if (!(below & Bit(i))) {
        jump = below;
        jumped = true;
        return false;
      } else {
        why |= below;
        if ((below & ~Bit(i)) == 0) RuleOut(i, position_[i][j]);
      }
      return true;
    });
    out_.choice(i) = 0;
    if (found) return kAllLevels;
    if (jumped) return jump;
    // Level i's own narrowing drops out with i.
    return (why | NarrowedBy(i, on)) & ~Bit(i);
  }

  // After subject i's choice, takes out of the later domains each date that, taken, leaves its
  // spacing group too few dates (see Packs); false when a domain empties, with `on` as in
  // BoundsHold. Only the groups of the most days, where nearly all spacing failures are. A date x
  // of a member stays while the others' dates at least q from x hold a date for each but the
  // member: greedy picks from the left are the most that fit before any point, those from the
  // right the most after it. A removal rests on the group's domains, hence on the levels that
  // narrowed them, which prunedLevels_ keeps for the dead ends. For at most 64 dates, once the
  // search has run a while, and where the spacing test pays at that depth.
  bool PruneWherePays(int i, Levels& on) {
    if constexpr (Words != 1) {
      return true;
    } else {
      // A level that skips it keeps its last levels: more than its dead ends need, never fewer.
      if (out_.nodes() < pruneFrom_) return true;
      return WhereItPays(pruneSampling_[i], [&] {
        prunedLevels_[i] = 0;
        return Prune(i, on);
      });
    }
  }
  // Out of line: inlined, it took registers from the tests every candidate runs.
  [[gnu::noinline]] bool Prune(int i, Levels& on) {
    if constexpr (Words == 1) {
      const int depth = i + 1;
      Word* row = Domain(depth, 0);
      // A group's members are the subjects of its steps from the depth's own on.
      const PackStep* const from = packSteps_.data() + packFrom_[depth];
      const PackStep* const end = packSteps_.data() + packFrom_[depth + 1];
      int groups = 0;
      for (const PackStep* s = from; s != end; ++s) {
        if (s->q < 0) continue;
        if (++groups > kPrunedGroups) break;
        const int need = s->need;
        // The dates of the group, and those of two members or more: a member's others miss
        // only the dates it alone has.
        Word acc = 0, shared = 0;
        for (int t = 0; t < need; ++t) {
          const Word own = row[from[t].subject];
          shared |= acc & own;
          acc |= own;
        }
        const Word* far = &laterMask_[static_cast<std::size_t>(s->q) * dayCount_];
        const Word* near = &earlierMask_[static_cast<std::size_t>(s->q) * dayCount_];
        // Greedy picks from the left and from the right; those of the whole union are a
        // member's own whenever the others hold them all.
        const int days = s->shift;
        auto fromLeft = [&](Word bits, int& count) {
          Word picks = 0;
          count = 0;
          if (days > 0) {
            for (; bits != 0; ++count) {
              const Word first = bits & -bits;
              picks |= first;
              bits &= -(first << days);
            }
          } else {
            for (; bits != 0; bits &= far[std::countr_zero(bits)], ++count) picks |= bits & -bits;
          }
          return picks;
        };
        // Only the last need - 1 right picks meet the left ones; bits holds that many.
        auto fromRight = [&](Word bits) {
          Word picks = 0;
          if (days > 0) {
            for (int left = need - 1; left > 0; --left) {
              const Word last = Word{1} << (63 - std::countl_zero(bits));
              picks |= last;
              // The dates at least days below it; for a pick below days - 1 this keeps all, but
              // such a pick leaves no date for another, so it is the last taken.
              bits &= (last >> (days - 1)) - 1;
            }
          } else {
            for (int left = need - 1; left > 0; --left) {
              const int y = 63 - std::countl_zero(bits);
              picks |= Word{1} << y;
              bits &= near[y];
            }
          }
          return picks;
        };
        int allCount = 0;
        const Word allLeft = fromLeft(acc, allCount);
        Word allRight = 0;
        bool haveRight = false;
        // Both greedy ways pick count dates, need - 1 <= count <= need here. x stays when the
        // left picks before its range and the right ones after it make need - 1: for some a, the
        // first a left picks lie before it and the last need - 1 - a right ones after it.
        auto keeping = [&](Word fromLeftPicks, Word fromRightPicks) {
          Word keep = 0;
          for (Word afterLeft = ~Word{0};;) {
            if (fromRightPicks == 0) {
              keep |= afterLeft;
              break;
            }
            keep |= afterLeft & near[std::countr_zero(fromRightPicks)];
            fromRightPicks &= fromRightPicks - 1;
            afterLeft = far[std::countr_zero(fromLeftPicks)];
            fromLeftPicks &= fromLeftPicks - 1;
          }
          return keep;
        };
        // A member's keep lies within the union's: where the union's leaves one no date, the
        // group fails whatever the others lack.
        Word allKeep = ~Word{0};
        if (allCount - 1 < need) {
          // Fewer than need - 1 leave every date too few.
          if (allCount + 1 < need) {
            on |= s->subjects;
            return false;
          }
          allRight = fromRight(acc);
          haveRight = true;
          allKeep = keeping(allLeft, allRight);
          bool dead = false;
          for (int t = 0; t < need; ++t) dead |= (row[from[t].subject] & allKeep) == 0;
          if (dead) {
            on |= s->subjects;
            return false;
          }
        }
        for (int t = need - 1; t >= 0; --t) {
          const int m = from[t].subject;
          const Word others = acc & ~(row[m] & ~shared);
          int count = allCount;
          const bool leftShared = (allLeft & ~others) == 0;
          const Word left = leftShared ? allLeft : fromLeft(others, count);
          // A date takes at most two of a spaced choice's dates with it.
          if (count - 1 >= need) continue;
          if (!haveRight) {
            allRight = fromRight(acc);
            haveRight = true;
          }
          // The union's keep serves every member whose others hold both its picks.
          const Word keep =
              count + 1 < need ? 0
              : leftShared && (allRight & ~others) == 0
                  ? allKeep
                  : keeping(left, (allRight & ~others) == 0 ? allRight : fromRight(others));
          if ((row[m] & ~keep) != 0) {
            row[m] &= keep;
            on |= s->subjects;
          }
          if (row[m] == 0) {
            on |= s->subjects;
            return false;
          }
        }
      }
      if (on != 0) prunedLevels_[i] = Bit(i) | NarrowedBy(i, on);
    }
    return true;
  }

  // The last subject: each date left in its domain is a schedule.
  void PlaceLast(int i) {
    const std::atomic<bool>& stop = out_.stop();
    ForEachCandidate(i, [&](int j) {
      out_.Choose(i, j + 1);
      out_.Schedule(stop);
    });
    out_.choice(i) = 0;
  }

  // Subject i can never have date x: out of its domain at every depth up to
  // its own, so that no level counts as narrowing it by that date.
  void RuleOut(int i, int x) {
    for (int depth = 0; depth <= i; ++depth) Domain(depth, i)[x >> 6] &= ~(Word{1} << (x & 63));
  }

  // The later domains once subject i takes candidate j; false when one
  // empties, with `on` set to that subject (see BoundsHold).
  bool Narrow(int i, int j, Levels& on) {
    if constexpr (Words == 1 && HasTables) {
      // One word per subject, each depth's subjects side by side, as the rows'.
      const Word* cur = Domain(i, 0);
      Word* next = Domain(i + 1, 0);
      const Word* row = Row(i, j, 0);
      for (int m = i + 1; m < n_; ++m) {
        if ((next[m] = cur[m] & row[m]) == 0) {
          if (learn_) on = Bit(m);
          return false;
        }
      }
      return true;
    }
    const int x = position_[i][j];
    for (int m = i + 1; m < n_; ++m) {
      const Word* cur = Domain(i, m);
      Word* next = Domain(i + 1, m);
      Word any = 0;
      if constexpr (HasTables) {
        const Word* row = Row(i, j, m);
        for (int w = 0; w < W(); ++w) any |= next[w] = cur[w] & row[w];
      } else {
        for (int w = 0; w < W(); ++w) any |= next[w] = cur[w];
        if (const int q = qIndex_[m]; q >= 0)
          any = ClearRange(next, low_[q * dayCount_ + x], high_[q * dayCount_ + x]);
      }
      if (!any) {
        if (learn_) on = Bit(m);
        return false;
      }
    }
    return true;
  }

  // Clears bits [from, to) and says whether any bit is left.
  Word ClearRange(Word* bits, int from, int to) const {
    if (from < to) {
      const int first = from >> 6, last = (to - 1) >> 6;
      const Word head = ~Word{0} << (from & 63);
      const Word tail = ~Word{0} >> (63 - ((to - 1) & 63));
      if (first == last) {
        bits[first] &= ~(head & tail);
      } else {
        bits[first] &= ~head;
        for (int w = first + 1; w < last; ++w) bits[w] = 0;
        bits[last] &= ~tail;
      }
    }
    Word any = 0;
    for (int w = 0; w < W(); ++w) any |= bits[w];
    return any;
  }

  const Problem& p_;
  int n_;
  Reporter& out_;
  int dayCount_;
  int words_;
  StopCheck stop_;
  int maxC_ = 0;
  std::vector<std::vector<int>> position_;  // position_[m][j]: index of the date in `distinct`
  enum class Reading : std::uint8_t { InDateOrder, ByRank, ByPosition };
  std::vector<Reading> reading_;  // per subject: how ForEachCandidate finds them
  std::vector<int> rank_;         // per subject and date index: its candidate there, or -1
  std::vector<Word> domains_;
  std::shared_ptr<const std::vector<Word>> rows_;  // shared with the scouts
  const Word* rowData_ = nullptr;
  std::vector<Word> unionScratch_;
  std::vector<int> qs_;            // the positive preparation days, ascending
  std::vector<int> qIndex_;        // per subject: its days in qs_, or -1 for days <= 0
  std::vector<int> low_, high_;    // per qs_ and date: the range of dates too close
  std::vector<Word> laterMask_;    // the same in one word: the dates from high_ on
  std::vector<Word> earlierMask_;  // and those before low_
  bool shifts_ = false;            // whether the dates are consecutive days
  std::vector<Sampling> pruneSampling_;
  // Per level on the path: the levels its pruning rests on, itself among them; 0 for none.
  std::vector<Levels> prunedLevels_;
  // The pruning starts after this many nodes: a small search is over before it pays.
  std::int64_t pruneFrom_ = 0;
  // The spacing groups of the most days that the pruning looks at: wider ones cost more than
  // they took out on the plans measured, narrower ones left more to search.
  static constexpr int kPrunedGroups = 3;
  std::vector<int> byPrep_;  // the later subjects with days >= 1, most days first
  std::vector<PackStep> packSteps_;
  std::vector<int> packFrom_;         // per depth: its first step; packFrom_[depth + 1] ends them
  std::vector<bool> allLaterApart_;   // per depth: every later subject has days >= 1
  std::vector<int> apart_;            // the subjects after the first with days >= 1
  std::vector<int> laterApart_;       // per depth: where in apart_ the later ones start
  std::vector<Word> usedScratch_;     // dates taken in the matching
  std::vector<Word> visitedScratch_;  // dates seen on one augmenting search
  std::vector<int> owner_;            // a taken date's subject
  // Tests per sample: enough to see a failure rate of 1 in
  // kFailureShareThatPays a few times over.
  static constexpr int kSampleTests = 256;
  // A depth's first sample is short: a small search is over before a long one.
  static constexpr int kFirstSampleTests = 32;
  // A failure prunes a whole subtree, but every test is a pass over the
  // later subjects' domains; below one failure in this many tests the test is
  // taken as not paying for itself at that depth.
  static constexpr int kFailureShareThatPays = 64;
  // How many tests a depth skips before sampling again: long against a
  // sample, so sampling costs little, short against a big search, so a depth
  // where the test starts paying again gets it back.
  static constexpr int kRestTests = 1 << 14;
  std::vector<Sampling> sampling_;
  std::vector<Sampling> matchSampling_;
  bool bounds_;
  bool learn_;

  // Scouting.
  struct ScoutSearch {
    ScoutSearch(const BitsetSearch& leader, const PrefixLedger& ledger)
        : reporter(leader.n_, reports, &ledger.closedFlag(), 1),
          search(leader.p_, leader.distinct_, reporter, ScoutOptions(leader, ledger), &leader) {}
    static SearchOptions ScoutOptions(const BitsetSearch& leader, const PrefixLedger& ledger) {
      SearchOptions options;
      options.stop = &ledger.closedFlag();
      options.bounds = leader.bounds_;
      return options;
    }
    ScoutReports reports;
    Reporter reporter;
    BitsetSearch search;
  };
  // The scouts and their ledger. Ending it closes the ledger, waits for the scouts and counts
  // their nodes with the search's.
  struct Lookahead {
    Lookahead(std::uint64_t first, int maxAhead, Reporter& out)
        : ledger(first, maxAhead), out(out) {}
    Lookahead(const Lookahead&) = delete;
    Lookahead& operator=(const Lookahead&) = delete;
    ~Lookahead() {
      ledger.Close();
      for (std::thread& thread : threads) {
        if (thread.joinable()) thread.join();
      }
      for (const auto& scout : scouts) out.AddScoutNodes(scout->reporter.nodes());
    }
    PrefixLedger ledger;
    Reporter& out;
    std::vector<std::unique_ptr<ScoutSearch>> scouts;
    std::vector<std::thread> threads;
  };

  // The split: a depth with prefixes enough to share out, yet shallow, since every scout walks
  // the levels above it. Its keys pack each level's candidate, the first level highest, so that
  // they come in the search's order.
  void ChooseSplit(int given) {
    keyBits_ = std::max(1, static_cast<int>(std::bit_width(static_cast<unsigned>(maxC_ - 1))));
    double prefixes = 1;
    for (int depth = 1; depth <= n_ - 2 && depth * keyBits_ <= 64; ++depth) {
      prefixes *= static_cast<double>(p_.dates[depth - 1].size());
      if (given > 0 ? depth == given : depth >= kMinSplitDepth && prefixes >= kMinPrefixes) {
        splitDepth_ = depth;
        return;
      }
    }
  }
  std::uint64_t KeyOf(int depth) {
    std::uint64_t key = 0;
    for (int level = 0; level < depth; ++level)
      key = key << keyBits_ | static_cast<std::uint64_t>(out_.choice(level) - 1);
    return key;
  }
  // The last key below the choices of levels up to this one.
  std::uint64_t LastKeyBelow(int level) {
    const int rest = keyBits_ * (splitDepth_ - 1 - level);
    const std::uint64_t key = KeyOf(level + 1);
    return rest == 0 ? key : key << rest | ((std::uint64_t{1} << rest) - 1);
  }

  // At a prefix of the split depth: what a scout found below it, else the subtree searched. The
  // scouts start at the first such prefix.
  Levels PlaceOrRecall(int depth) {
    const std::uint64_t key = KeyOf(depth);
    if (!lookahead_ && !StartScouts(key)) return Place(depth);
    if (const auto ruledOutBy = lookahead_->ledger.Arrive(key, [this] { stop_.Now(); }))
      return *ruledOutBy;
    return Place(depth);
  }
  // False when there is no processor to spare: the search goes on without the split.
  bool StartScouts(std::uint64_t first) {
    // Asked of the system only here: it costs about as much as a short search.
    const int count =
        scoutCount_ >= 0 ? scoutCount_ : std::clamp(UsableProcessors() - 1, 0, kMaxScouts);
    if (count == 0) {
      splitDepth_ = -1;
      return false;
    }
    lookahead_ = std::make_unique<Lookahead>(
        first, scoutsFirst_ ? std::numeric_limits<int>::max() : kMaxAhead, out_);
    try {
      for (int s = 0; s < count; ++s) {
        ScoutSearch& scout = *lookahead_->scouts.emplace_back(
            std::make_unique<ScoutSearch>(*this, lookahead_->ledger));
        lookahead_->threads.emplace_back(
            [&search = scout.search, &ledger = lookahead_->ledger] { search.RunScout(ledger); });
      }
    } catch (const std::exception&) {
      // No thread or no memory for one more: the search goes on with those it has.
      if (lookahead_->scouts.size() > lookahead_->threads.size()) lookahead_->scouts.pop_back();
    }
    if (scoutsFirst_) {
      for (std::thread& thread : lookahead_->threads) thread.join();
    }
    return true;
  }

  // Place's walk down to the split depth, each prefix there claimed is worked out by Place. It
  // jumps back as Place does where a prefix's levels allow, since the search will too; anything
  // else counts as all levels, for a walk that skips nothing it need not.
  Levels Scout(int i) {
    Levels jump = kAllLevels;
    ForEachCandidate(i, [&](int j) {
      stop_.Step();
      out_.Choose(i, j + 1);
      if (ledger_->Passed(LastKeyBelow(i))) return true;
      Levels subjects = 0;
      if (!Admits(i, j, subjects)) return true;
      Levels below = kAllLevels;
      if (i + 1 < splitDepth_) {
        below = Scout(i + 1);
      } else if (const std::uint64_t key = KeyOf(i + 1); ledger_->Claim(key)) {
        try {
          below = Place(i + 1);
        } catch (const ScheduleBelow&) {
        }
        if (below == kAllLevels) {
          ledger_->SettleWith(key);
        } else {
          ledger_->SettleWithout(key, below);
        }
      }
      if (below != kAllLevels && !(below & Bit(i))) {
        jump = below;
        return false;
      }
      return !ledger_->closed();
    });
    return jump;
  }

  const std::vector<SearchDay>& distinct_;
  int scoutCount_;  // negative: as many as the processors allow
  std::int64_t scoutFrom_;
  bool scoutsFirst_;
  // How far the scouts may run ahead: prefixes settled that the search has not reached.
  static constexpr int kMaxAhead = 256;
  // Shallower, on the plans measured, the subtree of the first schedule held nearly all the work,
  // which the search does itself.
  static constexpr int kMinSplitDepth = 3;
  static constexpr double kMinPrefixes = 256;
  int splitDepth_ = -1;  // none
  int keyBits_ = 0;
  std::unique_ptr<Lookahead> lookahead_;
  PrefixLedger* ledger_ = nullptr;  // a scout's
};

// What a bitset search needs, in bytes: the rows of the tables, and the rest.
struct Footprint {
  double rows = 0;
  double rest = 0;
};

Footprint FootprintOf(const Problem& problem, std::size_t distinct) {
  double maxC = 0;
  std::vector<int> days;
  for (int k = 0; k < problem.n; ++k) {
    maxC = std::max(maxC, static_cast<double>(problem.dates[k].size()));
    if (problem.prepDays[k] > 0) days.push_back(problem.prepDays[k]);
  }
  std::sort(days.begin(), days.end());
  const double kinds = static_cast<double>(std::unique(days.begin(), days.end()) - days.begin());
  const double n = problem.n;
  const double bytes = static_cast<double>((distinct + 63) / 64 * sizeof(Word));
  const double dates = static_cast<double>(distinct);
  // The rest: domains, positions, the ranges, the candidates' ranks and the
  // spacing test's steps.
  return {n * maxC * n * bytes, (n + 1) * n * bytes + n * maxC * sizeof(int) +
                                    2 * kinds * dates * sizeof(int) + n * dates * sizeof(int) +
                                    n * n / 2 * sizeof(PackStep)};
}

// What the scouts' own domains and the like may take in all.
constexpr double kScoutBudgetBytes = double{std::size_t{64} << 20};

template <bool HasTables>
void SearchBitsets(const Problem& problem, const std::vector<SearchDay>& distinct,
                   Reporter& reporter, const SearchOptions& options) {
  if (distinct.size() <= 64) {
    BitsetSearch<1, HasTables>(problem, distinct, reporter, options).Run();
  } else {
    BitsetSearch<0, HasTables>(problem, distinct, reporter, options).Run();
  }
}

void Search(const Problem& problem, Reporter& reporter, const SearchOptions& options) {
  // A subject without a candidate leaves nothing to search, however large the rest.
  for (const auto& dates : problem.dates) {
    if (dates.empty()) return;
  }
  std::vector<SearchDay> distinct;
  std::size_t total = 0;
  for (const auto& dates : problem.dates) total += dates.size();
  distinct.reserve(total);
  for (const auto& dates : problem.dates)
    distinct.insert(distinct.end(), dates.begin(), dates.end());
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  const Footprint need = FootprintOf(problem, distinct.size());
  SearchOptions chosen = options;
  // Each scout has the rest of its own; the tables it shares.
  if (need.rest * (chosen.scouts < 0 ? kMaxScouts : chosen.scouts) > kScoutBudgetBytes)
    chosen.scouts = 0;
  if (need.rest > static_cast<double>(chosen.domainBudgetBytes)) {
    PairwiseSearch(problem, reporter, chosen).Run();
  } else if (need.rows + need.rest <= static_cast<double>(chosen.tableBudgetBytes)) {
    SearchBitsets<true>(problem, distinct, reporter, chosen);
  } else {
    SearchBitsets<false>(problem, distinct, reporter, chosen);
  }
}

}  // namespace

void RunSearch(const Plan& plan, int subjectCount, SearchState& state, SearchReports& reports,
               const SearchOptions& options) {
  const int n = std::max(subjectCount, 0);
  const Problem problem = ReadProblem(plan, n);
  Reporter reporter(n, reports, options.stop, options.firstPass);
  bool stopped = false;
  try {
    reporter.CheckStop();
    if (n == 0) {
      reporter.Schedule();
    } else {
      Search(problem, reporter, options);
    }
  } catch (const StopRequested&) {
    stopped = true;
  }
  reporter.Finish(state, stopped);
}

}  // namespace dorvena
