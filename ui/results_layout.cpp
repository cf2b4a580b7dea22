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
                            int neededGridWidth) {
  const int room = std::max(1, clientWidth - kGridLeft - kRightMargin);
  const int taller = std::max(0, clientHeight - kResultsClientHeight);
  const int wider = std::max(0, clientWidth - kResultsClientWidth);
  return {kGridLeft,
          kGridTop,
          std::min(std::max(designedGridWidth, neededGridWidth), room),
          kGridHeight + taller,
          kOkLeft + wider / 2,
          kOkTop + taller};
}

}  // namespace dorvena
