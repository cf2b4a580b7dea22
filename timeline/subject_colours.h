#pragma once

namespace dorvena {

struct Rgb {
  int red, green, blue;  // [0, 255]
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Subject `index`'s colour (from 0), the same in every window that tells the
// subjects apart by colour. Neighbouring subjects differ most; a dark
// background gets lighter shades, so that both keep a contrast of at least
// 3:1 to their background, as thin marks need.
Rgb SubjectColour(int index, bool darkBackground);

// Black or white, whichever reads better on the colour.
Rgb TextColourOn(Rgb background);

// The contrast ratio of two colours, 1 to 21.
double ContrastRatio(Rgb first, Rgb second);

}  // namespace dorvena
