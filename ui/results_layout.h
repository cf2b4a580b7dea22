#pragma once

namespace dorvena {

// Where the results window puts its grid and its Ok button in a client area
// of the given size. At the designed size a grid of the designed width
// (75 pixels per subject) keeps its designed place; a grid that needs more
// grows to the right up to the window's edge, where it scrolls sideways. The
// grid grows downwards and the button keeps its distance to the bottom and
// stays centred as the window grows.
struct ResultsLayout {
  int gridLeft, gridTop, gridWidth, gridHeight;
  int okLeft, okTop;
};

inline constexpr int kResultsClientWidth = 536;
inline constexpr int kResultsClientHeight = 348;

ResultsLayout LayOutResults(int clientWidth, int clientHeight, int designedGridWidth,
                            int neededGridWidth);

}  // namespace dorvena
