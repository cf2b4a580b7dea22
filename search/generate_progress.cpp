#include "search/generate_progress.h"

#include <algorithm>
#include <numeric>

namespace dorvena {

namespace {
// Past this, a level's slices are too thin to show in a percentage.
constexpr double kThinnestSlice = 1e-7;
}  // namespace

TreePosition::TreePosition(std::vector<int> candidateCounts, const ScheduleCount* count) {
  double slice = 1;
  for (const int candidates : candidateCounts) {
    if (candidates <= 0 || slice < kThinnestSlice) break;
    slice /= candidates;
    slice_.push_back(slice);
  }
  if (count == nullptr) return;
  if (count->exact() && count->schedules > 0) {
    exactTotal_ = static_cast<double>(count->schedules);
    return;
  }
  const std::vector<double>& subtrees = count->firstSubtrees;
  const double total = std::accumulate(subtrees.begin(), subtrees.end(), 0.0);
  // A count of another plan's candidates, or of none, says nothing here.
  if (candidateCounts.empty() || subtrees.size() != static_cast<std::size_t>(candidateCounts[0]) ||
      !(total > 0)) {
    return;
  }
  double sum = 0;
  for (const double subtree : subtrees) {
    before_.push_back(sum / total);
    own_.push_back(subtree / total);
    sum += subtree;
  }
}

double TreePosition::Share(std::int64_t found, std::span<const int> choice) const {
  if (exactTotal_ > 0) return std::min(1.0, static_cast<double>(found) / exactTotal_);
  return ShareBefore(choice);
}

double TreePosition::ShareBefore(std::span<const int> choice) const {
  double share = 0;
  const std::size_t levels = std::min(slice_.size(), choice.size());
  for (std::size_t k = 0; k < levels; ++k) share += (choice[k] - 1) * slice_[k];
  if (own_.empty() || levels == 0) return share;
  // Within the first level's subtree, the levels below by equal slices of it.
  const auto first = static_cast<std::size_t>(choice[0] - 1);
  const double within = (share - first * slice_[0]) / slice_[0];
  return before_[first] + own_[first] * within;
}

}  // namespace dorvena
