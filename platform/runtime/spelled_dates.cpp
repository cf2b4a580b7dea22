/*
 * Spells dates in Hungarian, passing each text through TranslatedText when it is used; the static
 * tables hold only the untranslated words. DateWithWeekday checks the date, derives the weekday
 * with std::chrono and takes the month from MonthName. The weekday orders differ: kWeekdays starts
 * on Sunday, WeekdayLetters on Monday, so an index for one does not fit the other.
 */
#include "platform/runtime/spelled_dates.h"

#include <chrono>

#include "platform/runtime/translation.h"

namespace dorvena {

std::string MonthName(int month) {
  static constexpr const char* kMonths[] = {DORVENA_TRANSLATE_NOOP("Calendar", "január"),
                                            DORVENA_TRANSLATE_NOOP("Calendar", "február"),
                                            DORVENA_TRANSLATE_NOOP("Calendar", "március"),
                                            DORVENA_TRANSLATE_NOOP("Calendar", "április"),
                                            DORVENA_TRANSLATE_NOOP("Calendar", "május"),
                                            DORVENA_TRANSLATE_NOOP("Calendar", "június"),
                                            DORVENA_TRANSLATE_NOOP("Calendar", "július"),
                                            DORVENA_TRANSLATE_NOOP("Calendar", "augusztus"),
                                            DORVENA_TRANSLATE_NOOP("Calendar", "szeptember"),
                                            DORVENA_TRANSLATE_NOOP("Calendar", "október"),
                                            DORVENA_TRANSLATE_NOOP("Calendar", "november"),
                                            DORVENA_TRANSLATE_NOOP("Calendar", "december")};
  // The index is not checked here: callers keep month within 1 to 12, as DateWithWeekday does.
  return TranslatedText("Calendar", kMonths[month - 1]);
}

std::string DateWithWeekday(int year, int month, int day) {
  namespace chr = std::chrono;
  // From Sunday, as std::chrono counts weekdays.
  static constexpr const char* kWeekdays[] = {
      DORVENA_TRANSLATE_NOOP("Calendar", "vasárnap"),  DORVENA_TRANSLATE_NOOP("Calendar", "hétfő"),
      DORVENA_TRANSLATE_NOOP("Calendar", "kedd"),      DORVENA_TRANSLATE_NOOP("Calendar", "szerda"),
      DORVENA_TRANSLATE_NOOP("Calendar", "csütörtök"), DORVENA_TRANSLATE_NOOP("Calendar", "péntek"),
      DORVENA_TRANSLATE_NOOP("Calendar", "szombat")};
  // Comes before the casts, which would turn a negative number into a huge unsigned one.
  if (month < 1 || month > 12 || day < 1) return "";
  const chr::year_month_day date{chr::year{year}, chr::month{static_cast<unsigned>(month)},
                                 chr::day{static_cast<unsigned>(day)}};
  // Refuses days the month lacks, such as 29 February 2027. Without it sys_days would roll on to 1
  // March.
  if (!date.ok()) return "";
  // Gives 0 for Sunday to 6 for Saturday, matching the table: 24 June 2027 gives 4, "csütörtök".
  const unsigned weekday = chr::weekday{chr::sys_days{date}}.c_encoding();
  return FillIn(TranslatedText("Calendar", "%1. %2 %3., %4"),
                {std::to_string(year), MonthName(month), std::to_string(day),
                 TranslatedText("Calendar", kWeekdays[weekday])});
}

std::array<std::string, 7> WeekdayLetters() {
  // Szerda and szombat share "Sz", so it takes the third letter to tell their columns apart.
  return {TranslatedText("Calendar", "H"),   TranslatedText("Calendar", "K"),
          TranslatedText("Calendar", "Sze"), TranslatedText("Calendar", "Cs"),
          TranslatedText("Calendar", "P"),   TranslatedText("Calendar", "Szo"),
          TranslatedText("Calendar", "V")};
}

}  // namespace dorvena
