#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace dorvena {

// What a plan with a schedule is told.
inline constexpr const char* kScheduleExistsSentence = "A feladatnak van megoldása.";

// Every text the diagnosis says, in the one table below, so that a translation
// can take them over together. %1, %2, ... are the arguments, in the order of
// FillDiagnosisText's list, as a translation's arguments are numbered.
enum class DiagnosisText : std::size_t {
  ScheduleExists,
  NoDays,
  MoreWithoutDays,
  PairOnOneDay,
  PairApart,
  MorePairs,
  PairsUnchecked,
  WholeUndecided,
  SetUndecided,
  SetBlocked,
  DaysOrFewer,
  DaysOnly,
  FewerOnly,
  NothingUnblocks,
  UnblockingUnknown,
  OnOrBefore,
  OnOrAfter,
  OnDay,
  FromTo,
  ListSeparator,
  AndJoint,
  OrJoint,
  Within,
  UntilStopped,
  DecimalSeparator,
  SubjectNumber,
  NumberedName,
  Count
};

struct DiagnosisTextEntry {
  DiagnosisText id;
  std::string_view text;
};

inline constexpr DiagnosisTextEntry kDiagnosisTexts[] = {
    {DiagnosisText::ScheduleExists, kScheduleExistsSentence},
    {DiagnosisText::NoDays,
     "%1: nincs egyetlen kijelölt napja sem. Bármelyik nap kijelölése feloldaná."},
    {DiagnosisText::MoreWithoutDays,
     "… és még %1 további tantárgy, amelynek nincs kijelölt napja."},
    {DiagnosisText::PairOnOneDay,
     "%1 és %2: minden napjuk ugyanarra a napra esik, %2 felkészülési ideje viszont %3 nap."},
    {DiagnosisText::PairApart,
     "%1 és %2: a napjaik legfeljebb %3 nap távolságra vannak egymástól, %2 felkészülési "
     "ideje viszont %4 nap."},
    {DiagnosisText::MorePairs, "… és még %1 további pár."},
    {DiagnosisText::PairsUnchecked, "Nem sikerült %1 minden tantárgypárt megvizsgálni."},
    {DiagnosisText::WholeUndecided,
     "Nem sikerült %1 eldönteni, hogy a tantárgyak mind elhelyezhetők-e."},
    {DiagnosisText::SetUndecided,
     "%1 együtt nem helyezhetők el. Nem sikerült %2 kideríteni, hogy közülük melyek zárják ki "
     "egymást."},
    {DiagnosisText::SetBlocked,
     "%1 együtt nem helyezhetők el, bár bármelyiküket elhagyva a többi elhelyezhető."},
    {DiagnosisText::DaysOrFewer,
     "%1 számára feloldaná egy nap: %2, vagy legfeljebb %3 nap felkészülési idő."},
    {DiagnosisText::DaysOnly, "%1 számára feloldaná egy nap: %2."},
    {DiagnosisText::FewerOnly,
     "%1 számára az 1. és a 9999. év között egyetlen nap sem oldaná fel, legfeljebb %2 nap "
     "felkészülési idő viszont igen."},
    {DiagnosisText::NothingUnblocks,
     "%1 számára sem egy nap az 1. és a 9999. év között, sem kevesebb felkészülési idő nem "
     "oldaná fel."},
    {DiagnosisText::UnblockingUnknown, "Hogy mi oldaná fel, azt nem sikerült %1 kideríteni."},
    {DiagnosisText::OnOrBefore, "legkésőbb %1"},
    {DiagnosisText::OnOrAfter, "legkorábban %1"},
    {DiagnosisText::OnDay, "%1"},
    {DiagnosisText::FromTo, "%1 és %2 között"},
    {DiagnosisText::ListSeparator, ", "},
    {DiagnosisText::AndJoint, " és "},
    {DiagnosisText::OrJoint, " vagy "},
    {DiagnosisText::Within, "%1 másodperc alatt"},
    {DiagnosisText::UntilStopped, "a leállításig"},
    {DiagnosisText::DecimalSeparator, ","},
    {DiagnosisText::SubjectNumber, "%1. tantárgy"},
    {DiagnosisText::NumberedName, "%1 (%2. tantárgy)"},
};

// Entry i holds text i, and every text has one.
constexpr bool DiagnosisTextsInOrder() {
  std::size_t i = 0;
  for (const DiagnosisTextEntry& entry : kDiagnosisTexts) {
    if (static_cast<std::size_t>(entry.id) != i++) return false;
  }
  return i == static_cast<std::size_t>(DiagnosisText::Count);
}
static_assert(DiagnosisTextsInOrder());

// The text with %1, %2, ... replaced by the arguments. A sentence's closing
// period after an argument that already ends in one (a date such as
// "2027. 06. 01.") is left out, as Hungarian writes it.
std::string FillDiagnosisText(DiagnosisText text, std::initializer_list<std::string_view> args);

}  // namespace dorvena
