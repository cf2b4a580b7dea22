#include "ui/results_layout.h"

#include <algorithm>

namespace dorvena {

namespace {
constexpr int kGridLeft = 104;
constexpr int kGridTop = 80;
constexpr int kGridHeight = 129;
constexpr int kOkLeft = 224;
constexpr int kOkTop = 240;
constexpr int kRightMargin = 8;
}  // namespace

ResultsLayout LayOutResults(int clientWidth, int clientHeight, int designedGridWidth,
                            int neededGridWidth, int barHeight) {
  const int room = std::max(1, clientWidth - kGridLeft - kRightMargin);
  const int taller = std::max(0, clientHeight - kResultsClientHeight);
  const int wider = std::max(0, clientWidth - kResultsClientWidth);
  const int down = barHeight > 0 ? barHeight + kResultsBarGap : 0;
  return {kGridLeft,
          kGridTop + down,
          std::min(std::max(designedGridWidth, neededGridWidth), room),
          std::max(kGridHeight + taller - down, kResultsLeastGridHeight),
          kOkLeft + wider / 2,
          kOkTop + taller,
          kGridLeft,
          kGridTop,
          room};
}

}  // namespace dorvena
