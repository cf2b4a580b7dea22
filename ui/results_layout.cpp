/*
 * Computes the places of the results window's grid, button, bar and note from the client size
 * alone, without touching a widget. Growth beyond the designed size is added to the designed
 * coordinates; a smaller client area counts as the designed one, except for the width left to the
 * grid.
 */
#include "ui/results_layout.h"

#include <algorithm>

namespace dorvena {

namespace {
constexpr int kGridLeft = 104;
constexpr int kGridTop = 80;
constexpr int kGridHeight = 129;
constexpr int kOkLeft = 224;
constexpr int kOkTop = 240;
constexpr int kNoteGap = 4;  // above the note and below it
}  // namespace

ResultsLayout LayOutResults(int clientWidth, int clientHeight, int designedGridWidth,
                            int neededGridWidth, int barHeight, int noteHeight) {
  const int room = std::max(1, clientWidth - kGridLeft - kResultsRightMargin);
  const int taller = std::max(0, clientHeight - kResultsClientHeight);
  const int wider = std::max(0, clientWidth - kResultsClientWidth);
  const int down = barHeight > 0 ? barHeight + kResultsBarGap : 0;
  const int gridTop = kGridTop + down;
  const int okTop = kOkTop + taller;
  const int below = kNoteGap + std::max(0, noteHeight) + kNoteGap;
  // The second bound bites once the note is taller than 23 pixels at the designed height: 240 - (4
  // + 24 + 4) = 208, against 209.
  const int gridBottom = std::min(kGridTop + kGridHeight + taller, okTop - below);
  const int gridHeight = std::max(gridBottom - gridTop, kResultsLeastGridHeight);
  // With a bar of 60 and a note of 20: 80 + 64 + 74 + 28 - 240 = 6, so the least height is 354.
  const int lacking = std::max(0, kGridTop + down + kResultsLeastGridHeight + below - kOkTop);
  return {kGridLeft,
          gridTop,
          std::min(std::max(designedGridWidth, neededGridWidth), room),
          gridHeight,
          kOkLeft + wider / 2,
          okTop,
          kGridLeft,
          kGridTop,
          room,
          gridTop + gridHeight + kNoteGap,
          kResultsClientHeight + lacking};
}

}  // namespace dorvena
