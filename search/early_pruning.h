#pragma once

// The early pruning: dates taken out of the later domains before the search
// meets them.

#include <bit>
#include <cstdint>

#include "platform/runtime/assertions.h"
#include "search/bitset_search.h"
#include "search/spaced_picks.h"

namespace dorvena {
namespace {

// After subject i's choice, takes out of the later domains each date that, taken, leaves its
// spacing group too few dates (see Packs); false when a domain empties, with `on` as in
// BoundsHold. Only the groups of the most days, where nearly all spacing failures are. A date x
// of a member stays while the others' dates at least q from x hold a date for each but the
// member: greedy picks from the left are the most that fit before any point, those from the
// right the most after it. A removal rests on the group's domains, hence on the levels that
// narrowed them, which prunedLevels_ keeps for the dead ends. For at most 64 dates, once the
// search has run a while, and where the spacing test pays at that depth.
template <int Words, bool HasTables>
inline bool BitsetSearch<Words, HasTables>::PruneWherePays(int i, Subjects& on) {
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
template <int Words, bool HasTables>
bool BitsetSearch<Words, HasTables>::Prune(int i, Subjects& on) {
  if constexpr (Words == 1) {
    const int depth = i + 1;
    Word* row = Domain(depth, 0);
    // A group's members are the subjects of its steps from the depth's own on.
    const PackStep* const from = packSteps_.data() + packFrom_[depth];
    const PackStep* const end = packSteps_.data() + packFrom_[depth + 1];
    int groups = 0;
    for (const PackStep* s = from; s != end; ++s) {
      if (s->spacing < 0) continue;
      if (++groups > SearchTuning::kPrunedGroups) break;
      if (!PruneGroup(row, from, *s, on)) return false;
    }
    if (on != 0) prunedLevels_[i] = Bit(i) | NarrowedBy(i, on);
  }
  return true;
}

// One group's part of Prune: members are its steps from the depth's own on, row the domains at
// the depth. False when the group fails.
template <int Words, bool HasTables>
inline bool BitsetSearch<Words, HasTables>::PruneGroup(Word* row, const PackStep* members,
                                                       const PackStep& group, Subjects& on) {
  const int need = group.need;
  // The dates of the group, and those of two members or more: a member's others miss
  // only the dates it alone has.
  Word acc = 0, shared = 0;
  for (int t = 0; t < need; ++t) {
    const Word own = row[members[t].subject];
    shared |= acc & own;
    acc |= own;
  }
  // Greedy picks from the left and from the right; those of the whole union are a
  // member's own whenever the others hold them all. Only the last need - 1 right picks
  // meet the left ones. Both greedy ways pick count dates, need - 1 <= count <= need where
  // a keep is taken.
  const SpacedDates spacing{group.shift,
                            &laterMask_[static_cast<std::size_t>(group.spacing) * dayCount_],
                            &earlierMask_[static_cast<std::size_t>(group.spacing) * dayCount_]};
  auto fromLeft = [&](Word bits, int& count) { return PicksFromLeft(bits, spacing, count); };
  auto fromRight = [&](Word bits) { return PicksFromRight(bits, spacing, need - 1); };
  auto keeping = [&](Word leftPicks, Word rightPicks) {
    return KeptDates(leftPicks, rightPicks, spacing);
  };
  int allCount = 0;
  const Word allLeft = fromLeft(acc, allCount);
  Word allRight = 0;
  bool haveRight = false;
  // A member's keep lies within the union's: where the union's leaves one no date, the
  // group fails whatever the others lack.
  Word allKeep = ~Word{0};
  if (allCount - 1 < need) {
    // Fewer than need - 1 leave every date too few.
    if (allCount + 1 < need) {
      on |= group.subjects;
      return false;
    }
    allRight = fromRight(acc);
    haveRight = true;
    allKeep = keeping(allLeft, allRight);
    bool dead = false;
    for (int t = 0; t < need; ++t) dead |= (row[members[t].subject] & allKeep) == 0;
    if (dead) {
      on |= group.subjects;
      return false;
    }
  }
  for (int t = need - 1; t >= 0; --t) {
    const int m = members[t].subject;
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
    const Word keep = count + 1 < need ? 0
                      : leftShared && (allRight & ~others) == 0
                          ? allKeep
                          : keeping(left, (allRight & ~others) == 0 ? allRight : fromRight(others));
    if ((row[m] & ~keep) != 0) {
      row[m] &= keep;
      on |= group.subjects;
    }
    if (row[m] == 0) {
      on |= group.subjects;
      return false;
    }
  }
  return true;
}

}  // namespace
}  // namespace dorvena
