#include "search/generate_progress.h"

#include <algorithm>

namespace dorvena {

namespace {
// Past this, a level's slices are too thin to show in a percentage.
constexpr double kThinnestSlice = 1e-7;
}  // namespace

TreePosition::TreePosition(std::vector<int> candidateCounts) {
  double slice = 1;
  for (const int count : candidateCounts) {
    if (count <= 0 || slice < kThinnestSlice) break;
    slice /= count;
    slice_.push_back(slice);
  }
}

double TreePosition::ShareBefore(std::span<const int> choice) const {
  double share = 0;
  const std::size_t levels = std::min(slice_.size(), choice.size());
  for (std::size_t k = 0; k < levels; ++k) share += (choice[k] - 1) * slice_[k];
  return share;
}

}  // namespace dorvena
