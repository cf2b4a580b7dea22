#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace dorvena {

// What a plan with a schedule is told.
inline constexpr const char* kScheduleExistsSentence = "A feladatnak van megoldása.";

// Every text the diagnosis says, in one table, so that a translation can take
// them over together. %1, %2, ... are the arguments, in the order of
// FillDiagnosisText's list, as a translation's arguments are numbered.
enum class DiagnosisText : std::size_t {
  kScheduleExists,
  kNoDays,             // %1 subject
  kMoreWithoutDays,    // %1 count
  kPairOnOneDay,       // %1, %2 subjects, %3 the later one's preparation days
  kPairApart,          // %1, %2 subjects, %3 widest gap, %4 preparation days
  kMorePairs,          // %1 count
  kPairsUnchecked,     // %1 kWithin or kUntilStopped
  kWholeUndecided,     // %1 kWithin or kUntilStopped
  kSetUndecided,       // %1 subjects, %2 kWithin or kUntilStopped
  kSetBlocked,         // %1 subjects
  kDaysOrFewer,        // %1 subject, %2 stretches, %3 preparation days
  kDaysOnly,           // %1 subject, %2 stretches
  kFewerOnly,          // %1 subject, %2 preparation days
  kNothingUnblocks,    // %1 subject
  kUnblockingUnknown,  // %1 kWithin or kUntilStopped
  kOnOrBefore,         // %1 date
  kOnOrAfter,          // %1 date
  kOnDay,              // %1 date
  kFromTo,             // %1, %2 dates
  kListSeparator,
  kAndJoint,
  kOrJoint,
  kWithin,  // %1 seconds
  kUntilStopped,
  kDecimalSeparator,
  kSubjectNumber,  // %1 slot
  kNumberedName,   // %1 name, %2 slot
  kCount
};

inline constexpr std::array<std::string_view, static_cast<std::size_t>(DiagnosisText::kCount)>
    kDiagnosisTexts = {
        kScheduleExistsSentence,
        "%1: nincs egyetlen kijelölt napja sem. Bármelyik nap kijelölése feloldaná.",
        "… és még %1 további tantárgy, amelynek nincs kijelölt napja.",
        "%1 és %2: minden napjuk ugyanarra a napra esik, %2 felkészülési ideje viszont %3 nap.",
        "%1 és %2: a napjaik legfeljebb %3 nap távolságra vannak egymástól, %2 felkészülési "
        "ideje viszont %4 nap.",
        "… és még %1 további pár.",
        "Nem sikerült %1 minden tantárgypárt megvizsgálni.",
        "Nem sikerült %1 eldönteni, hogy a tantárgyak mind elhelyezhetők-e.",
        "%1 együtt nem helyezhetők el. Nem sikerült %2 kideríteni, hogy közülük melyek zárják ki "
        "egymást.",
        "%1 együtt nem helyezhetők el, bár bármelyiküket elhagyva a többi elhelyezhető.",
        "%1 számára feloldaná egy nap: %2, vagy legfeljebb %3 nap felkészülési idő.",
        "%1 számára feloldaná egy nap: %2.",
        "%1 számára az 1. és a 9999. év között egyetlen nap sem oldaná fel, legfeljebb %2 nap "
        "felkészülési idő viszont igen.",
        "%1 számára sem egy nap az 1. és a 9999. év között, sem kevesebb felkészülési idő nem "
        "oldaná fel.",
        "Hogy mi oldaná fel, azt nem sikerült %1 kideríteni.",
        "legkésőbb %1",
        "legkorábban %1",
        "%1",
        "%1 és %2 között",
        ", ",
        " és ",
        " vagy ",
        "%1 másodperc alatt",
        "a leállításig",
        ",",
        "%1. tantárgy",
        "%1 (%2. tantárgy)",
};

// The text with %1, %2, ... replaced by the arguments. A sentence's closing
// period after an argument that already ends in one (a date such as
// "2027. 06. 01.") is left out, as Hungarian writes it.
std::string FillDiagnosisText(DiagnosisText text, std::initializer_list<std::string_view> args);

}  // namespace dorvena
