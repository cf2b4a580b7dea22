#pragma once

// The bounds a candidate has to pass, and where each pays for itself.

#include "search/bitset_search.h"

namespace dorvena {
namespace {

// Whether subject i may take candidate j: the later domains narrowed, and the bounds on them,
// with `on` as in BoundsHold. With two subjects left the bounds see no more than placing them
// does. Inlined, the bounds' lambdas and all, into the scouts' walk as well as Place's loop: out
// of line, the bounds cost the short searches 3 to 7%.
template <int Words, bool HasTables>
inline bool BitsetSearch<Words, HasTables>::Admits(int i, int j, Subjects& on) {
  return Narrow(i, j, on) && (!bounds_ || subjectCount_ - i < 4 || BoundsHold(i + 1, on));
}

// Both bounds at a depth; on failure `on` holds the subjects whose domains
// it rests on (bit m for subject m; only while the sets are tracked).
template <int Words, bool HasTables>
inline bool BitsetSearch<Words, HasTables>::BoundsHold(int depth, Subjects& on) {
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

}  // namespace
}  // namespace dorvena
