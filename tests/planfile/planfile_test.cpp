/*
 * Checks that plans are written to and read from their text form byte for byte, and that reading
 * forgives what it should. Tests state a plan as plain subjects, Contents builds the real plan
 * from them, and that plan is either written to a scratch folder and compared as bytes, or
 * compared with what the reader made of a given text. The text holds the subject count, the names,
 * a date count per subject, the dates subject by subject, then the preparation days per subject.
 * Where a two-digit year matters, a fixed clock is passed, so results do not depend on the day of
 * the run.
 */
#include "planfile/planfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/errors.h"
#include "platform/runtime/textfile.h"
#include "tests/planfile/planfile_test_support.h"

namespace dorvena {
namespace {

using testing::Describe;
using testing::DottedSettings;
using testing::ReadBytes;
using testing::ScratchFolder;
using testing::SlashedSettings;
using testing::WriteBytes;

// Math on 3 and 10 March 2003 with 7 days, Physics with none and 0 days.
const std::string kExample =
    "2\r\nMath\r\nPhysics\r\n2\r\n0\r\n2003.03.03.\r\n2003.03.10.\r\n0\r\n7\r\n0\r\n";

struct Subject {
  std::string name;
  // Kept apart from the number of dates, so that a case can state a negative count, such as -2
  // with no dates.
  int count;
  std::vector<std::string> dates;  // yyyy.MM.dd.
  int prep;
};

// Subjects and their dates are numbered from 1 in the plan, while the names stay in an ordinary
// vector, so names[0] belongs to subject 1. Dates are parsed in the dotted format whatever format
// the test itself is about.
PlanFileContents Contents(const std::vector<Subject>& subjects) {
  const FormatSettings settings = DottedSettings();
  PlanFileContents contents;
  int k = 0;
  for (const auto& subject : subjects) {
    ++k;
    contents.names.push_back(subject.name);
    contents.plan.SetCandidateCount(k, subject.count);
    int j = 0;
    for (const auto& date : subject.dates) {
      contents.plan.SetCandidateDate(k, ++j, StrToDate(date, settings));
    }
    contents.plan.SetPrepDays(k, subject.prep);
  }
  return contents;
}

// The same plan as kExample's bytes, used both as the writer's input and as the reader's expected
// result. In those bytes the counts are 2 and 0, the two dates are Math's, the lone 0 after them
// stands in the place of Physics's dates, and 7 and 0 are the days.
const std::vector<Subject> kExampleSubjects = {
    {"Math", 2, {"2003.03.03.", "2003.03.10."}, 7},
    {"Physics", 0, {}, 0},
};

// Reads from memory with the clock held at 2026, which puts two-digit years between 1976 and 2075.
PlanFileContents ReadBytesAsPlan(const std::string& bytes, const FormatSettings& settings) {
  TextReader reader = TextReader::FromBytes(bytes);
  return ReadPlan(reader, settings, FixedClock(2026));
}

TEST(PlanFileWriter, WritesTheExampleByteForByte) {
  ScratchFolder folder;
  const PlanFileContents example = Contents(kExampleSubjects);
  WritePlanFile(folder.File("plan.txt"), example.plan, example.names, DottedSettings());
  EXPECT_EQ(ReadBytes(folder.File("plan.txt")), kExample);
}

TEST(PlanFileWriter, WritesTheTablesOfTheNamedSubjectsOnly) {
  struct Case {
    const char* name;
    std::vector<Subject> subjects;
    int extraSlots;  // tables past the names, which must not be written
    std::string bytes;
  };
  // A count of 0 gets a placeholder line among the dates, but a negative one gets none: after -2
  // and 1 comes B's date at once. The negative numbers themselves are written unchanged.
  const std::vector<Case> cases = {
      {"no subjects", {}, 1, "0\r\n"},
      {"negative count writes no date line",
       {{"A", -2, {}, -1}, {"B", 1, {"2004.02.29."}, 3}},
       0,
       "2\r\nA\r\nB\r\n-2\r\n1\r\n2004.02.29.\r\n-1\r\n3\r\n"},
      {"slots past the names are left out",
       {{" spaced ", 1, {"2003.01.01."}, 2}},
       1,
       "1\r\n spaced \r\n1\r\n2003.01.01.\r\n2\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    PlanFileContents contents = Contents(c.subjects);
    // Fills complete tables just past the last name. With one name and one extra slot, subject 2
    // gets 5 May 2003 and 9 days, and neither may show up in the bytes.
    for (int extra = 1; extra <= c.extraSlots; ++extra) {
      const int k = static_cast<int>(c.subjects.size()) + extra;
      contents.plan.SetCandidateCount(k, 1);
      contents.plan.SetCandidateDate(k, 1, EncodeDate(2003, 5, 5));
      contents.plan.SetPrepDays(k, 9);
    }
    WritePlanFile(folder.File("plan.txt"), contents.plan, contents.names, DottedSettings());
    EXPECT_EQ(ReadBytes(folder.File("plan.txt")), c.bytes);
  }
}

// A two-digit year reads back within 50 years before to 49 after the year it
// is read in, so the dates beyond that window are written with four digits.
TEST(PlanFileWriter, EveryDateOfTheCalendarsYearsReadsBackAsItself) {
  // The default format writes two-digit years and this one four-digit years, so the round trip
  // covers both kinds.
  FormatSettings hungarian = DefaultFormatSettings();
  hungarian.shortDateFormat = "yyyy. mm. dd.";
  hungarian.dateSeparator = ".";
  const FormatSettings locales[] = {DefaultFormatSettings(), hungarian};
  const FixedClock clock(2026);
  // 2002 is the calendar's year while the year selector has no selection.
  const DaySerial first = EncodeDate(2002, 1, 1);
  const DaySerial last = EncodeDate(2099, 12, 31);
  PlanFileContents contents;
  // One subject cannot hold the whole period, so the days are dealt out in runs of
  // kMaxSubjectDates. Day offset 0 is date 1 of subject 1, and offset kMaxSubjectDates is date 1
  // of subject 2. The count grows with each date, so the last subject ends with just the dates it
  // received.
  for (DaySerial date = first; date <= last; ++date) {
    const int k = (date - first) / kMaxSubjectDates + 1;
    const int j = (date - first) % kMaxSubjectDates + 1;
    if (j == 1) contents.names.push_back("S" + IntToStr(k));
    contents.plan.SetCandidateCount(k, j);
    contents.plan.SetCandidateDate(k, j, date);
  }
  for (const FormatSettings& settings : locales) {
    SCOPED_TRACE(settings.shortDateFormat);
    ScratchFolder folder;
    WritePlanFile(folder.File("plan.txt"), contents.plan, contents.names, settings, clock);
    // Must use the clock the file was written with: the writer chose two or four digits by that
    // clock's year, and another year would move the window.
    const PlanFileContents read = ReadPlanFile(folder.File("plan.txt"), settings, clock);
    for (int k = 1; k <= static_cast<int>(contents.names.size()); ++k) {
      // Stops at the first subject that differs, since each holds a long list of dates.
      ASSERT_EQ(read.plan.candidateDates(k), contents.plan.candidateDates(k)) << "subject " << k;
    }
  }
}

TEST(PlanFileWriter, KeepsTheShortFormWhereItReadsBack) {
  struct Case {
    const char* name;
    CivilDate date;
    int currentYear;
    std::string text;
  };
  // In 2026 the window runs from 1976 to 2075, so "76" would read back as 1976 and 2076 needs four
  // digits. In 2060 it runs from 2010 to 2109, so "03" would become 2103. Year 5 is padded to
  // 0005, because a bare 05 would mean 2005.
  const Case cases[] = {
      {"last year of the window", {2075, 12, 31}, 2026, "12/31/75"},
      {"first year past it", {2076, 1, 1}, 2026, "1/1/2076"},
      {"the window's first year", {1976, 1, 1}, 2026, "1/1/76"},
      {"a year before it", {1975, 12, 31}, 2026, "12/31/1975"},
      {"the calendar's first year, read far on", {2003, 1, 1}, 2060, "1/1/2003"},
      {"the first century", {5, 3, 1}, 2026, "3/1/0005"},
      {"the last day there is", {9999, 12, 31}, 2026, "12/31/9999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    Plan plan;
    plan.SetCandidateCount(1, 1);
    plan.SetCandidateDate(1, 1, EncodeDate(c.date.year, c.date.month, c.date.day));
    WritePlanFile(folder.File("plan.txt"), plan, {"A"}, DefaultFormatSettings(),
                  FixedClock(c.currentYear));
    EXPECT_EQ(ReadBytes(folder.File("plan.txt")), "1\r\nA\r\n1\r\n" + c.text + "\r\n0\r\n");
  }
  // A pattern that never read back is written as it always was.
  FormatSettings named = DefaultFormatSettings();
  named.shortDateFormat = "d mmm yy";
  ScratchFolder folder;
  Plan plan;
  plan.SetCandidateCount(1, 1);
  // 2080 is past the 2026 window, so a numeric pattern would have been given four digits here.
  plan.SetCandidateDate(1, 1, EncodeDate(2080, 3, 1));
  WritePlanFile(folder.File("plan.txt"), plan, {"A"}, named, FixedClock(2026));
  EXPECT_EQ(ReadBytes(folder.File("plan.txt")), "1\r\nA\r\n1\r\n1 Mar 80\r\n0\r\n");
}

TEST(PlanFileReader, ReadsByTheTolerantRules) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<Subject> expected;
  };
  // Empty lines are skipped before numbers, but a name takes its line as it is, blanks included.
  // Whatever the file no longer holds becomes an empty name or a 0. The Ctrl-Z literal is closed
  // right after \x1A because a hex escape takes in every hex digit that follows, and the 7 would
  // become part of it.
  const std::vector<Case> cases = {
      {"the example", kExample, kExampleSubjects},
      {"LF-only line ends", "2\nMath\nPhysics\n2\n0\n2003.03.03.\n2003.03.10.\n0\n7\n0\n",
       kExampleSubjects},
      {"no final line end",
       "2\r\nMath\r\nPhysics\r\n2\r\n0\r\n2003.03.03.\r\n2003.03.10.\r\n0\r\n7\r\n0",
       kExampleSubjects},
      {"empty lines and blanks before numbers",
       "\r\n 2\r\nMath\r\nPhysics\r\n\r\n2\r\n\r\n\t0\r\n2003.03.03.\r\n2003.03.10.\r\n0\r\n"
       "\r\n7\r\n 0\r\n",
       kExampleSubjects},
      {"text after a number is skipped with its line",
       "2 subjects\r\nMath\r\nPhysics\r\n2 dates\r\n0 dates\r\n2003.03.03.\r\n2003.03.10.\r\n"
       "0 placeholder\r\n7 days\r\n0\tdays\r\n",
       kExampleSubjects},
      {"cut after the dates",
       "2\r\nMath\r\nPhysics\r\n2\r\n0\r\n2003.03.03.\r\n2003.03.10.\r\n0\r\n",
       {{"Math", 2, {"2003.03.03.", "2003.03.10."}, 0}, {"Physics", 0, {}, 0}}},
      {"Ctrl-Z ends the file",
       "2\r\nMath\r\nPhysics\r\n2\r\n0\r\n2003.03.03.\r\n2003.03.10.\r\n0\r\n\x1A"
       "7\r\n9\r\n",
       {{"Math", 2, {"2003.03.03.", "2003.03.10."}, 0}, {"Physics", 0, {}, 0}}},
      {"name lines are read whole",
       "2\r\n  Math 2  \r\n\tPhysics\r\n0\r\n0\r\n0\r\n0\r\n1\r\n2\r\n",
       {{"  Math 2  ", 0, {}, 1}, {"\tPhysics", 0, {}, 2}}},
      {"more subjects than the file holds",
       "4\r\nMath\r\nPhysics\r\n",
       {{"Math", 0, {}, 0}, {"Physics", 0, {}, 0}, {"", 0, {}, 0}, {"", 0, {}, 0}}},
      {"a negative count reads no line",
       "2\r\nA\r\nB\r\n-1\r\n1\r\n2003.03.03.\r\n4\r\n-5\r\n",
       {{"A", -1, {}, 4}, {"B", 1, {"2003.03.03."}, -5}}},
      {"hexadecimal numbers",
       "$1\r\nA\r\n0x2\r\n2003.03.03.\r\n2003.03.04.\r\nx0A\r\n",
       {{"A", 2, {"2003.03.03.", "2003.03.04."}, 10}}},
      {"a negative subject count is no subject", "-3\r\nA\r\n1\r\n", {}},
      {"an empty file", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PlanFileContents read = ReadBytesAsPlan(c.bytes, DottedSettings());
    const PlanFileContents expected = Contents(c.expected);
    // Comparing descriptions also covers the two slots past the names, so a value read into the
    // wrong subject shows up.
    EXPECT_EQ(Describe(read.plan, read.names, DottedSettings()),
              Describe(expected.plan, expected.names, DottedSettings()));
    // The comparison above only shows that both plans agree; these two lines pin the values a
    // freshly read plan has.
    EXPECT_EQ(read.plan.currentSubject(), 0);
    EXPECT_EQ(read.plan.workCount(), 0);
  }
}

TEST(PlanFileReader, TwoDigitYearsFollowTheClock) {
  const std::string bytes = "1\r\nA\r\n2\r\n3/4/05\r\n3/4\r\n0\r\n";
  struct Case {
    const char* name;
    int currentYear;
    CivilDate first;
    CivilDate second;
  };
  // The format is day first, so 3/4 is 3 April. In 2060 the window starts at 2010, which makes 05
  // mean 2105, and the date without a year takes the clock's own year.
  const Case cases[] = {
      {"2005 inside the window", 2026, {2005, 4, 3}, {2026, 4, 3}},
      {"window moved past 2005", 2060, {2105, 4, 3}, {2060, 4, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextReader reader = TextReader::FromBytes(bytes);
    const PlanFileContents read = ReadPlan(reader, SlashedSettings(), FixedClock(c.currentYear));
    EXPECT_EQ(DecodeDate(read.plan.candidateDate(1, 1)), c.first);
    EXPECT_EQ(DecodeDate(read.plan.candidateDate(1, 2)), c.second);
  }
}

// The first date decides: if the user's format reads it, that format is kept for the whole file,
// even if a later date then fails. Otherwise another format is taken only if it reads every date.
// A refusal names the date that the user's own format could not read.
TEST(PlanFileReader, APlanFromAnotherLocaleLoadsWhenExactlyOneKnownFormatReadsIt) {
  const FormatSettings cLocale = DefaultFormatSettings();
  FormatSettings hungarian = DefaultFormatSettings();
  hungarian.shortDateFormat = "yyyy. MM. dd.";
  hungarian.dateSeparator = ".";
  FormatSettings iso = DefaultFormatSettings();
  iso.shortDateFormat = "yyyy-MM-dd";
  iso.dateSeparator = "-";
  const std::vector<CivilDate> kJuneAndDecember = {{2004, 6, 15}, {2030, 12, 1}};
  struct Case {
    const char* name;
    FormatSettings user;
    std::vector<std::string> dates;
    std::vector<CivilDate> expected;  // empty: refused
    std::string message;
    bool lastDateMissing = false;  // the count calls for one more date than the file has
  };
  // In the case that keeps the user's format, 3/4/05 is a valid day-first date, so 6/15/04 is then
  // refused for its month 15, although month-first would read both.
  const std::vector<Case> cases = {
      {"C plan, Hungarian user", hungarian, {"6/15/04", "12/1/2030"}, kJuneAndDecember, ""},
      {"C plan, dotted user", DottedSettings(), {"6/15/04", "12/1/2030"}, kJuneAndDecember, ""},
      {"C plan, day-first user who cannot read the first date",
       SlashedSettings(),
       {"6/15/04", "12/1/2030"},
       kJuneAndDecember,
       ""},
      {"C plan, ISO user", iso, {"6/15/04", "12/1/2030"}, kJuneAndDecember, ""},
      {"Hungarian plan, C user", cLocale, {"2004. 06. 15.", "2030. 12. 01."}, kJuneAndDecember, ""},
      {"ISO plan, Hungarian user", hungarian, {"2004-06-15", "2030-12-01"}, kJuneAndDecember, ""},
      {"the user's own format reading the first date is kept",
       SlashedSettings(),
       {"3/4/05", "6/15/04"},
       {},
       "'6/15/04' is not a valid date"},
      {"no known format reads every date",
       hungarian,
       {"6/15/04", "2030-12-01"},
       {},
       "'6/15/04' is not a valid date"},
      {"no format reads the first date",
       cLocale,
       {"13/13/04", "2004-06-15"},
       {},
       "'13/13/04' is not a valid date"},
      {"a date line past the end",
       hungarian,
       {"6/15/04"},
       {},
       "'6/15/04' is not a valid date",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int count = static_cast<int>(c.dates.size()) + (c.lastDateMissing ? 1 : 0);
    std::string bytes = "1\r\nA\r\n" + IntToStr(count) + "\r\n";
    for (const auto& date : c.dates) bytes += date + "\r\n";
    // The days line is left out along with the missing date, as it would otherwise be taken for
    // that date. The file then ends where a date is still due.
    if (!c.lastDateMissing) bytes += "5\r\n";
    try {
      const PlanFileContents read = ReadBytesAsPlan(bytes, c.user);
      std::vector<CivilDate> dates;
      for (DaySerial date : read.plan.candidateDates(1)) dates.push_back(DecodeDate(date));
      // Also catches a plan that loads when it should be refused: each case has at least one date,
      // so the list read cannot equal an empty expectation.
      EXPECT_EQ(dates, c.expected);
      EXPECT_EQ(read.plan.prepDays(1), 5);
    } catch (const EConvertError& e) {
      EXPECT_TRUE(c.expected.empty()) << e.what();
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

TEST(PlanFileReader, CountsUpToTheLimitsLoad) {
  // Only the count is given, so all 10000 names come from lines past the end and are empty.
  const PlanFileContents subjects = ReadBytesAsPlan("10000\r\n", DottedSettings());
  EXPECT_EQ(subjects.names.size(), 10000u);
  EXPECT_EQ(subjects.names.back(), "");

  std::string bytes = "1\r\nA\r\n10000\r\n";
  const DaySerial first = EncodeDate(2003, 1, 1);
  // Consecutive days from 1 January 2003, so date 1 is the first day and date 10000 is 9999 days
  // later, 18 May 2030.
  for (int j = 0; j < 10000; ++j) bytes += DateToStr(first + j, DottedSettings()) + "\r\n";
  bytes += "3\r\n";
  const PlanFileContents dates = ReadBytesAsPlan(bytes, DottedSettings());
  ASSERT_EQ(dates.plan.candidateCount(1), 10000);
  EXPECT_EQ(dates.plan.candidateDate(1, 10000), first + 9999);
  EXPECT_EQ(dates.plan.prepDays(1), 3);
}

TEST(PlanFileReader, AMissingFileIsNotFound) {
  ScratchFolder folder;
  try {
    ReadPlanFile(folder.File("missing.txt"), DottedSettings());
    // Without this the test would pass if the read returned normally.
    FAIL() << "no failure";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode(), kFileNotFound);
    EXPECT_STREQ(e.what(), "File not found");
  }
}

}  // namespace
}  // namespace dorvena
