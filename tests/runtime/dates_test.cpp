/*
 * Checks the conversions between calendar dates, day serials and date texts. EncodeDate and
 * DecodeDate are compared with an independent day-count formula over the whole valid range, and
 * the text tests then use EncodeDate to build their inputs and expected values. DateToStr and
 * StrToDate take their pattern and separator from a FormatSettings, and reading also needs a clock
 * for short or absent years. A final round trip joins writing and reading.
 */
#include "platform/runtime/dates.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/runtime/errors.h"

namespace dorvena {
namespace {

// Starts from the defaults so that the month and day names are filled in; the tests expecting "Mar
// March" or "Mon Monday" rely on that.
FormatSettings Settings(std::string pattern, std::string separator) {
  FormatSettings settings = DefaultFormatSettings();
  settings.shortDateFormat = std::move(pattern);
  settings.dateSeparator = std::move(separator);
  return settings;
}

// The serial as the day count from year 1 that the program's documents give.
long long SerialByDayCount(int year, int month, int day) {
  // Days before each month in a common year; the leap day is added below for dates after February.
  static constexpr int kBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const long long y = year - 1;
  const int dayOfYear = kBefore[month - 1] + day + (month > 2 && IsLeapYear(year) ? 1 : 0);
  // The constant moves serial 0 to 30 December 1899: the 1898 full years before it hold 693230
  // days, and that date is day 364 of its year, together 693594. With y = 2002 and day 1 the
  // result is 37622, the serial of 1 January 2003.
  return y * 365 + y / 4 - y / 100 + y / 400 + dayOfYear - 693594;
}

TEST(IsLeapYear, FollowsTheGregorianRule) {
  struct Case {
    const char* name;
    int year;
    bool leap;
  } cases[] = {
      {"divisible by 4", 2004, true},
      {"not divisible by 4", 2003, false},
      {"century", 1900, false},
      {"400-year century", 2000, true},
      {"century far ahead", 2100, false},
      {"first year", 1, false},
      {"year 4", 4, true},
      {"last year", 9999, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.name;
}

TEST(EncodeDate, KnownSerials) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
  EXPECT_EQ(EncodeDate(2003, 1, 1), 37622);
  EXPECT_EQ(EncodeDate(1899, 12, 29), -1);
  EXPECT_EQ(EncodeDate(2004, 2, 29), EncodeDate(2004, 3, 1) - 1);
}

// Every day of every valid year against the day-count formula, and back.
TEST(EncodeDate, EveryValidDayMatchesTheDayCountAndDecodesBack) {
  for (int year = 1; year <= 9999; ++year) {
    for (int month = 1; month <= 12; ++month) {
      const int length = month == 2 ? (IsLeapYear(year) ? 29 : 28)
                         : (month == 4 || month == 6 || month == 9 || month == 11) ? 30
                                                                                   : 31;
      for (int day = 1; day <= length; ++day) {
        const DaySerial serial = EncodeDate(year, month, day);
        // ASSERT rather than EXPECT, so that a wrong rule stops at the first bad day instead of
        // reporting up to 3.6 million of them.
        ASSERT_EQ(serial, SerialByDayCount(year, month, day)) << year << '-' << month << '-' << day;
        ASSERT_EQ(DecodeDate(serial), (CivilDate{year, month, day})) << serial;
      }
    }
  }
}

TEST(EncodeDate, RejectsDaysThatDoNotExist) {
  struct Case {
    const char* name;
    int year, month, day;
  } cases[] = {
      {"29 February, common year", 2003, 2, 29},
      {"29 February, century", 1900, 2, 29},
      {"month 0", 2003, 0, 1},
      {"month 13", 2003, 13, 1},
      {"day 0", 2003, 1, 0},
      {"31 April", 2003, 4, 31},
      {"32 January", 2003, 1, 32},
      {"year 0", 0, 1, 1},
      {"year 10000", 10000, 1, 1},
      {"negative year", -1, 1, 1},
  };
  // The message is checked along with the exception type. ADD_FAILURE does not leave the test, so
  // the remaining cases still run after a date is wrongly accepted.
  for (const Case& c : cases) {
    try {
      EncodeDate(c.year, c.month, c.day);
      ADD_FAILURE() << c.name << ": no failure";
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), "Invalid argument to date encode") << c.name;
    }
  }
}

TEST(DecodeDate, NeverFailsOutsideTheValidYears) {
  // Serials outside the valid years are clamped to the nearest valid day. The limits of DaySerial
  // also show that no offset may be added before the clamp in a way that overflows.
  EXPECT_EQ(DecodeDate(kFirstDaySerial), (CivilDate{1, 1, 1}));
  EXPECT_EQ(DecodeDate(kFirstDaySerial - 1), (CivilDate{1, 1, 1}));
  EXPECT_EQ(DecodeDate(std::numeric_limits<DaySerial>::min()), (CivilDate{1, 1, 1}));
  EXPECT_EQ(DecodeDate(kLastDaySerial), (CivilDate{9999, 12, 31}));
  EXPECT_EQ(DecodeDate(kLastDaySerial + 1), (CivilDate{9999, 12, 31}));
  EXPECT_EQ(DecodeDate(std::numeric_limits<DaySerial>::max()), (CivilDate{9999, 12, 31}));
}

// A slash outside quotes is replaced by the separator, one inside quotes is kept, and an unclosed
// quote runs to the end of the pattern. The two-byte separator is written in split literals
// because a hex escape takes in the hex digits after it: a 3 directly after \xB7 would become part
// of the escape.
TEST(DateToStr, AppliesThePattern) {
  struct Case {
    const char* name;
    const char* pattern;
    const char* separator;
    CivilDate date;
    const char* text;
  } cases[] = {
      {"fallback pattern", "m/d/yy", "/", {2004, 6, 15}, "6/15/04"},
      {"two-digit fields", "dd/mm/yy", "/", {2003, 3, 3}, "03/03/03"},
      {"period pattern with period", "yyyy.MM.dd.", ".", {2003, 3, 3}, "2003.03.03."},
      {"blanks after periods", "yyyy. MM. dd.", ".", {2003, 3, 20}, "2003. 03. 20."},
      {"slash becomes the separator", "d/m/yyyy", "-", {2003, 12, 25}, "25-12-2003"},
      {"multi-byte separator",
       "d/m/yyyy",
       "\xC2\xB7",
       {2003, 3, 4},
       "4\xC2\xB7"
       "3\xC2\xB7"
       "2003"},
      {"letters in any case", "DD/Mm/YYyy", "/", {2003, 3, 4}, "04/03/2003"},
      {"one y is two digits", "d/m/y", "/", {2009, 3, 4}, "4/3/09"},
      {"three y are four digits", "d/m/yyy", "/", {2009, 3, 4}, "4/3/2009"},
      {"small year in four digits", "yyyy/mm/dd", "/", {5, 1, 2}, "0005/01/02"},
      {"small year in two digits", "yy/mm/dd", "/", {5, 1, 2}, "05/01/02"},
      {"month names", "mmm mmmm", "/", {2003, 3, 3}, "Mar March"},
      {"day names, Monday", "ddd dddd", "/", {2003, 3, 3}, "Mon Monday"},
      {"day names, Sunday", "ddd dddd", "/", {2003, 3, 2}, "Sun Sunday"},
      {"day names, Saturday", "ddd", "/", {1899, 12, 30}, "Sat"},
      {"single-quoted text", "'Day' d", "/", {2003, 3, 3}, "Day 3"},
      {"double-quoted text", "d \"of\" mmmm", "/", {2003, 3, 3}, "3 of March"},
      {"slash inside quotes", "d'/'m", ".", {2003, 3, 4}, "4/3"},
      {"other quote inside quotes", "\"it's\" d", "/", {2003, 3, 4}, "it's 4"},
      {"unterminated quote", "d 'rest", "/", {2003, 3, 4}, "4 rest"},
      {"other letters copied", "d x m", "/", {2003, 3, 4}, "4 x 3"},
      {"no fields", "-", "/", {2003, 3, 4}, "-"},
  };
  for (const Case& c : cases) {
    const DaySerial serial = EncodeDate(c.date.year, c.date.month, c.date.day);
    EXPECT_EQ(DateToStr(serial, Settings(c.pattern, c.separator)), c.text) << c.name;
  }
}

// Month names are indexed from 0, so March is 2. Day names start with Sunday at 0, so index 1 is
// Monday, the weekday of 3 March 2003.
TEST(DateToStr, NamesComeFromTheSettings) {
  FormatSettings settings = Settings("ddd, mmmm d", "/");
  settings.longMonthNames[2] = "március";
  settings.shortDayNames[1] = "H";
  EXPECT_EQ(DateToStr(EncodeDate(2003, 3, 3), settings), "H, március 3");
}

// The pattern decides the order of the numbers, by its first field letter. One or two year digits
// are placed in the window: 76 gives 1976 and 75 gives 2075. From three digits on the year is
// taken literally, so 0099 is year 99. With two numbers the clock supplies the year.
TEST(StrToDate, ReadsDateTexts) {
  const FixedClock clock(2026);  // window 1976 ... 2075
  struct Case {
    const char* name;
    const char* pattern;
    const char* separator;
    const char* text;
    CivilDate date;
  } cases[] = {
      {"fallback pattern", "m/d/yy", "/", "6/15/04", {2004, 6, 15}},
      {"day first", "d/M/yy", "/", "3/4/05", {2005, 4, 3}},
      {"year first", "yyyy.MM.dd.", ".", "2003.03.03.", {2003, 3, 3}},
      {"order from the first letter, upper case", "DD-MM-YYYY", "-", "3-4-2005", {2005, 4, 3}},
      {"no field letters: month first", "'x'", "/", "3/4/2005", {2005, 3, 4}},
      {"window, first year", "d/m/yy", "/", "1/1/76", {1976, 1, 1}},
      {"window, last year", "d/m/yy", "/", "1/1/75", {2075, 1, 1}},
      {"window, one digit", "d/m/yy", "/", "1/1/5", {2005, 1, 1}},
      {"window, leading zero", "d/m/yy", "/", "1/1/05", {2005, 1, 1}},
      {"three digits taken as they are", "d/m/yy", "/", "1/1/999", {999, 1, 1}},
      {"four digits taken as they are", "d/m/yy", "/", "1/1/0099", {99, 1, 1}},
      {"leading zeros do not stop the digits", "d/m/yy", "/", "1/1/00020", {20, 1, 1}},
      {"two numbers, month first", "m/d/yy", "/", "3/4", {2026, 3, 4}},
      {"two numbers, day first", "d/m/yy", "/", "3/4", {2026, 4, 3}},
      {"two numbers, year-first pattern", "yyyy/mm/dd", "/", "3/4", {2026, 3, 4}},
      {"blanks before numbers and separators",
       "yyyy. MM. dd.",
       ".",
       " 2003 . 03 .  20",
       {2003, 3, 20}},
      {"final separator and blanks", "yyyy. MM. dd.", ".", "2003. 03. 20.  ", {2003, 3, 20}},
      {"blanks before the final separator", "d/m/yyyy", "/", "3/4/2005 / ", {2005, 4, 3}},
      {"two numbers, trailing blanks", "d/m/yy", "/", "3/4  ", {2026, 4, 3}},
      {"multi-byte separator",
       "d/m/yyyy",
       "\xC2\xB7",
       "3\xC2\xB7"
       "4\xC2\xB7"
       "2005",
       {2005, 4, 3}},
      {"leap day", "d/m/yyyy", "/", "29/2/2004", {2004, 2, 29}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StrToDate(c.text, Settings(c.pattern, c.separator), clock),
              EncodeDate(c.date.year, c.date.month, c.date.day))
        << c.name;
  }
}

// The window runs from 50 years before the clock's year to 49 after it. For 2000 that is 1950 to
// 2049, so 50 falls in 1950 and 49 in 2049; for 2100 both move on by a century.
TEST(StrToDate, WindowMovesWithTheClock) {
  const FormatSettings settings = Settings("d/m/yy", "/");
  EXPECT_EQ(StrToDate("1/1/50", settings, FixedClock(2000)), EncodeDate(1950, 1, 1));
  EXPECT_EQ(StrToDate("1/1/49", settings, FixedClock(2000)), EncodeDate(2049, 1, 1));
  EXPECT_EQ(StrToDate("1/1/50", settings, FixedClock(2100)), EncodeDate(2050, 1, 1));
  EXPECT_EQ(StrToDate("1/1/49", settings, FixedClock(2100)), EncodeDate(2149, 1, 1));
  // Year 1: the window is -49 ... 50, so 49 is year 49 and 60 would be year -40.
  EXPECT_EQ(StrToDate("2/2/49", settings, FixedClock(1)), EncodeDate(49, 2, 2));
  EXPECT_EQ(StrToDate("2/2/50", settings, FixedClock(1)), EncodeDate(50, 2, 2));
  EXPECT_THROW(StrToDate("2/2/60", settings, FixedClock(1)), EConvertError);
}

// The error quotes the text exactly as given, blanks and tabs included. Reading a number ends once
// its value reaches 1000, so 20031 is taken as 2003 and the leftover 1 makes the text invalid,
// while 00020 in the test above is read to its end.
TEST(StrToDate, RejectsTextsThatAreNotDates) {
  const FixedClock clock(2026);
  struct Case {
    const char* name;
    const char* pattern;
    const char* separator;
    const char* text;
  } cases[] = {
      {"empty", "d/m/yy", "/", ""},
      {"blanks only", "d/m/yy", "/", "   "},
      {"one number", "d/m/yy", "/", "3"},
      {"one number and separator", "d/m/yy", "/", "3/"},
      {"two numbers and a separator", "d/m/yy", "/", "3/4/"},
      {"four numbers", "d/m/yy", "/", "3/4/5/6"},
      {"other separator", "d/m/yy", "/", "3-4-05"},
      {"blanks inside a number", "d/m/yyyy", "/", "3/4/20 05"},
      {"trailing letter", "d/m/yy", "/", "3/4/05x"},
      {"tab is no blank", "d/m/yy", "/", "\t3/4/05"},
      {"sign", "d/m/yy", "/", "+3/4/05"},
      {"digits stop at 1000", "d/m/yyyy", "/", "3/4/20031"},
      {"31 April", "d/m/yyyy", "/", "31/4/2005"},
      {"29 February, common year", "d/m/yyyy", "/", "29/2/2003"},
      {"day 0", "d/m/yyyy", "/", "0/1/2003"},
      {"month 13", "d/m/yyyy", "/", "1/13/2003"},
      {"year 0", "d/m/yyyy", "/", "1/1/0000"},
      {"month name", "d mmm yyyy", "/", "3 Mar 2003"},
      {"half of a two-byte separator", "d/m/yyyy", "\xC2\xB7",
       "3\xC2"
       "4\xC2"
       "2005"},
  };
  for (const Case& c : cases) {
    try {
      StrToDate(c.text, Settings(c.pattern, c.separator), clock);
      ADD_FAILURE() << c.name << ": no failure";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.what(), "'" + std::string(c.text) + "' is not a valid date") << c.name;
    }
  }
}

TEST(StrToDate, TwoNumbersTakeTheSystemClocksYear) {
  // Without a clock argument, StrToDate falls back to the system clock.
  EXPECT_EQ(DecodeDate(StrToDate("3/4", Settings("m/d/yy", "/"))).year,
            SystemClock().CurrentYear());
}

// Fields of one or two y become four and keep their case. Three y stay, as they already print four
// digits, and quoted letters are text rather than fields.
TEST(FourDigitYearPattern, WidensOnlyShortYearFields) {
  const std::pair<const char*, const char*> cases[] = {
      {"m/d/yy", "m/d/yyyy"},
      {"d.M.y", "d.M.yyyy"},
      {"yyyy. mm. dd.", "yyyy. mm. dd."},
      {"YY-MM-DD", "YYYY-MM-DD"},
      {"'yy' d/m/yy", "'yy' d/m/yyyy"},
      {"\"y\"yy/m/d", "\"y\"yyyy/m/d"},
      {"d/m/yyy", "d/m/yyy"},
      {"d/m", "d/m"},
  };
  for (const auto& [pattern, widened] : cases) {
    EXPECT_EQ(FourDigitYearPattern(pattern), widened) << pattern;
  }
}

TEST(DateText, EveryDayFrom1900To2100RoundTrips) {
  const FixedClock clock(2026);
  // Both patterns write four-digit years, since a window of 100 years could not tell apart the 201
  // years tested. The second writes its slashes as hyphens, so reading must follow the separator
  // and not the pattern's own character.
  const FormatSettings patterns[] = {Settings("dd.mm.yyyy", "."), Settings("yyyy/m/d", "-")};
  for (const FormatSettings& settings : patterns) {
    for (DaySerial serial = EncodeDate(1900, 1, 1); serial <= EncodeDate(2100, 12, 31); ++serial) {
      const std::string text = DateToStr(serial, settings);
      ASSERT_EQ(StrToDate(text, settings, clock), serial)
          << settings.shortDateFormat << ' ' << text;
    }
  }
}

}  // namespace
}  // namespace dorvena
