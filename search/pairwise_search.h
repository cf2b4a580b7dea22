#pragma once

// The search for plans too large for the domains to be kept as bitsets.

#include <algorithm>
#include <compare>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/runtime/assertions.h"
#include "search/sampling.h"
#include "search/search.h"
#include "search/search_context.h"

namespace dorvena {
namespace {

// For plans whose domains would not fit once per depth, let alone the tables:
// each later subject's candidates are kept once, as counts of the earlier
// choices that rule them out, which backtracking counts down again. A choice
// that leaves a later subject no candidate is dropped at once (forward
// checking), and one that leaves the later subjects too few dates, spaced or
// each their own, as the bitset search's bounds would (pairwise_bounds.h); in
// memory that grows with the candidates alone. That search's dead ends, early
// pruning, scouts and solver need at most 64 subjects, which pass the budget
// only with hundreds of thousands of dates: this search goes without them.
class PairwiseSearch {
 public:
  PairwiseSearch(const Problem& problem, const std::vector<SearchDay>& distinct, Reporter& reporter,
                 const SearchOptions& options)
      : problem_(problem),
        distinct_(distinct),
        out_(reporter),
        // A step narrows the later subjects, and where the bounds run goes
        // through every later candidate.
        stop_(options, SearchTuning::kPairwiseStepsPerLook / std::max(StepCost(problem), 1L)),
        bounds_(options.bounds),
        ruledOutBy_(problem.subjectCount),
        candidatesLeft_(problem.subjectCount),
        byDate_(problem.subjectCount),
        dayIndex_(problem.subjectCount) {
    for (int m = 0; m < problem_.subjectCount; ++m) {
      const auto& dates = problem_.dates[m];
      ruledOutBy_[m].assign(dates.size(), 0);
      candidatesLeft_[m] = static_cast<int>(dates.size());
      for (std::size_t j = 0; j < dates.size(); ++j) {
        byDate_[m].push_back({dates[j], static_cast<int>(j)});
        dayIndex_[m].push_back(static_cast<int>(
            std::lower_bound(distinct.begin(), distinct.end(), dates[j]) - distinct.begin()));
      }
      std::sort(byDate_[m].begin(), byDate_[m].end());
      if (problem_.prepDays[m] > 0) spaced_.push_back(m);
    }
    // Before each exam an earlier subject's own days rule out dates of any later one.
    if (problem_.rule == PrepDaysRule::BeforeEachExam && !spaced_.empty()) {
      spaced_.resize(problem_.subjectCount);
      for (int m = 0; m < problem_.subjectCount; ++m) spaced_[m] = m;
    }
    BuildBounds();
  }

  // Every subject has a candidate; the caller saw to it.
  void Run() {
    if (bounds_ && (!Packs(0) || !Matches(0))) return;
    Place(0);
  }

 private:
  struct DatedCandidate {
    SearchDay date;
    int position;
    auto operator<=>(const DatedCandidate&) const = default;
  };

  static long StepCost(const Problem& problem) {
    long candidates = 0;
    for (const auto& dates : problem.dates) candidates += static_cast<long>(dates.size());
    return problem.subjectCount + candidates;
  }

  // With fewer than four subjects left the bounds see no more than placing
  // them does, as in the bitset search.
  void Place(int i) {
    if (i == problem_.subjectCount) {
      out_.Schedule();
      return;
    }
    const auto& dates = problem_.dates[i];
    for (std::size_t j = 0; j < dates.size(); ++j) {
      stop_.Step();
      if (ruledOutBy_[i][j] != 0) continue;
      out_.Choose(i, static_cast<int>(j) + 1);
      const auto narrowed = Narrow(i, dates[j]);
      if (narrowed == spaced_.end() &&
          (!bounds_ || problem_.subjectCount - i < 4 || BoundsHold(i + 1)))
        Place(i + 1);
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
      ForEachTooClose(i, *m, d, [&](int j) {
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
      ForEachTooClose(i, *m, d, [&](int j) {
        DORVENA_ASSERT(ruledOutBy_[*m][j] > 0);  // Narrow counted it
        if (--ruledOutBy_[*m][j] == 0) ++candidatesLeft_[*m];
      });
    }
  }
  // f(j) for each candidate j of the later subject m too close to date d of
  // subject i: less than m's days from d in list order; before each exam less
  // than i's days before d or m's after it, d itself when either has any.
  template <class F>
  void ForEachTooClose(int i, int m, SearchDay d, F&& f) const {
    const auto& sorted = byDate_[m];
    std::int64_t back = problem_.prepDays[m], forward = back;
    if (problem_.rule == PrepDaysRule::BeforeEachExam) {
      if (problem_.prepDays[i] <= 0 && problem_.prepDays[m] <= 0) return;
      back = std::max(problem_.prepDays[i], 1);
      forward = std::max(problem_.prepDays[m], 1);
    }
    // The dates from d - back + 1 up to d + forward - 1, clamped to the search's.
    const auto first = std::lower_bound(
        sorted.begin(), sorted.end(),
        DatedCandidate{static_cast<SearchDay>(std::max<std::int64_t>(
                           std::int64_t{d} - back + 1, std::numeric_limits<SearchDay>::min())),
                       std::numeric_limits<int>::min()});
    for (auto c = first; c != sorted.end() && std::int64_t{c->date} - d < forward; ++c)
      f(c->position);
  }

  // A candidate is in its subject's domain while no choice rules it out.
  bool Left(int m, int j) const { return ruledOutBy_[m][j] == 0; }

  // pairwise_bounds.h
  void BuildBounds();
  // Inlined: a call per node, where the bounds rest, cost a search they do not
  // cut a few per cent.
  [[gnu::always_inline]] bool BoundsHold(int depth);
  bool Packs(int depth);
  void AddDomain(int m);
  bool Fits(int days, int need) const;
  int FirstSetFrom(int x) const;
  bool Matches(int depth);
  bool TakeFreeDate(int m);
  bool Augment(int m);

  const Problem& problem_;
  const std::vector<SearchDay>& distinct_;
  Reporter& out_;
  StopCheck stop_;
  bool bounds_;
  // Per subject and candidate: how many of the choices so far rule it out.
  std::vector<std::vector<int>> ruledOutBy_;
  std::vector<int> candidatesLeft_;                  // per subject: those ruled out by none
  std::vector<std::vector<DatedCandidate>> byDate_;  // per subject: its candidates by date
  // The subjects whose candidates a choice can rule out: those with days >= 1, or before each
  // exam every one when any has.
  std::vector<int> spaced_;
  std::vector<std::vector<int>> dayIndex_;  // per subject and candidate: its date's in distinct_

  // The bounds' state (pairwise_bounds.h).
  // The subjects with days >= 1 that the spacing test holds, most days first: those after the
  // first in list order, every one before each exam; of equal days the
  // latest first.
  std::vector<int> byPrep_;
  std::vector<int> runs_;                    // where in byPrep_ each days start, then its end
  std::vector<int> apart_;                   // those after the first, in list order
  std::vector<int> laterApart_;              // per depth: where in apart_ the later ones start
  std::vector<bool> allLaterApart_;          // per depth: every later subject has days >= 1
  std::vector<Word> dates_;                  // the union of domains the spacing test fits in
  std::size_t firstWord_ = 0, endWord_ = 0;  // the words of dates_ it has set
  std::vector<int> owner_;                   // per date: the subject the matching gave it
  std::vector<std::uint32_t> takenIn_, visitedIn_;  // per date: the matching, the path last there
  std::uint32_t matching_ = 0, path_ = 0;
  std::vector<Sampling> sampling_, matchSampling_;
};

}  // namespace
}  // namespace dorvena
