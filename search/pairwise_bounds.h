#pragma once

// The spacing and matching bounds of the pairwise search: those of
// spacing_bound.h and matching_bound.h, over domains kept once as counts
// rather than as bitsets per depth.

#include <algorithm>
#include <bit>
#include <cstdint>

#include "platform/runtime/assertions.h"
#include "search/pairwise_search.h"

namespace dorvena {
namespace {

inline void PairwiseSearch::BuildBounds() {
  const int n = problem_.subjectCount;
  for (int m = 1; m < n; ++m) {
    if (problem_.prepDays[m] > 0) apart_.push_back(m);
  }
  if (problem_.rule == PrepDaysRule::BeforeEachExam && n > 0 && problem_.prepDays[0] > 0)
    byPrep_.push_back(0);
  byPrep_.insert(byPrep_.end(), apart_.begin(), apart_.end());
  // Those of equal days latest first, so that a depth's later ones start each run.
  std::sort(byPrep_.begin(), byPrep_.end(), [&](int a, int b) {
    return problem_.prepDays[a] != problem_.prepDays[b]
               ? problem_.prepDays[a] > problem_.prepDays[b]
               : a > b;
  });
  for (std::size_t at = 0; at < byPrep_.size(); ++at) {
    if (at == 0 || problem_.prepDays[byPrep_[at]] != problem_.prepDays[byPrep_[at - 1]])
      runs_.push_back(static_cast<int>(at));
  }
  runs_.push_back(static_cast<int>(byPrep_.size()));
  laterApart_.assign(n + 1, static_cast<int>(apart_.size()));
  for (int depth = 0, at = 0; depth < n; ++depth) {
    while (at < static_cast<int>(apart_.size()) && apart_[at] <= depth) ++at;
    laterApart_[depth] = at;
  }
  allLaterApart_.assign(n + 1, false);
  for (int d = n - 2; d >= 0 && problem_.prepDays[d + 1] > 0; --d) allLaterApart_[d] = true;
  const std::size_t count = distinct_.size();
  dates_.assign((count + 63) / 64, 0);
  owner_.assign(count, 0);
  takenIn_.assign(count, 0);
  visitedIn_.assign(count, 0);
  sampling_.assign(n + 1, {});
  matchSampling_.assign(n + 1, {});
}

// Both bounds at a depth, where each pays, as the bitset search runs them
// (bounds.h): the matching only where a later subject with days <= 0 is left
// out of the spacing test.
inline bool PairwiseSearch::BoundsHold(int depth) {
  if (!WhereItPays(sampling_[depth], [&] { return Packs(depth); })) return false;
  if (allLaterApart_[depth]) return true;
  return WhereItPays(matchSampling_[depth], [&] { return Matches(depth); });
}

// Spacing, as spacing_bound.h argues it sound: for each days q of the later
// subjects, subject depth and the later ones with days >= q need as many dates
// of their domains pairwise q apart; before each exam subject depth only with
// days >= q itself. The largest q first, each union holding the last one's.
inline bool PairwiseSearch::Packs(int depth) {
  const bool depthsOwn = problem_.rule == PrepDaysRule::ListOrder;
  // The later subjects of the test are those listed after this one.
  const int after = depthsOwn ? depth : depth - 1;
  firstWord_ = dates_.size();
  endWord_ = 0;
  if (depthsOwn) AddDomain(depth);
  int need = depthsOwn ? 1 : 0;
  bool fits = true;
  for (std::size_t run = 0; fits && run + 1 < runs_.size(); ++run) {
    const int before = need;
    for (int at = runs_[run]; at < runs_[run + 1] && byPrep_[at] > after; ++at) {
      AddDomain(byPrep_[at]);
      ++need;
    }
    fits = need == before || Fits(problem_.prepDays[byPrep_[runs_[run]]], need);
  }
  if (firstWord_ < endWord_)
    std::fill(dates_.begin() + static_cast<std::ptrdiff_t>(firstWord_),
              dates_.begin() + static_cast<std::ptrdiff_t>(endWord_), 0);
  return fits;
}

inline void PairwiseSearch::AddDomain(int m) {
  const std::vector<int>& at = dayIndex_[m];
  for (std::size_t j = 0; j < at.size(); ++j) {
    if (!Left(m, static_cast<int>(j))) continue;
    const std::size_t w = static_cast<std::size_t>(at[j]) >> 6;
    dates_[w] |= Word{1} << (at[j] & 63);
    firstWord_ = std::min(firstWord_, w);
    endWord_ = std::max(endWord_, w + 1);
  }
}

// Whether need dates of the union lie pairwise at least `days` apart: greedy
// picks from the earliest, each the first at least `days` after the last. The
// union is set from firstWord_ to endWord_.
inline bool PairwiseSearch::Fits(int days, int need) const {
  const int count = static_cast<int>(distinct_.size());
  for (int x = FirstSetFrom(static_cast<int>(firstWord_ << 6)); x < count;) {
    if (--need == 0) return true;
    const std::int64_t far = std::int64_t{distinct_[x]} + days;
    x = FirstSetFrom(static_cast<int>(
        std::lower_bound(distinct_.begin() + x, distinct_.end(), far,
                         [](SearchDay d, std::int64_t value) { return d < value; }) -
        distinct_.begin()));
  }
  return false;
}

inline int PairwiseSearch::FirstSetFrom(int x) const {
  const int count = static_cast<int>(distinct_.size());
  if (x >= count) return count;
  std::size_t w = static_cast<std::size_t>(x) >> 6;
  if (w >= endWord_) return count;
  Word word = dates_[w] & (~Word{0} << (x & 63));
  while (word == 0) {
    if (++w >= endWord_) return count;
    word = dates_[w];
  }
  return static_cast<int>(w << 6) + std::countr_zero(word);
}

// Matching, as matching_bound.h argues it sound: subject depth and the later
// subjects with days >= 1 can share no date, so each needs one of its domain
// that none of the others has. Augmenting paths from one subject after
// another: once one finds none, no matching covers all (Berge). The dates'
// marks are stamps, so that a test clears nothing.
inline bool PairwiseSearch::Matches(int depth) {
  const auto first = apart_.cbegin() + laterApart_[depth];
  if (first == apart_.cend()) return true;
  if (++matching_ == 0) {
    std::fill(takenIn_.begin(), takenIn_.end(), 0);
    matching_ = 1;
  }
  const bool tookOne = TakeFreeDate(depth);
  DORVENA_ASSERT(tookOne);  // its domain is not empty
  for (auto m = first; m != apart_.cend(); ++m) {
    if (TakeFreeDate(*m)) continue;
    if (++path_ == 0) {
      std::fill(visitedIn_.begin(), visitedIn_.end(), 0);
      path_ = 1;
    }
    if (!Augment(*m)) return false;
  }
  return true;
}

inline bool PairwiseSearch::TakeFreeDate(int m) {
  const std::vector<int>& at = dayIndex_[m];
  for (std::size_t j = 0; j < at.size(); ++j) {
    if (Left(m, static_cast<int>(j)) && takenIn_[at[j]] != matching_) {
      takenIn_[at[j]] = matching_;
      owner_[at[j]] = m;
      return true;
    }
  }
  return false;
}

// Every date left to m is taken (TakeFreeDate found none free).
inline bool PairwiseSearch::Augment(int m) {
  if (TakeFreeDate(m)) return true;
  const std::vector<int>& at = dayIndex_[m];
  for (std::size_t j = 0; j < at.size(); ++j) {
    const int x = at[j];
    if (!Left(m, static_cast<int>(j)) || visitedIn_[x] == path_) continue;
    visitedIn_[x] = path_;
    if (Augment(owner_[x])) {
      owner_[x] = m;
      return true;
    }
  }
  return false;
}

}  // namespace
}  // namespace dorvena
