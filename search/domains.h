#pragma once

// The domains and the compatibility tables: the dates left to each later
// subject, and how a choice narrows them.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "search/bitset_search.h"

namespace dorvena {
namespace {

template <int Words, bool HasTables>
inline void BitsetSearch<Words, HasTables>::BuildPositions(const std::vector<SearchDay>& distinct) {
  position_.resize(subjectCount_);
  domains_.assign(static_cast<std::size_t>(subjectCount_ + 1) * subjectCount_ * WordCount(), 0);
  for (int m = 0; m < subjectCount_; ++m) {
    position_[m].reserve(problem_.dates[m].size());
    for (SearchDay d : problem_.dates[m]) {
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
  reading_.assign(subjectCount_, Reading::ByPosition);
  rank_.assign(static_cast<std::size_t>(subjectCount_) * dayCount_, -1);
  for (int m = 0; m < subjectCount_; ++m) {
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
template <int Words, bool HasTables>
inline void BitsetSearch<Words, HasTables>::BuildRows() {
  auto rows = std::make_shared<std::vector<Word>>(static_cast<std::size_t>(subjectCount_) *
                                                  mostCandidates_ * subjectCount_ * WordCount());
  for (int i = 0; i < subjectCount_; ++i) {
    for (std::size_t j = 0; j < problem_.dates[i].size(); ++j) {
      const int x = position_[i][j];
      for (int m = i + 1; m < subjectCount_; ++m) {
        Word* row =
            &(*rows)[((static_cast<std::size_t>(i) * mostCandidates_ + j) * subjectCount_ + m) *
                     WordCount()];
        const Word* own = Domain(0, m);
        for (int w = 0; w < WordCount(); ++w) row[w] = own[w];
        if (int low, high; TooClose(i, m, x, low, high)) ClearRange(row, low, high);
      }
    }
  }
  rows_ = std::move(rows);
}

// For each preparation days q > 0 of a subject (spacings_), and each date x: the
// dates less than q before x start at low_, those less than q after it end
// before high_ (|date - x| < q, see Compatible).
template <int Words, bool HasTables>
inline void BitsetSearch<Words, HasTables>::BuildRanges(const std::vector<SearchDay>& distinct) {
  spacingIndex_.assign(subjectCount_, -1);
  for (int m = 0; m < subjectCount_; ++m) {
    if (problem_.prepDays[m] > 0) spacings_.push_back(problem_.prepDays[m]);
  }
  // Before each exam, days <= 0 beside more still keep x itself: a spacing of 1.
  if (beforeEachExam_ && !spacings_.empty()) spacings_.push_back(1);
  std::sort(spacings_.begin(), spacings_.end());
  spacings_.erase(std::unique(spacings_.begin(), spacings_.end()), spacings_.end());
  auto indexOf = [&](int days) {
    return static_cast<int>(std::lower_bound(spacings_.begin(), spacings_.end(), days) -
                            spacings_.begin());
  };
  nearIndex_.assign(subjectCount_, -1);
  for (int m = 0; m < subjectCount_; ++m) {
    if (problem_.prepDays[m] > 0) spacingIndex_[m] = indexOf(problem_.prepDays[m]);
    if (beforeEachExam_ && !spacings_.empty())
      nearIndex_[m] = indexOf(std::max(problem_.prepDays[m], 1));
  }
  low_.resize(spacings_.size() * dayCount_);
  high_.resize(spacings_.size() * dayCount_);
  if (Words == 1) {
    laterMask_.resize(spacings_.size() * dayCount_);
    earlierMask_.resize(spacings_.size() * dayCount_);
    // Where the dates are consecutive days, those from d + q on are the bits q above d's.
    shifts_ = distinct.back() - distinct.front() + 1 == dayCount_;
  }
  for (std::size_t spacing = 0; spacing < spacings_.size(); ++spacing) {
    // Both ends move forward with x.
    for (int x = 0, low = 0, high = 0; x < dayCount_; ++x) {
      const std::int64_t d = distinct[x];
      while (distinct[low] < d - spacings_[spacing] + 1) ++low;
      while (high < dayCount_ && distinct[high] < d + spacings_[spacing]) ++high;
      low_[spacing * dayCount_ + x] = low;
      high_[spacing * dayCount_ + x] = high;
      if (Words == 1) {
        laterMask_[spacing * dayCount_ + x] = high < 64 ? ~Word{0} << high : 0;
        earlierMask_[spacing * dayCount_ + x] = (Word{1} << low) - 1;
      }
    }
  }
}

// The dates of a later subject m too close to date x of subject i: from low up
// to, not including, high. False when there are none. In list order m's days
// reach both ways; before each exam i's reach back and m's forward, both
// taking x itself when either has any (see Compatible).
template <int Words, bool HasTables>
inline bool BitsetSearch<Words, HasTables>::TooClose(int i, int m, int x, int& low,
                                                     int& high) const {
  int back = spacingIndex_[m], forward = back;
  if (beforeEachExam_) {
    if (spacingIndex_[i] < 0 && spacingIndex_[m] < 0) return false;
    back = nearIndex_[i];
    forward = nearIndex_[m];
  } else if (back < 0) {
    return false;
  }
  low = low_[static_cast<std::size_t>(back) * dayCount_ + x];
  high = high_[static_cast<std::size_t>(forward) * dayCount_ + x];
  return true;
}

template <int Words, bool HasTables>
inline int BitsetSearch<Words, HasTables>::FirstSetFrom(const Word* bits, int x) const {
  if (x >= dayCount_) return dayCount_;
  int w = x >> 6;
  Word word = bits[w] & (~Word{0} << (x & 63));
  while (word == 0) {
    if (++w >= WordCount()) return dayCount_;
    word = bits[w];
  }
  return (w << 6) + std::countr_zero(word);
}

// Calls f(j) for each candidate j of subject i left in its domain, in list
// order, until f returns false if it returns anything. The positions are gathered into a mask
// first: testing them one by one branches unpredictably.
template <int Words, bool HasTables>
template <class F>
inline void BitsetSearch<Words, HasTables>::ForEachCandidate(int i, F&& f) {
  const Word* mine = Domain(i, i);
  const Reading reading = reading_[i];
  const int* rank = &rank_[static_cast<std::size_t>(i) * dayCount_];
  if (reading == Reading::InDateOrder) {
    for (int w = 0; w < WordCount(); ++w) {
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
    for (int w = 0; w < WordCount(); ++w) {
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

// The later domains once subject i takes candidate j; false when one
// empties, with `on` set to that subject (see BoundsHold).
template <int Words, bool HasTables>
inline bool BitsetSearch<Words, HasTables>::Narrow(int i, int j, Subjects& on) {
  if constexpr (Words == 1 && HasTables) {
    // One word per subject, each depth's subjects side by side, as the rows'.
    const Word* cur = Domain(i, 0);
    Word* next = Domain(i + 1, 0);
    const Word* row = Row(i, j, 0);
    for (int m = i + 1; m < subjectCount_; ++m) {
      if ((next[m] = cur[m] & row[m]) == 0) {
        if (tracksSets_) on = Bit(m);
        return false;
      }
    }
    return true;
  }
  const int x = position_[i][j];
  for (int m = i + 1; m < subjectCount_; ++m) {
    const Word* cur = Domain(i, m);
    Word* next = Domain(i + 1, m);
    Word any = 0;
    if constexpr (HasTables) {
      const Word* row = Row(i, j, m);
      for (int w = 0; w < WordCount(); ++w) any |= next[w] = cur[w] & row[w];
    } else {
      for (int w = 0; w < WordCount(); ++w) any |= next[w] = cur[w];
      if (int low, high; TooClose(i, m, x, low, high)) any = ClearRange(next, low, high);
    }
    if (!any) {
      if (tracksSets_) on = Bit(m);
      return false;
    }
  }
  return true;
}

// Clears bits [from, to) and says whether any bit is left.
template <int Words, bool HasTables>
inline Word BitsetSearch<Words, HasTables>::ClearRange(Word* bits, int from, int to) const {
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
  for (int w = 0; w < WordCount(); ++w) any |= bits[w];
  return any;
}

}  // namespace
}  // namespace dorvena
