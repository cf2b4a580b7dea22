#pragma once

// The dead-end sets and the backjumping they allow.

#include <atomic>
#include <bit>
#include <span>

#include "platform/runtime/assertions.h"
#include "search/bitset_search.h"

namespace dorvena {
namespace {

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
// level.

// The levels before depth that narrowed the domain of any of these
// subjects (bit m for subject m).
// Found from the domains kept per depth: those of the levels on the
// current path stand until the level takes its next candidate.
template <int Words, bool HasTables>
inline Levels BitsetSearch<Words, HasTables>::NarrowedBy(int depth, Subjects subjects) {
  Levels levels = 0;
  for (int k = 0; k < depth; ++k) {
    for (Subjects left = subjects & ~((Bit(k) << 1) - 1); left != 0; left &= left - 1) {
      const int m = std::countr_zero(left);
      const Word* before = Domain(k, m);
      const Word* after = Domain(k + 1, m);
      Word lost = 0;
      for (int w = 0; w < WordCount(); ++w) lost |= before[w] ^ after[w];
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
template <int Words, bool HasTables>
inline Levels BitsetSearch<Words, HasTables>::Place(int i) {
  if (i == subjectCount_ - 1) {
    PlaceLast(i);
    return kAllLevels;  // its domain is never empty (PlaceLast checks)
  }
  // The levels this dead end rests on, and the subjects whose narrowing by
  // the levels before i it rests on, i among them for the candidates gone.
  Levels why = 0;
  Subjects on = Bit(i);
  Levels jump = 0;
  bool found = !tracksSets_, jumped = false;
  Enter(i);
  ForEachCandidate(i, [&](int j) {
    stop_.Step();
    if (out_.nodes() >= askAt_) [[unlikely]] {
      if (const Levels ruledOut = AskOracle(i); ruledOut != kAllLevels) {
        jump = ruledOut;
        jumped = true;
        return false;
      }
    }
    Subjects subjects = 0;
    if (!Admits(i, j, subjects)) {
      on |= subjects;
      return true;
    }
    out_.Choose(i, j + 1);
    if (i + 1 == subjectCount_ - 1) {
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

// The last subject: each date left in its domain is a schedule.
template <int Words, bool HasTables>
inline void BitsetSearch<Words, HasTables>::PlaceLast(int i) {
  // The choices above it left it a date, or the search would not be here.
  DORVENA_ASSERT(FirstSetFrom(Domain(i, i), 0) < dayCount_);
  settled_ = subjectCount_;
  // Reported together: the schedules differ in this subject alone.
  int* const positions = lastScratch_.data();
  std::size_t count = 0;
  ForEachCandidate(i, [&](int j) { positions[count++] = j + 1; });
  out_.Schedules(std::span<const int>(positions, count), out_.stop());
  out_.choice(i) = 0;
}

// Subject i can never have date x: out of its domain at every depth up to
// its own, so that no level counts as narrowing it by that date.
template <int Words, bool HasTables>
inline void BitsetSearch<Words, HasTables>::RuleOut(int i, int x) {
  for (int depth = 0; depth <= i; ++depth) Domain(depth, i)[x >> 6] &= ~(Word{1} << (x & 63));
  if (oracle_) TellOracle(i, x);
}

}  // namespace
}  // namespace dorvena
