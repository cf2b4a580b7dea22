#pragma once

// The early pruning's steps on one word of dates (bit x for the x-th date):
// greedy picks of dates pairwise at least a spacing apart, and the dates that
// leave room for enough of them around themselves.

#include <bit>
#include <cstdint>

#include "platform/runtime/assertions.h"

namespace dorvena {
namespace {

// A spacing over at most 64 dates.
struct SpacedDates {
  // Above 0, the dates are consecutive days and the spacing is this many bits.
  int shift = 0;
  // later[x]: the dates at least the spacing after date x; earlier[x]: those
  // at least the spacing before it.
  const std::uint64_t* later = nullptr;
  const std::uint64_t* earlier = nullptr;
};

// Greedy picks from the left: the first date, then each time the first at
// least the spacing after the last pick; count is how many. Before any date
// they are as many as any spaced choice of the dates there.
[[gnu::always_inline]] inline std::uint64_t PicksFromLeft(std::uint64_t bits,
                                                          const SpacedDates& spacing, int& count) {
  std::uint64_t picks = 0;
  count = 0;
  if (const int days = spacing.shift; days > 0) {
    for (; bits != 0; ++count) {
      const std::uint64_t first = bits & -bits;
      picks |= first;
      bits &= -(first << days);
    }
  } else {
    for (; bits != 0; bits &= spacing.later[std::countr_zero(bits)], ++count) picks |= bits & -bits;
  }
  return picks;
}

// The first `count` greedy picks from the right: the last date, then each time
// the last at least the spacing before the last pick; bits holds that many.
// After any date they are as many as any spaced choice of the dates there, up
// to count.
[[gnu::always_inline]] inline std::uint64_t PicksFromRight(std::uint64_t bits,
                                                           const SpacedDates& spacing, int count) {
  std::uint64_t picks = 0;
  if (const int days = spacing.shift; days > 0) {
    for (int left = count; left > 0; --left) {
      DORVENA_ASSERT(bits != 0);
      const std::uint64_t last = std::uint64_t{1} << (63 - std::countl_zero(bits));
      picks |= last;
      // The dates at least days below it; for a pick below days - 1 this keeps all, but
      // such a pick leaves no date for another, so it is the last taken.
      bits &= (last >> (days - 1)) - 1;
    }
  } else {
    for (int left = count; left > 0; --left) {
      DORVENA_ASSERT(bits != 0);
      const int y = 63 - std::countl_zero(bits);
      picks |= std::uint64_t{1} << y;
      bits &= spacing.earlier[y];
    }
  }
  return picks;
}

// Of a set of dates whose greedy picks are leftPicks and rightPicks (its need - 1
// right ones, with at least as many left ones): the dates x around which need -
// 1 of them stay spaced and at least the spacing from x. Those are the x for
// which, for some a, the first a left picks lie before x's range and the last
// need - 1 - a right ones after it.
[[gnu::always_inline]] inline std::uint64_t KeptDates(std::uint64_t leftPicks,
                                                      std::uint64_t rightPicks,
                                                      const SpacedDates& spacing) {
  std::uint64_t keep = 0;
  for (std::uint64_t afterLeft = ~std::uint64_t{0};;) {
    if (rightPicks == 0) {
      keep |= afterLeft;
      break;
    }
    keep |= afterLeft & spacing.earlier[std::countr_zero(rightPicks)];
    rightPicks &= rightPicks - 1;
    DORVENA_ASSERT(leftPicks != 0);
    afterLeft = spacing.later[std::countr_zero(leftPicks)];
    leftPicks &= leftPicks - 1;
  }
  return keep;
}

}  // namespace
}  // namespace dorvena
