/*
 * Gives each subject index a repeatable colour and measures how well two colours stand apart. The
 * index sets a hue, which goes through HSL to RGB, and the lightness is then stepped until the
 * contrast with the assumed background suffices. The contrast ratio rests on relative luminance
 * and also decides between black and white text.
 */
#include "timeline/subject_colours.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace dorvena {

namespace {

double Linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(Rgb colour) {
  return 0.2126 * Linear(colour.red) + 0.7152 * Linear(colour.green) + 0.0722 * Linear(colour.blue);
}

// Hue 210, saturation 0.7 and lightness 0.45 give chroma 0.63, sector 3.5 and x 0.315, so m is
// 0.135 and the result {34, 115, 195}.
Rgb FromHsl(double hue, double saturation, double lightness) {
  const double chroma = (1 - std::abs(2 * lightness - 1)) * saturation;
  const double sector = hue / 60.0;  // [0, 6)
  const double x = chroma * (1 - std::abs(std::fmod(sector, 2.0) - 1));
  std::array<double, 3> rgb{};
  switch (static_cast<int>(sector)) {
    case 0:
      rgb = {chroma, x, 0};
      break;
    case 1:
      rgb = {x, chroma, 0};
      break;
    case 2:
      rgb = {0, chroma, x};
      break;
    case 3:
      rgb = {0, x, chroma};
      break;
    case 4:
      rgb = {x, 0, chroma};
      break;
    default:
      rgb = {chroma, 0, x};
      break;
  }
  const double m = lightness - chroma / 2;
  const auto channel = [m](double c) {
    return std::clamp(static_cast<int>(std::lround((c + m) * 255)), 0, 255);
  };
  return {channel(rgb[0]), channel(rgb[1]), channel(rgb[2])};
}

}  // namespace

Rgb SubjectColour(int index, bool darkBackground) {
  // The golden angle keeps any run of neighbours far apart on the colour
  // wheel however many subjects there are.
  constexpr double kGoldenAngle = 137.50776405;
  // Index 0 gets hue 210, index 1 about 347.5 and index 2 about 125, wrapped at 360. A negative
  // index counts as 0.
  const double hue = std::fmod(210.0 + std::max(index, 0) * kGoldenAngle, 360.0);
  const Rgb background = darkBackground ? Rgb{40, 40, 40} : Rgb{255, 255, 255};
  // From a middle lightness towards the background's opposite until the
  // contrast holds: yellow and green need darker shades than blue on white.
  double lightness = darkBackground ? 0.55 : 0.45;
  Rgb colour = FromHsl(hue, 0.7, lightness);
  // On white, 3:1 means a luminance of at most 0.30. The lightness bounds end the loop even where
  // no shade reaches the ratio.
  while (ContrastRatio(colour, background) < 3.0 && lightness > 0.05 && lightness < 0.95) {
    lightness += darkBackground ? 0.02 : -0.02;
    colour = FromHsl(hue, 0.7, lightness);
  }
  return colour;
}

Rgb TextColourOn(Rgb background) {
  constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255};
  return ContrastRatio(background, kBlack) >= ContrastRatio(background, kWhite) ? kBlack : kWhite;
}

double ContrastRatio(Rgb first, Rgb second) {
  const double a = Luminance(first), b = Luminance(second);
  // The lighter colour goes on top, so the argument order doesn't matter; black and white give
  // 1.05 / 0.05 = 21.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace dorvena
