/*
 * Turns a subject's row into the texts the subjects window shows, and a selected index into the
 * buttons that may be used, without touching a widget.
 */
#include "ui/subjects_model.h"

#include "platform/runtime/translation.h"

namespace dorvena {

std::string SubjectRowText(const SubjectRow& row) {
  return FillIn(TranslatedText("Subjects", "%1 – %2 nap, felkészülés: %3 nap"),
                {row.name, std::to_string(row.dates), std::to_string(row.prepDays)});
}

std::string RemoveQuestion(const SubjectRow& row) {
  if (row.dates == 0) return {};
  return FillIn(TranslatedText("Subjects", "Törli a(z) „%1” tantárgyat és %2 megjelölt napját?"),
                {row.name, std::to_string(row.dates)});
}

SubjectButtons ButtonsFor(int selected, int count) {
  if (selected < 0 || selected >= count) return {};
  // With a count of 3, row 0 can only go down and row 2 only up.
  return {true, true, selected > 0, selected + 1 < count};
}

}  // namespace dorvena
