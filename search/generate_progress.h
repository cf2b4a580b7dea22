#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

namespace dorvena {

// How far a Generate has got, for a progress display: written by the search's
// thread after each schedule, read by another.
struct GenerateProgress {
  // The share of the search tree behind the last schedule, in the search's
  // lexicographic order.
  std::atomic<double> share{0};
  // The schedule lines written so far.
  std::atomic<std::uint64_t> bytes{0};
};

// The share of all choice tuples that come before `choice` in lexicographic
// order, each level's positions weighted alike: candidate j of subject k
// stands for the j-th of candidateCounts[k] equal slices of its parent's.
// The first few levels say it to a part in a million or so; the rest are
// left out.
class TreePosition {
 public:
  explicit TreePosition(std::vector<int> candidateCounts);
  double ShareBefore(std::span<const int> choice) const;

 private:
  std::vector<double> slice_;  // per level: the share one of its candidates stands for
};

}  // namespace dorvena
