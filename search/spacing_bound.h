#pragma once

// The spacing bound: the later subjects still fit in the dates left to them
// with the days they need between them.

#include <algorithm>
#include <bit>
#include <cstdint>

#include "search/bitset_search.h"

namespace dorvena {
namespace {

// The subjects with days >= 1 by their days, most first, for the spacing
// test; and per depth whether every later subject has days >= 1.
template <int Words, bool HasTables>
inline void BitsetSearch<Words, HasTables>::BuildPacking() {
  sampling_.assign(subjectCount_ + 1, {});
  for (int m = beforeEachExam_ ? 0 : 1; m < subjectCount_; ++m) {
    if (problem_.prepDays[m] > 0) byPrep_.push_back(m);
  }
  std::stable_sort(byPrep_.begin(), byPrep_.end(),
                   [&](int a, int b) { return problem_.prepDays[a] > problem_.prepDays[b]; });
  // Per depth, the subject there, then the later ones among them, each with the test that
  // follows it when it is the last of its days there. Before each exam the subject there is
  // one of the later ones, in its place by its days: the first of them leads.
  packFrom_.assign(subjectCount_ + 1, 0);
  for (int depth = 0; depth < subjectCount_; ++depth) {
    packFrom_[depth] = static_cast<int>(packSteps_.size());
    int lead = depth;
    if (beforeEachExam_) {
      const auto first =
          std::find_if(byPrep_.begin(), byPrep_.end(), [&](int m) { return m >= depth; });
      if (first != byPrep_.end()) lead = *first;
    }
    Subjects subjects = tracksSets_ ? Bit(lead) : 0;
    int need = 1;
    packSteps_.push_back({lead, -1, need, 0, subjects});
    for (const int m : byPrep_) {
      if (m < depth || m == lead) continue;
      if (tracksSets_) subjects |= Bit(m);
      packSteps_.push_back({m, -1, ++need, 0, subjects});
    }
    for (std::size_t at = packFrom_[depth] + 1; at < packSteps_.size(); ++at) {
      const int m = packSteps_[at].subject;
      if (at + 1 == packSteps_.size() ||
          problem_.prepDays[packSteps_[at + 1].subject] != problem_.prepDays[m]) {
        packSteps_[at].spacing = spacingIndex_[m];
        if (shifts_ && problem_.prepDays[m] < 64) packSteps_[at].shift = problem_.prepDays[m];
      }
    }
  }
  packFrom_[subjectCount_] = static_cast<int>(packSteps_.size());
  allLaterApart_.assign(subjectCount_ + 1, false);
  for (int d = subjectCount_ - 2; d >= 0 && problem_.prepDays[d + 1] > 0; --d)
    allLaterApart_[d] = true;
}

// Spacing. For a threshold q, subject depth and the later subjects with
// days >= q keep pairwise at least q apart, whatever their order in time,
// as only the later one's days count; one with fewer days may stand closer
// to an earlier one, so it is left out. Before each exam the second in time
// of two counts, so only subjects with days >= q, depth's own too, are kept
// q apart; the step that leads holds the first of them. Each q among their days is tried,
// the largest first, each set holding the last one's.
// Sound: a schedule gives those s subjects s dates of their domains, pairwise
// >= q apart; taking dates in time order, each the first >= q after the
// last taken, fits at least as many as any such choice, so fewer than s: none.
template <int Words, bool HasTables>
inline bool BitsetSearch<Words, HasTables>::Packs(int depth, Subjects& on) {
  if constexpr (Words == 1) {
    return PacksRow(depth, Domain(depth, 0), on);
  } else {
    const PackStep* step = packSteps_.data() + packFrom_[depth] + 1;
    const PackStep* const end = packSteps_.data() + packFrom_[depth + 1];
    Word* all = unionScratch_.data();
    const Word* first = Domain(depth, step[-1].subject);
    for (int w = 0; w < WordCount(); ++w) all[w] = first[w];
    for (; step != end; ++step) {
      const Word* dom = Domain(depth, step->subject);
      for (int w = 0; w < WordCount(); ++w) all[w] |= dom[w];
      if (step->spacing >= 0 && !Fits(all, step->spacing, step->need)) {
        on = step->subjects;
        return false;
      }
    }
    return true;
  }
}

// The same for at most 64 dates, row[m] holding subject m's.
template <int Words, bool HasTables>
inline bool BitsetSearch<Words, HasTables>::PacksRow(int depth, const Word* row,
                                                     Subjects& on) const {
  const PackStep* step = packSteps_.data() + packFrom_[depth] + 1;
  const PackStep* const end = packSteps_.data() + packFrom_[depth + 1];
  Word all = row[step[-1].subject];
  for (; step != end; ++step) {
    all |= row[step->subject];
    if (step->spacing >= 0 && !FitsInWord(all, *step)) {
      on = step->subjects;
      return false;
    }
  }
  return true;
}

// Whether need dates of bits pairwise at least spacings_[spacing] apart exist.
template <int Words, bool HasTables>
inline bool BitsetSearch<Words, HasTables>::Fits(const Word* bits, int spacing, int need) const {
  const int* next = &high_[static_cast<std::size_t>(spacing) * dayCount_];
  for (int x = FirstSetFrom(bits, 0); x < dayCount_; x = FirstSetFrom(bits, next[x])) {
    if (--need == 0) return true;
  }
  return false;
}

// The same for at most 64 dates, with the step's threshold and count.
template <int Words, bool HasTables>
inline bool BitsetSearch<Words, HasTables>::FitsInWord(Word bits, const PackStep& step) const {
  int need = step.need;
  if (const int days = step.shift; days > 0) {
    while (bits != 0) {
      if (--need == 0) return true;
      bits &= -((bits & -bits) << days);
    }
    return false;
  }
  const Word* later = &laterMask_[static_cast<std::size_t>(step.spacing) * dayCount_];
  while (bits != 0) {
    if (--need == 0) return true;
    bits &= later[std::countr_zero(bits)];
  }
  return false;
}

}  // namespace
}  // namespace dorvena
