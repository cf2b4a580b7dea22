/*
 * Holds the wording of the diagnosis and the means to look it up. An enumerator names each text,
 * the table gives its Hungarian source at the same position, and FillDiagnosisText uses the
 * enumerator as an index, translates the entry and fills in its arguments. A new text therefore
 * needs an enumerator before Count and an entry at the matching place in the table, which a check
 * at compile time enforces. Separators, quotation marks and the decimal sign are texts too, so a
 * translation can change them.
 */
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/runtime/translation.h"

namespace dorvena {

// What a plan with a schedule is told.
inline constexpr const char* kScheduleExistsSentence =
    DORVENA_TRANSLATE_NOOP("Diagnosis", "A feladatnak van megoldása.");

// Every text the diagnosis says, in the one table below, looked up in the
// user's language by the context "Diagnosis". %1, %2, ... are the arguments,
// in the order of FillDiagnosisText's list, as a translation's arguments are
// numbered.
enum class DiagnosisText : std::size_t {
  // The enumerators take their values from 0 upwards without gaps because they serve as indexes;
  // giving one a value of its own would break the lookup.
  ScheduleExists,
  NoDays,
  MoreWithoutDays,
  // Takes the two subjects and the second one's preparation days. It is the case of PairApart
  // where the widest gap is 0, so no gap is passed and the days are %3 here but %4 there.
  PairOnOneDay,
  PairApart,
  MorePairs,
  // %1 is a whole phrase made from Within or UntilStopped, not a number. The other texts that tell
  // of a time limit take it the same way.
  PairsUnchecked,
  WholeUndecided,
  // The subjects are %1 and the time phrase is %2, unlike in the texts where the phrase is the
  // only argument.
  SetUndecided,
  SetBlocked,
  Reason,
  // Leads offers that each give a schedule alone. The next two lead changes that do so only
  // together, and differ in whether single changes were all ruled out.
  SingleOffers,
  TogetherOffer,
  TogetherFound,
  // For a search for changes that ended without a result though its time had not run out;
  // NoChangeFound is the one that names the limit.
  NothingFound,
  NoChangeFound,
  NoChangesTogether,
  NoChangesTogetherInTime,
  TooManyTogether,
  // The five texts for adding a day take the subject and the offered day; they differ in how they
  // tell which other days would do as well.
  AddDay,
  AddDayOrEarlier,
  AddDayOrLater,
  // %3 is a filled OnOrBefore, OnOrAfter or FromTo, so those must read well inside this text's
  // brackets.
  AddDayInStretch,
  AddAnyDay,
  // The new number of days comes before the old one: %2 is what to lower it to, %3 what it is now.
  FewerPrepDays,
  // Adds the closing period to joined clauses, so the clause texts themselves must not end in one.
  Sentence,
  ChangeSeparator,
  // This and DatesInEvery take the finished list of subjects with their days and close the
  // sentence themselves.
  UnusedDates,
  DatesInEvery,
  EveryDateUsed,
  DatesUnchecked,
  // Serves both a subject with a list of days and a change that removes a single day, so it has no
  // closing period.
  SubjectDays,
  OnOrBefore,
  OnOrAfter,
  FromTo,
  ListSeparator,
  AndJoint,
  // %1 is the seconds as text, which may hold a fraction joined by DecimalSeparator, such as
  // "2,5".
  Within,
  UntilStopped,
  DecimalSeparator,
  // Used for a subject without a name; the two below are for a name that is unique and for one
  // that several subjects share.
  SubjectNumber,
  QuotedName,
  NumberedName,
  // Not a text but the number of texts, so it must stay last and have no entry in the table.
  Count
};

// The lookup goes by position and reads only the text; the id is there for the order check to
// compare.
struct DiagnosisTextEntry {
  DiagnosisText id;
  // The source wording; it is translated anew at each call of FillDiagnosisText, so the table
  // itself does not depend on the language.
  const char* text;
};

// The array takes its length from its entries, so a forgotten one is not noticed here but by the
// count in DiagnosisTextsInOrder. A pattern may use an argument twice, as the pair texts do with
// %2.
inline constexpr DiagnosisTextEntry kDiagnosisTexts[] = {
    {DiagnosisText::ScheduleExists, kScheduleExistsSentence},
    {DiagnosisText::NoDays,
     DORVENA_TRANSLATE_NOOP("Diagnosis", "%1: nincs egyetlen kijelölt napja sem.")},
    {DiagnosisText::MoreWithoutDays,
     DORVENA_TRANSLATE_NOOP("Diagnosis",
                            "… és még %1 további tantárgy, amelynek nincs kijelölt napja.")},
    {DiagnosisText::PairOnOneDay,
     DORVENA_TRANSLATE_NOOP(
         "Diagnosis",
         "%1 és %2: minden napjuk ugyanarra a napra esik, %2 felkészülési ideje viszont %3 nap.")},
    {DiagnosisText::PairApart,
     DORVENA_TRANSLATE_NOOP("Diagnosis",
                            "%1 és %2: a napjaik legfeljebb %3 nap távolságra vannak egymástól, "
                            "%2 felkészülési ideje viszont %4 nap.")},
    {DiagnosisText::MorePairs, DORVENA_TRANSLATE_NOOP("Diagnosis", "… és még %1 további pár.")},
    {DiagnosisText::PairsUnchecked,
     DORVENA_TRANSLATE_NOOP("Diagnosis", "Nem sikerült %1 minden tantárgypárt megvizsgálni.")},
    {DiagnosisText::WholeUndecided,
     DORVENA_TRANSLATE_NOOP("Diagnosis",
                            "Nem sikerült %1 eldönteni, hogy a tantárgyak mind elhelyezhetők-e.")},
    {DiagnosisText::SetUndecided,
     DORVENA_TRANSLATE_NOOP("Diagnosis",
                            "%1 együtt nem helyezhetők el. Nem sikerült %2 kideríteni, hogy "
                            "közülük melyek zárják ki egymást.")},
    {DiagnosisText::SetBlocked,
     DORVENA_TRANSLATE_NOOP("Diagnosis",
                            "%1 együtt nem helyezhetők el, bár bármelyiküket elhagyva a többi "
                            "elhelyezhető.")},
    {DiagnosisText::Reason, DORVENA_TRANSLATE_NOOP("Diagnosis", "Miért nincs megoldás:")},
    {DiagnosisText::SingleOffers,
     DORVENA_TRANSLATE_NOOP("Diagnosis",
                            "Ezek közül bármelyik változtatás egymagában megoldást ad:")},
    {DiagnosisText::TogetherOffer,
     DORVENA_TRANSLATE_NOOP("Diagnosis",
                            "Egyetlen változtatás nem elég; együtt ezek adnak megoldást:")},
    {DiagnosisText::TogetherFound,
     DORVENA_TRANSLATE_NOOP("Diagnosis",
                            "Egymagában megoldást adó változtatást nem találtam; együtt ezek "
                            "adnak megoldást:")},
    {DiagnosisText::NothingFound,
     DORVENA_TRANSLATE_NOOP("Diagnosis", "Nem találtam megoldást adó változtatást.")},
    {DiagnosisText::NoChangeFound,
     DORVENA_TRANSLATE_NOOP("Diagnosis", "Nem sikerült %1 megoldást adó változtatást találni.")},
    {DiagnosisText::NoChangesTogether,
     DORVENA_TRANSLATE_NOOP("Diagnosis",
                            "Egyetlen változtatás nem elég, és nem találtam olyan "
                            "változtatásokat sem, amelyek együtt megoldást adnának.")},
    {DiagnosisText::NoChangesTogetherInTime,
     DORVENA_TRANSLATE_NOOP("Diagnosis",
                            "Egyetlen változtatás nem elég, és nem sikerült %1 olyan "
                            "változtatásokat találni, amelyek együtt megoldást adnak.")},
    {DiagnosisText::TooManyTogether,
     DORVENA_TRANSLATE_NOOP("Diagnosis",
                            "Egyetlen változtatás nem elég, és legfeljebb %1 változtatásból álló "
                            "megoldást sem találtam.")},
    {DiagnosisText::AddDay, DORVENA_TRANSLATE_NOOP("Diagnosis", "%1: új nap kijelölése: %2")},
    {DiagnosisText::AddDayOrEarlier,
     DORVENA_TRANSLATE_NOOP("Diagnosis", "%1: új nap kijelölése: %2 vagy bármelyik korábbi nap")},
    {DiagnosisText::AddDayOrLater,
     DORVENA_TRANSLATE_NOOP("Diagnosis", "%1: új nap kijelölése: %2 vagy bármelyik későbbi nap")},
    {DiagnosisText::AddDayInStretch,
     DORVENA_TRANSLATE_NOOP("Diagnosis", "%1: új nap kijelölése: %2 (vagy bármelyik nap %3)")},
    {DiagnosisText::AddAnyDay,
     DORVENA_TRANSLATE_NOOP("Diagnosis", "%1: új nap kijelölése: %2 (vagy bármelyik más nap)")},
    {DiagnosisText::FewerPrepDays,
     DORVENA_TRANSLATE_NOOP("Diagnosis", "%1: legfeljebb %2 nap felkészülési idő %3 helyett")},
    {DiagnosisText::Sentence, DORVENA_TRANSLATE_NOOP("Diagnosis", "%1.")},
    {DiagnosisText::ChangeSeparator, DORVENA_TRANSLATE_NOOP("Diagnosis", "; ")},
    {DiagnosisText::UnusedDates,
     DORVENA_TRANSLATE_NOOP("Diagnosis", "Ezek a dátumok egyik megoldásban sem szerepelnek: %1.")},
    {DiagnosisText::DatesInEvery,
     DORVENA_TRANSLATE_NOOP("Diagnosis", "Ezeket a dátumokat minden megoldás tartalmazza: %1.")},
    {DiagnosisText::EveryDateUsed,
     DORVENA_TRANSLATE_NOOP("Diagnosis",
                            "Minden kijelölt dátum szerepel legalább egy megoldásban.")},
    {DiagnosisText::DatesUnchecked,
     DORVENA_TRANSLATE_NOOP("Diagnosis", "Nem sikerült %1 minden dátumot megvizsgálni.")},
    {DiagnosisText::SubjectDays, DORVENA_TRANSLATE_NOOP("Diagnosis", "%1: %2")},
    {DiagnosisText::OnOrBefore, DORVENA_TRANSLATE_NOOP("Diagnosis", "legkésőbb %1")},
    {DiagnosisText::OnOrAfter, DORVENA_TRANSLATE_NOOP("Diagnosis", "legkorábban %1")},
    {DiagnosisText::FromTo, DORVENA_TRANSLATE_NOOP("Diagnosis", "%1 és %2 között")},
    {DiagnosisText::ListSeparator, DORVENA_TRANSLATE_NOOP("Diagnosis", ", ")},
    {DiagnosisText::AndJoint, DORVENA_TRANSLATE_NOOP("Diagnosis", " és ")},
    {DiagnosisText::Within, DORVENA_TRANSLATE_NOOP("Diagnosis", "%1 másodperc alatt")},
    {DiagnosisText::UntilStopped, DORVENA_TRANSLATE_NOOP("Diagnosis", "a leállításig")},
    {DiagnosisText::DecimalSeparator, DORVENA_TRANSLATE_NOOP("Diagnosis", ",")},
    {DiagnosisText::SubjectNumber, DORVENA_TRANSLATE_NOOP("Diagnosis", "%1. tantárgy")},
    {DiagnosisText::QuotedName, DORVENA_TRANSLATE_NOOP("Diagnosis", "„%1”")},
    {DiagnosisText::NumberedName, DORVENA_TRANSLATE_NOOP("Diagnosis", "„%1” (%2. tantárgy)")},
};

// Entry i holds text i, and every text has one.
constexpr bool DiagnosisTextsInOrder() {
  std::size_t i = 0;
  for (const DiagnosisTextEntry& entry : kDiagnosisTexts) {
    // Compares the id with the entry's position and then steps on. If the first two entries were
    // swapped, NoDays with value 1 would meet position 0 and the check would fail.
    if (static_cast<std::size_t>(entry.id) != i++) return false;
  }
  // Catches entries missing at the end, which the loop cannot see: with 43 texts and only the
  // first 42 entries, each id matches but i ends at 42.
  return i == static_cast<std::size_t>(DiagnosisText::Count);
}
// Stops the build if table and enumerators disagree. FillDiagnosisText relies on this, as it
// indexes the table without a check of its own.
static_assert(DiagnosisTextsInOrder());

// The text in the user's language with %1, %2, ... replaced by the
// arguments. A sentence's closing period after an argument that already ends
// in one (a date such as "2027. 06. 01.") is left out, as Hungarian writes it.
std::string FillDiagnosisText(DiagnosisText text, std::initializer_list<std::string_view> args);

}  // namespace dorvena
