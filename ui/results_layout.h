#pragma once

namespace dorvena {

// Where the results window puts its grid and its Ok button in a client area
// of the given size. At the designed size a grid of the designed width
// (75 pixels per subject) keeps its designed place; a grid that needs more
// grows to the right up to the window's edge, where it scrolls sideways. The
// grid grows downwards and the button keeps its distance to the bottom and
// stays centred as the window grows. The bar of fixed dates, when it has a
// height, takes the grid's place as wide as the grid may grow, and moves the
// grid down by its height and a gap, the grid's bottom staying where it was.
// The note under the grid keeps clear of the Ok row: the grid gives up its
// height for it down to its least, and beyond that the client area needs
// leastClientHeight.
struct ResultsLayout {
  int gridLeft, gridTop, gridWidth, gridHeight;
  int okLeft, okTop;
  int barLeft, barTop, barWidth;
  int noteTop;
  int leastClientHeight;
};

inline constexpr int kResultsClientWidth = 536;
inline constexpr int kResultsClientHeight = 348;
inline constexpr int kResultsBarGap = 4;
// Between the grid and the window's right edge.
inline constexpr int kResultsRightMargin = 8;
// The grid keeps room for its names and two schedules however tall the bar.
inline constexpr int kResultsLeastGridHeight = 3 * 24 + 2;

ResultsLayout LayOutResults(int clientWidth, int clientHeight, int designedGridWidth,
                            int neededGridWidth, int barHeight = 0, int noteHeight = 0);

}  // namespace dorvena
