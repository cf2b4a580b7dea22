#pragma once

#include <string>

namespace dorvena {

// A subject as the Tantárgyak… window lists it: its marked days and its
// preparation days, the current subject's as the calendar and the box have them.
struct SubjectRow {
  std::string name;
  int dates = 0;
  int prepDays = 0;
  friend bool operator==(const SubjectRow&, const SubjectRow&) = default;
};

// "Math – 3 nap, felkészülés: 7 nap"
std::string SubjectRowText(const SubjectRow& row);

// What a removal asks first; empty for a subject without dates, which goes
// without a question.
std::string RemoveQuestion(const SubjectRow& row);

// Which of the window's buttons work for the selected row (-1 for none) of count.
struct SubjectButtons {
  bool rename = false;
  bool remove = false;
  bool up = false;
  bool down = false;
  friend bool operator==(const SubjectButtons&, const SubjectButtons&) = default;
};
SubjectButtons ButtonsFor(int selected, int count);

}  // namespace dorvena
