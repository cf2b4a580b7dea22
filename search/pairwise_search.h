#pragma once

// The search for plans too large for the domains to be kept as bitsets.

#include <algorithm>
#include <compare>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/runtime/assertions.h"
#include "search/search.h"
#include "search/search_context.h"

namespace dorvena {
namespace {

// For plans whose domains would not fit, let alone the tables: each later
// subject's candidates are kept as counts of the earlier choices that rule
// them out, so a choice that leaves a later subject no candidate is dropped at
// once (forward checking) with memory for the candidates alone.
class PairwiseSearch {
 public:
  PairwiseSearch(const Problem& problem, Reporter& reporter, const SearchOptions& options)
      : problem_(problem),
        out_(reporter),
        stop_(options, SearchTuning::kPairwiseStepsPerLook / std::max(problem.subjectCount, 1)),
        ruledOutBy_(problem.subjectCount),
        candidatesLeft_(problem.subjectCount),
        byDate_(problem.subjectCount) {
    for (int m = 0; m < problem_.subjectCount; ++m) {
      const auto& dates = problem_.dates[m];
      ruledOutBy_[m].assign(dates.size(), 0);
      candidatesLeft_[m] = static_cast<int>(dates.size());
      for (std::size_t j = 0; j < dates.size(); ++j)
        byDate_[m].push_back({dates[j], static_cast<int>(j)});
      std::sort(byDate_[m].begin(), byDate_[m].end());
      if (problem_.prepDays[m] > 0) spaced_.push_back(m);
    }
    // Before each exam an earlier subject's own days rule out dates of any later one.
    if (problem_.rule == PrepDaysRule::BeforeEachExam && !spaced_.empty()) {
      spaced_.resize(problem_.subjectCount);
      for (int m = 0; m < problem_.subjectCount; ++m) spaced_[m] = m;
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

  const Problem& problem_;
  Reporter& out_;
  StopCheck stop_;
  // Per subject and candidate: how many of the choices so far rule it out.
  std::vector<std::vector<int>> ruledOutBy_;
  std::vector<int> candidatesLeft_;                  // per subject: those ruled out by none
  std::vector<std::vector<DatedCandidate>> byDate_;  // per subject: its candidates by date
  // The subjects whose candidates a choice can rule out: those with days >= 1, or before each
  // exam every one when any has.
  std::vector<int> spaced_;
};

}  // namespace
}  // namespace dorvena
