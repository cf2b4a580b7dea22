#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "search/schedule_count.h"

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

// The share of all schedules that come before `choice` in lexicographic
// order. An exact count makes it the schedules found over the total. A count
// of the schedules under each of the first subject's candidates weighs the
// first level by them, as the subtrees of a plan can be lopsided; without one,
// and below the first level, positions are weighted alike: candidate j of
// subject k stands for the j-th of candidateCounts[k] equal slices of its
// parent's. The first few levels say it to a part in a million or so; the
// rest are left out.
class TreePosition {
 public:
  explicit TreePosition(std::vector<int> candidateCounts, const ScheduleCount* count = nullptr);
  // After schedule number `found`, at `choice`.
  double Share(std::int64_t found, std::span<const int> choice) const;

 private:
  double ShareBefore(std::span<const int> choice) const;

  std::vector<double> slice_;  // per level: the share one of its candidates stands for
  double exactTotal_ = 0;      // with an exact count
  // With counted subtrees: per candidate of the first subject, the share of
  // those before it and its own.
  std::vector<double> before_;
  std::vector<double> own_;
};

}  // namespace dorvena
