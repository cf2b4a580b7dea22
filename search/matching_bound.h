#pragma once

// The matching bound: the subjects that cannot share a date each have one.

#include <algorithm>
#include <bit>

#include "platform/runtime/assertions.h"
#include "search/bitset_search.h"

namespace dorvena {
namespace {

// Subjects m1 < m2 can share no date when prepDays[m2] >= 1, since
// Compatible(d, p, d, ...) is false for p >= 1 (before each exam, when
// either has days >= 1). From depth d on, subject d and every later subject
// with days >= 1 are therefore pairwise apart under either rule and need a
// date each: a matching of them into their domains' dates.
template <int Words, bool HasTables>
inline void BitsetSearch<Words, HasTables>::BuildMatching() {
  matchSampling_.assign(subjectCount_ + 1, {});
  laterApart_.assign(subjectCount_ + 1, subjectCount_);
  for (int m = subjectCount_ - 1; m >= 1; --m) {
    if (problem_.prepDays[m] >= 1) apart_.push_back(m);
  }
  std::reverse(apart_.begin(), apart_.end());
  for (int depth = 0, at = 0; depth < subjectCount_; ++depth) {
    while (at < static_cast<int>(apart_.size()) && apart_[at] <= depth) ++at;
    laterApart_[depth] = at;
  }
}

// Whether subject depth and the later subjects of apart_ can each have a
// date of its domain that none of the others has. Augmenting paths from
// one subject after another: once one finds none, no matching covers all.
template <int Words, bool HasTables>
inline bool BitsetSearch<Words, HasTables>::Matches(int depth, Subjects& on) {
  const int first = laterApart_[depth];
  if (first >= static_cast<int>(apart_.size())) return true;
  Word* used = usedScratch_.data();
  for (int w = 0; w < WordCount(); ++w) used[w] = 0;
  const bool tookOne = TakeFreeDate(depth, depth);
  DORVENA_ASSERT(tookOne);  // its domain is not empty
  for (auto m = apart_.begin() + first; m != apart_.end(); ++m) {
    if (TakeFreeDate(depth, *m)) continue;
    for (int w = 0; w < WordCount(); ++w) visitedScratch_[w] = 0;
    if (!Augment(depth, *m)) {
      if (tracksSets_) {
        on = Bit(depth);
        for (auto k = apart_.begin() + first; k != m + 1; ++k) on |= Bit(*k);
      }
      return false;
    }
  }
  return true;
}

template <int Words, bool HasTables>
inline bool BitsetSearch<Words, HasTables>::TakeFreeDate(int depth, int m) {
  const Word* dom = Domain(depth, m);
  Word* used = usedScratch_.data();
  for (int w = 0; w < WordCount(); ++w) {
    if (const Word free = dom[w] & ~used[w]) {
      const int x = (w << 6) + std::countr_zero(free);
      Set(used, x);
      owner_[x] = m;
      return true;
    }
  }
  return false;
}

template <int Words, bool HasTables>
inline bool BitsetSearch<Words, HasTables>::Augment(int depth, int m) {
  if (TakeFreeDate(depth, m)) return true;
  const Word* dom = Domain(depth, m);
  Word* visited = visitedScratch_.data();
  for (int w = 0; w < WordCount(); ++w) {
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

}  // namespace
}  // namespace dorvena
