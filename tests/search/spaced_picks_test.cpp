#include "search/spaced_picks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace dorvena {
namespace {

using Bits = std::uint64_t;

// Dates on these days (ascending), a spacing, and the masks the search builds
// for them; with consecutive days the spacing may also be a shift.
struct Dates {
  std::vector<int> days;
  int spacing = 1;
  std::vector<Bits> later, earlier;

  Dates(std::vector<int> dayList, int spacingDays)
      : days(std::move(dayList)), spacing(spacingDays) {
    for (int x = 0; x < Count(); ++x) {
      Bits after = 0, before = 0;
      for (int y = 0; y < Count(); ++y) {
        if (days[y] >= days[x] + spacing) after |= Bits{1} << y;
        if (days[y] <= days[x] - spacing) before |= Bits{1} << y;
      }
      later.push_back(after);
      earlier.push_back(before);
    }
  }
  int Count() const { return static_cast<int>(days.size()); }
  Bits All() const { return (Bits{1} << Count()) - 1; }
  SpacedDates Masks(bool shifted) const {
    return {shifted ? spacing : 0, later.data(), earlier.data()};
  }
  // The dates at least the spacing away from date x, before or after it.
  Bits ApartFrom(int x) const {
    Bits apart = 0;
    for (int y = 0; y < Count(); ++y) {
      if (std::abs(days[y] - days[x]) >= spacing) apart |= Bits{1} << y;
    }
    return apart;
  }
  // The most dates of bits pairwise at least the spacing apart, by trying
  // every subset.
  int MostSpaced(Bits bits) const {
    int most = 0;
    for (Bits subset = bits;; subset = (subset - 1) & bits) {
      bool spaced = true;
      for (Bits a = subset; a != 0 && spaced; a &= a - 1) {
        for (Bits b = a & (a - 1); b != 0 && spaced; b &= b - 1) {
          spaced = std::abs(days[std::countr_zero(a)] - days[std::countr_zero(b)]) >= spacing;
        }
      }
      if (spaced) most = std::max(most, std::popcount(subset));
      if (subset == 0) break;
    }
    return most;
  }
};

Bits Below(int x) { return (Bits{1} << x) - 1; }
Bits Above(int x) { return ~Below(x + 1); }

// Small plans' dates: consecutive days, read both as a shift and by the masks,
// or days with gaps, by the masks; a spacing of 1 to 6 days and random subsets.
template <class Check>
void ForSmallCases(Check&& check) {
  std::mt19937_64 rng(27);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 400; ++round) {
    const bool consecutive = round % 2 == 0;
    const int count = pick(1, 11);
    std::vector<int> days;
    for (int day = 0; static_cast<int>(days.size()) < count; day += consecutive ? 1 : pick(1, 4))
      days.push_back(day);
    const Dates dates(days, pick(1, 6));
    for (int shifted = 0; shifted <= (consecutive ? 1 : 0); ++shifted) {
      for (int subset = 0; subset < 8; ++subset) {
        const Bits bits = std::uniform_int_distribution<Bits>(0, dates.All())(rng);
        SCOPED_TRACE("round " + std::to_string(round) + (shifted ? ", shifted" : "") + ", bits " +
                     std::to_string(bits));
        check(dates, dates.Masks(shifted != 0), bits);
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

TEST(SpacedPicks, FromTheLeftAsManyAsFitBeforeEveryDate) {
  ForSmallCases([](const Dates& dates, const SpacedDates& masks, Bits bits) {
    int count = -1;
    const Bits picks = PicksFromLeft(bits, masks, count);
    EXPECT_EQ(picks & ~bits, 0u);
    EXPECT_EQ(count, std::popcount(picks));
    EXPECT_EQ(count, dates.MostSpaced(bits));
    for (int x = 0; x < dates.Count(); ++x) {
      EXPECT_EQ(std::popcount(picks & Below(x)), dates.MostSpaced(bits & Below(x))) << "date " << x;
    }
  });
}

TEST(SpacedPicks, FromTheRightAsManyAsFitAfterEveryDateUpToTheCount) {
  ForSmallCases([](const Dates& dates, const SpacedDates& masks, Bits bits) {
    for (int count = 0; count <= dates.MostSpaced(bits); ++count) {
      const Bits picks = PicksFromRight(bits, masks, count);
      EXPECT_EQ(picks & ~bits, 0u);
      EXPECT_EQ(std::popcount(picks), count);
      for (int x = 0; x < dates.Count(); ++x) {
        EXPECT_EQ(std::popcount(picks & Above(x)),
                  std::min(count, dates.MostSpaced(bits & Above(x))))
            << "date " << x << ", count " << count;
      }
    }
  });
}

// What the pruning keeps of a member's dates where the others' picks number
// need - 1 or need: exactly the dates x around which the others still hold
// need - 1 dates spaced from each other and from x.
TEST(SpacedPicks, KeepsExactlyTheDatesThatLeaveRoomForTheOthers) {
  ForSmallCases([](const Dates& dates, const SpacedDates& masks, Bits bits) {
    int count = 0;
    const Bits left = PicksFromLeft(bits, masks, count);
    for (const int need : {count, count + 1}) {
      if (need < 1) continue;
      const Bits kept = KeptDates(left, PicksFromRight(bits, masks, need - 1), masks);
      Bits expected = 0;
      for (int x = 0; x < dates.Count(); ++x) {
        if (dates.MostSpaced(bits & dates.ApartFrom(x)) >= need - 1) expected |= Bits{1} << x;
      }
      EXPECT_EQ(kept & dates.All(), expected) << "need " << need;
    }
  });
}

}  // namespace
}  // namespace dorvena
