/*
 * Tests the import of exam dates from delimited text and iCalendar files into a plan.
 * ReadOfferedDates turns the file into dates and skipped lines, ProposeImport compares them with
 * the plan, DescribeImport prints the proposal, and ApplyImport changes the plan and its names,
 * which WritePlanFile then saves. The table of whole files runs through all of these steps; the
 * other tests take single stages, such as recurrences, refusals, date forms, record splitting,
 * limits and stopping. Zones and clock are fixed, so expected dates don't depend on the machine.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "import/date_import.h"
#include "import/delimited_text.h"
#include "planfile/planfile.h"
#include "tests/support/formats.h"
#include "tests/support/scratch_folder.h"

namespace dorvena {
namespace {

using testing::DottedSettings;

// Fixed offsets: New York in summer, the user in Budapest in summer.
class SummerZones final : public TimeZones {
 public:
  // An empty zone counts as UTC here, and an unknown zone gives no date. The time is moved to the
  // user's +2 hours and the date follows: 20:00 in New York is 72000 + 14400 + 7200 = 93600
  // seconds, past 86400, so the date is a day later.
  std::optional<CivilDate> LocalDate(std::string_view zone, CivilDate date,
                                     int seconds) const override {
    int offsetHours = 0;
    if (zone == "America/New_York")
      offsetHours = -4;
    else if (!zone.empty())
      return std::nullopt;
    const int local = seconds - offsetHours * 3600 + 2 * 3600;
    const int shift = local >= 86400 ? 1 : (local < 0 ? -1 : 0);
    return DecodeDate(EncodeDate(date.year, date.month, date.day) + shift);
  }
  // New York is four hours behind UTC, so its 20:00 on 14 June gives 86400 seconds into that day,
  // which is 00:00 UTC on 15 June.
  std::optional<std::int64_t> UtcSeconds(std::string_view zone, CivilDate date,
                                         int seconds) const override {
    if (zone != "America/New_York" && !zone.empty()) return std::nullopt;
    const std::int64_t day = EncodeDate(date.year, date.month, date.day) - EncodeDate(1970, 1, 1);
    return day * 86400 + seconds + (zone.empty() ? 0 : 4 * 3600);
  }
};

// These two live at namespace scope because PlanYears hands out their addresses; the options would
// otherwise point to dead objects.
const SummerZones kZones;
const FixedClock kClock(2027);

// The years are the first and last the plan accepts, both included: tests below keep dates in
// January 2003 and June 2099, while 2102 is skipped.
ImportOptions PlanYears() { return {2003, 2099, &kZones, &kClock}; }

// The plan the user has before importing: Analízis with 15 June 2027, 7 days.
struct ExistingPlan {
  // The plan numbers subjects and their dates from 1, while names counts from 0, so subject 1 is
  // names[0]. An import must keep the two in step.
  Plan plan;
  std::vector<std::string> names{"Analízis"};
  ExistingPlan() {
    plan.SetCandidateCount(1, 1);
    plan.SetCandidateDate(1, 1, EncodeDate(2027, 6, 15));
    plan.SetPrepDays(1, 7);
  }
};

// Ends every line with a newline, the last included, so a missing or extra line shows up in the
// comparison.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

struct ImportCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::string file;
  // Lists only what is new. In the first case 15 June is already in the plan, so Analízis shows 22
  // June alone; a date repeated within a file, as 14 June in the second case, is dropped without a
  // skipped line.
  std::string preview;    // DescribeImport, a line each
  // Holds the number of subjects, their names, the number of dates for each, all dates in subject
  // order, then the preparation days. New subjects go after the existing ones and start with 0
  // days.
  std::string planBytes;  // the plan file after the import
};

// The calendar case must stay at index 3, where a later test picks it. In it, Statisztika's 23:00
// UTC on 16 June falls on 17 June for the user, and its second event gives 23, 25 and 27 June,
// less the excepted 25th. The alarm's own SUMMARY must not replace the event's. Line numbers count
// the file's physical lines, folded ones too, and a skipped event is reported at its BEGIN:VEVENT.
const ImportCase kCases[] = {
    {"StudySystemExportWithBomSemicolonsAndExtraColumns",
     "\xEF\xBB\xBFTárgykód;Tárgynév;Vizsga időpontja;Terem;Jelentkezők\r\n"
     "BMETE90AX00;Analízis;2027. 06. 15. 08:00;IB028;12/40\r\n"
     "BMETE90AX00;Analízis;2027. 06. 22. 10:00;IB028;3/40\r\n"
     "BMEVIAUA01;Programozás alapjai;2027. 06. 17. 08:30;QBF15;0/120\r\n"
     "BMEVIAUA01;Programozás alapjai;2027. 31. 06. 08:30;QBF15;0/120\r\n",
     "Analízis: 1 dátum\n"
     "  2027.06.22.\n"
     "Programozás alapjai (új tantárgy): 1 dátum\n"
     "  2027.06.17.\n"
     "Kihagyott sorok: 1\n"
     "  5. sor: a dátum nem értelmezhető: 2027. 31. 06. 08:30\n",
     "2\r\nAnalízis\r\nProgramozás alapjai\r\n2\r\n1\r\n2027.06.15.\r\n2027.06.22.\r\n"
     "2027.06.17.\r\n7\r\n0\r\n"},
    {"QuotedNamesWithSeparatorsNoHeaderIsoDates",
     "\"Fizika, haladó\",2027-06-14,\"Terem \"\"A\"\"\"\n"
     "\"Kémia; labor\",2027-06-16T09:00:00,\n"
     "\"Fizika, haladó\",2027-06-14,ismét\n"
     "\"Fizika, haladó\",31/02/2027,x\n",
     "Fizika, haladó (új tantárgy): 1 dátum\n"
     "  2027.06.14.\n"
     "Kémia; labor (új tantárgy): 1 dátum\n"
     "  2027.06.16.\n"
     "Kihagyott sorok: 1\n"
     "  4. sor: a dátum nem értelmezhető: 31/02/2027\n",
     "3\r\nAnalízis\r\nFizika, haladó\r\nKémia; labor\r\n1\r\n1\r\n1\r\n2027.06.15.\r\n"
     "2027.06.14.\r\n2027.06.16.\r\n7\r\n0\r\n0\r\n"},
    {"TabsEnglishHeaderUserFormatAndBrokenRows",
     "Subject\tDate\tNotes\n"
     "Biology\t2027.06.21.\tlab\n"
     "\t2027.06.22.\t\n"
     "Biology\t\t\n"
     "Biology\t2102.06.21.\t\n"
     "\n",
     "Biology (új tantárgy): 1 dátum\n"
     "  2027.06.21.\n"
     "Kihagyott sorok: 3\n"
     "  3. sor: hiányzik a tantárgy neve\n"
     "  4. sor: hiányzik a dátum\n"
     "  5. sor: a dátum nincs a terv éveiben (2003–2099): 2102.06.21.\n",
     "2\r\nAnalízis\r\nBiology\r\n1\r\n1\r\n2027.06.15.\r\n2027.06.21.\r\n7\r\n0\r\n"},
    {"CalendarWithZonesRecurrencesAndBrokenEvents",
     "BEGIN:VCALENDAR\r\n"
     "VERSION:2.0\r\n"
     "PRODID:-//Egyetem//Vizsgak//HU\r\n"
     "BEGIN:VEVENT\r\n"
     "UID:a1@egyetem.example\r\n"
     "SUMMARY:Lineáris \r\n"
     " algebra\r\n"
     "DTSTART;TZID=America/New_York:20270614T200000\r\n"
     "RRULE:FREQ=WEEKLY;COUNT=3\r\n"
     "END:VEVENT\r\n"
     "BEGIN:VEVENT\r\n"
     "SUMMARY:Statisztika\r\n"
     "DTSTART:20270616T230000Z\r\n"
     "BEGIN:VALARM\r\n"
     "TRIGGER:-PT15M\r\n"
     "SUMMARY:Emlékeztető\r\n"
     "END:VALARM\r\n"
     "END:VEVENT\r\n"
     "BEGIN:VEVENT\r\n"
     "SUMMARY:Statisztika\r\n"
     "DTSTART;VALUE=DATE:20270623\r\n"
     "RRULE:FREQ=DAILY;INTERVAL=2;UNTIL=20270627\r\n"
     "EXDATE;VALUE=DATE:20270625\r\n"
     "END:VEVENT\r\n"
     "BEGIN:VEVENT\r\n"
     "SUMMARY:Elmaradt vizsga\r\n"
     "STATUS:CANCELLED\r\n"
     "DTSTART;VALUE=DATE:20270624\r\n"
     "END:VEVENT\r\n"
     "BEGIN:VEVENT\r\n"
     "DTSTART;VALUE=DATE:20270624\r\n"
     "END:VEVENT\r\n"
     "END:VCALENDAR\r\n",
     "Lineáris algebra (új tantárgy): 3 dátum\n"
     "  2027.06.15.\n"
     "  2027.06.22.\n"
     "  2027.06.29.\n"
     "Statisztika (új tantárgy): 3 dátum\n"
     "  2027.06.17.\n"
     "  2027.06.23.\n"
     "  2027.06.27.\n"
     "Kihagyott sorok: 2\n"
     "  25. sor: az esemény le van mondva\n"
     "  30. sor: az eseménynek nincs neve (SUMMARY)\n",
     "3\r\nAnalízis\r\nLineáris algebra\r\nStatisztika\r\n1\r\n3\r\n3\r\n2027.06.15.\r\n"
     "2027.06.15.\r\n2027.06.22.\r\n2027.06.29.\r\n2027.06.17.\r\n2027.06.23.\r\n"
     "2027.06.27.\r\n7\r\n0\r\n0\r\n"},
    // Ctrl-Z would end the plan file inside the name; a mark at a line's start
    // would make a second, invisible Matek.
    {"ControlCharactersAndMarksInNames",
     "Tantárgy,Dátum\r\n"
     "Ma\x1Atek,2027-06-14\r\n"
     "\xEF\xBB\xBFMatek,2027-06-15\r\n"
     "Matek,2027-06-16\r\n"
     "\"\tFiz\x7Fika\xC2\x85\",2027-06-17\r\n",
     "Ma tek (új tantárgy): 1 dátum\n"
     "  2027.06.14.\n"
     "Matek (új tantárgy): 2 dátum\n"
     "  2027.06.15.\n"
     "  2027.06.16.\n"
     "Fiz ika (új tantárgy): 1 dátum\n"
     "  2027.06.17.\n",
     "4\r\nAnalízis\r\nMa tek\r\nMatek\r\nFiz ika\r\n1\r\n1\r\n2\r\n1\r\n2027.06.15.\r\n"
     "2027.06.14.\r\n2027.06.15.\r\n2027.06.16.\r\n2027.06.17.\r\n7\r\n0\r\n0\r\n0\r\n"},
};

// Inside this namespace plain testing means dorvena::testing, the support code, so GoogleTest
// needs the leading colons.
class ImportFile : public ::testing::TestWithParam<ImportCase> {};

TEST_P(ImportFile, PreviewAndSavedPlan) {
  const ImportCase& c = GetParam();
  const FormatSettings settings = DottedSettings();
  testing::ScratchFolder folder;
  testing::WriteBytes(folder.File("dates"), c.file);
  ExistingPlan existing;
  // The proposal is made against the same plan and names that it is applied to below, since it
  // holds only what they lack.
  const ImportProposal proposal =
      ProposeImport(ReadOfferedDatesFile(folder.File("dates"), settings, PlanYears()),
                    existing.plan, existing.names);
  // A wrong preview doesn't end the test, so the saved plan is still compared and both mistakes
  // show in one run.
  EXPECT_EQ(Lines(DescribeImport(proposal, settings)), c.preview);
  ApplyImport(existing.plan, existing.names, proposal);
  WritePlanFile(folder.File("plan.txt"), existing.plan, existing.names, settings);
  EXPECT_EQ(testing::ReadBytes(folder.File("plan.txt")), c.planBytes);
}

// The prefix puts these under Files/ImportFile, apart from the plain ImportFile tests, and the
// lambda names each by its case instead of its index.
INSTANTIATE_TEST_SUITE_P(Files, ImportFile, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ImportFile, ImportingTheSameFileTwiceAddsNothing) {
  const FormatSettings settings = DottedSettings();
  ExistingPlan existing;
  const OfferedDates offered = ReadOfferedDates(kCases[3].file, settings, PlanYears());
  // The first import puts every offered date into the plan, so the second proposal from the same
  // dates has nothing to add.
  ApplyImport(existing.plan, existing.names, ProposeImport(offered, existing.plan, existing.names));
  const ImportProposal again = ProposeImport(offered, existing.plan, existing.names);
  // Skipped lines don't count against being empty: the description below still lists two.
  EXPECT_TRUE(again.empty());
  EXPECT_EQ(Lines(DescribeImport(again, settings)),
            "Nincs új dátum.\n"
            "Kihagyott sorok: 2\n"
            "  25. sor: az esemény le van mondva\n"
            "  30. sor: az eseménynek nincs neve (SUMMARY)\n");
}

TEST(ImportFile, EndlessRecurrenceStopsAtTheLimitAndSaysSo) {
  const std::string file =
      "BEGIN:VCALENDAR\nBEGIN:VEVENT\nSUMMARY:Gyakorlat\nDTSTART;VALUE=DATE:20270101\n"
      "RRULE:FREQ=DAILY\nEND:VEVENT\nEND:VCALENDAR\n";
  const OfferedDates offered = ReadOfferedDates(file, DottedSettings(), PlanYears());
  ASSERT_EQ(offered.dates.size(), static_cast<std::size_t>(kMaxImportRecurrences));
  // The first day is itself an occurrence, so 1000 of them end 999 days later, in September 2029,
  // long before the plan's last year.
  EXPECT_EQ(offered.dates.back().date, EncodeDate(2027, 1, 1) + kMaxImportRecurrences - 1);
  ASSERT_EQ(offered.skipped.size(), 1u);
  EXPECT_EQ(offered.skipped[0].line, 5);
  EXPECT_EQ(offered.skipped[0].reason, "az ismétlődésből csak az első 1000 alkalom kerül be");
}

TEST(ImportFile, RecurrenceEndsWithThePlansLastYear) {
  const std::string file =
      "BEGIN:VCALENDAR\nBEGIN:VEVENT\nSUMMARY:Záróvizsga\nDTSTART;VALUE=DATE:20960615\n"
      "RRULE:FREQ=YEARLY;INTERVAL=1\nEND:VEVENT\nEND:VCALENDAR\n";
  const OfferedDates offered = ReadOfferedDates(file, DottedSettings(), PlanYears());
  // The rule has no end of its own. Running out of plan years is not reported as a skipped line,
  // unlike reaching the limit on recurrences.
  ASSERT_EQ(offered.dates.size(), 4u);  // 2096 ... 2099
  EXPECT_EQ(offered.dates.back().date, EncodeDate(2099, 6, 15));
  EXPECT_TRUE(offered.skipped.empty());
}

TEST(ImportFile, CountIncludesTheOccurrencesBeforeThePlansYears) {
  // Every third day from 1 January 1990: 2 January 2003 is the 1584th
  // occurrence, 4749 days on; COUNT=1586 leaves it and the two after it.
  const std::string daily =
      "BEGIN:VCALENDAR\nBEGIN:VEVENT\nSUMMARY:Napi\nDTSTART;VALUE=DATE:19900101\n"
      "RRULE:FREQ=DAILY;INTERVAL=3;COUNT=1586\nEND:VEVENT\nEND:VCALENDAR\n";
  std::vector<DaySerial> dates;
  // The 1583 occurrences before 2003 count towards COUNT but not towards the limit of 1000
  // imported ones, or nothing would be left here.
  for (const auto& d : ReadOfferedDates(daily, DottedSettings(), PlanYears()).dates)
    dates.push_back(d.date);
  EXPECT_EQ(dates, (std::vector<DaySerial>{EncodeDate(2003, 1, 2), EncodeDate(2003, 1, 5),
                                           EncodeDate(2003, 1, 8)}));
  // Mondays and Fridays (Monday named twice) every second week from Monday
  // 1 January 1990: 679 occurrences lie before 2003, COUNT=682 leaves three.
  const std::string weekly =
      "BEGIN:VCALENDAR\nBEGIN:VEVENT\nSUMMARY:Heti\nDTSTART;VALUE=DATE:19900101\n"
      "RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,FR,MO;COUNT=682\nEND:VEVENT\nEND:VCALENDAR\n";
  dates.clear();
  for (const auto& d : ReadOfferedDates(weekly, DottedSettings(), PlanYears()).dates)
    dates.push_back(d.date);
  // The week of 30 December 2002 lies 678 weeks after the start, an even number, so its Friday, 3
  // January, is occurrence 680. The next active week has Monday 13 and Friday 17 January, 681 and
  // 682. Counting the repeated MO twice would end the rule years earlier.
  EXPECT_EQ(dates, (std::vector<DaySerial>{EncodeDate(2003, 1, 3), EncodeDate(2003, 1, 13),
                                           EncodeDate(2003, 1, 17)}));
}

TEST(ImportFile, WeeklyOnSeveralDaysWithUntil) {
  // 2027-06-07 is a Monday; every second week on Monday and Thursday.
  const std::string file =
      "BEGIN:VCALENDAR\nBEGIN:VEVENT\nSUMMARY:Labor\nDTSTART:20270610T080000\n"
      "RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=TH,MO;UNTIL=20270705T000000Z\nEND:VEVENT\n"
      "END:VCALENDAR\n";
  const OfferedDates offered = ReadOfferedDates(file, DottedSettings(), PlanYears());
  std::vector<DaySerial> dates;
  for (const auto& d : offered.dates) dates.push_back(d.date);
  // The start is a Thursday, so Monday 7 June of the same week lies before it and is left out. Two
  // weeks on come 21 and 24 June, then 5 July, the day of UNTIL; Thursday 8 July is past it.
  EXPECT_EQ(dates, (std::vector<DaySerial>{EncodeDate(2027, 6, 10), EncodeDate(2027, 6, 21),
                                           EncodeDate(2027, 6, 24), EncodeDate(2027, 7, 5)}));
}

// The name also serves as the file name in the scratch folder, so it must be unique and valid as
// one.
struct RefusedCase {
  const char* name;
  // A std::string, because the binary case contains zero bytes: it is built with its length of 16,
  // where a plain literal would end at the first zero.
  std::string file;
  std::string message;
};

TEST(ImportFile, RefusedFilesChangeNothing) {
  // TooLarge is one byte over the limit. When rows were read but none was usable, the message goes
  // on with the reason for each; a file with no rows or events gives the first sentence alone.
  const RefusedCase cases[] = {
      {"Binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
       "A fájl nem szöveg: nulla bájtot tartalmaz."},
      {"Latin2", "T\xe1rgy;D\xe1tum\nAnal\xedzis;2027-06-15\n",
       "A fájl nem UTF-8 kódolású szöveg."},
      {"TooLarge", std::string(kMaxImportFileBytes + 1, 'a'),
       "A fájl túl nagy: legfeljebb 16 MiB olvasható be."},
      {"Empty", "\xEF\xBB\xBF\r\n\r\n", "A fájlban nincs felhasználható sor."},
      {"EveryRowBroken", "Tantárgy;Dátum\nAnalízis;holnap\n;2027-06-15\n",
       "A fájlban nincs felhasználható sor.\n"
       "2. sor: a dátum nem értelmezhető: holnap\n"
       "3. sor: hiányzik a tantárgy neve"},
      {"NoDateColumn", "Analízis;IB028\nFizika;QBF15\n",
       "A fájlban nincs felhasználható sor.\n1. sor: nem találom a tantárgy és a dátum oszlopát"},
      {"CalendarWithoutEvents", "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n",
       "A fájlban nincs felhasználható sor."},
  };
  testing::ScratchFolder folder;
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::WriteBytes(folder.File(c.name), c.file);
    try {
      ReadOfferedDatesFile(folder.File(c.name), DottedSettings(), PlanYears());
      // Reached only when the read returns without throwing. An exception of another type isn't
      // caught here and fails the test as well.
      ADD_FAILURE() << "not refused";
    } catch (const ImportRefusedError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  // A file that can't be opened is an input error of its own type, apart from the refusals above,
  // which concern content.
  EXPECT_THROW(ReadOfferedDatesFile(folder.File("missing"), DottedSettings(), PlanYears()),
               EInOutError);
}

TEST(OfferedDate, Forms) {
  // Year-first forms are read whatever the user's settings, with a time allowed after the date.
  // The whole text must fit and the day must exist: 2027-02-29 and a trailing x give no date.
  // 15/06/2027 fails because these settings don't put the day first.
  const struct {
    const char* text;
    std::optional<DaySerial> date;
  } cases[] = {
      {"2027-06-15", EncodeDate(2027, 6, 15)},
      {" 2027-06-15T08:00:00+02:00 ", EncodeDate(2027, 6, 15)},
      {"2027-06-15 08:00", EncodeDate(2027, 6, 15)},
      {"2027. 06. 15.", EncodeDate(2027, 6, 15)},
      {"2027.6.5", EncodeDate(2027, 6, 5)},
      {"2027. 06. 15. 8:00", EncodeDate(2027, 6, 15)},
      {"2027.06.15.", EncodeDate(2027, 6, 15)},  // the user's format as well
      {"2027.06.15. 08:00:00", EncodeDate(2027, 6, 15)},
      {"2027-02-29", std::nullopt},
      {"2027-06-15x", std::nullopt},
      {"15/06/2027", std::nullopt},
      {"holnap", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseOfferedDate(c.text, DottedSettings(), kClock), c.date) << c.text;
  }
  // The user's own short date format, with a time after it.
  EXPECT_EQ(ParseOfferedDate("15/6/27 10:30", testing::SlashedSettings(), kClock),
            EncodeDate(2027, 6, 15));
}

TEST(DelimitedText, Records) {
  const struct {
    const char* name;
    std::string text;
    char separator;
    std::vector<DelimitedRecord> records;
  } cases[] = {
      {"CrLfAndLastLineWithoutEnd", "a;b\r\nc;d", ';', {{1, {"a", "b"}}, {2, {"c", "d"}}}},
      {"LoneCr", "a,b\rc,d\r", ',', {{1, {"a", "b"}}, {2, {"c", "d"}}}},
      {"QuotedSeparatorQuoteAndLineEnd",
       "\"x;y\";\"say \"\"hi\"\"\"\n\"two\r\nlines\";z\nlast;1\n",
       ';',
       {{1, {"x;y", "say \"hi\""}}, {2, {"two\r\nlines", "z"}}, {4, {"last", "1"}}}},
      {"EmptyFields", "\t\t\n", '\t', {{1, {"", "", ""}}}},
      {"StrayQuoteKept", "ab\"c\",d\n", ',', {{1, {"ab\"c\"", "d"}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto records = SplitRecords(c.text, c.separator);
    // Must stop the case on a mismatch, because the loop indexes both lists by the same position.
    ASSERT_EQ(records.size(), c.records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].line, c.records[i].line);
      EXPECT_EQ(records[i].fields, c.records[i].fields);
    }
  }
  // The blank first line is passed over, and two semicolons outnumber one comma in the next.
  EXPECT_EQ(GuessSeparator("\r\nTárgy;Dátum, idő;Terem\n"), ';');
  // Separators inside quotes don't count, so the single comma outside them wins.
  EXPECT_EQ(GuessSeparator("\"a;b;c\",2027-06-15\n"), ',');
  // One tab and one semicolon are level, and the tab is preferred.
  EXPECT_EQ(GuessSeparator("a\tb;c\n"), '\t');
  // With no separator at all the answer is a comma.
  EXPECT_EQ(GuessSeparator("Analízis\n"), ',');
}

TEST(ImportFile, ABrokenFirstRowIsSkippedNotTakenForAHeader) {
  const OfferedDates offered = ReadOfferedDates(
      "Analízis;31/02/2027;IB028\nAnalízis;2027-06-16;IB028\n", DottedSettings(), PlanYears());
  ASSERT_EQ(offered.dates.size(), 1u);
  EXPECT_EQ(offered.dates[0].line, 2);
  ASSERT_EQ(offered.skipped.size(), 1u);
  // The digits in the first row mark it as data, so its impossible date is reported instead of the
  // row passing as column titles.
  EXPECT_EQ(offered.skipped[0].line, 1);
  EXPECT_EQ(offered.skipped[0].reason, "a dátum nem értelmezhető: 31/02/2027");
  // Without digits it is a header, even one that names nothing known.
  EXPECT_TRUE(ReadOfferedDates("A;B\nAnalízis;2027-06-16\n", DottedSettings(), PlanYears())
                  .skipped.empty());
}

TEST(ImportFile, NameOverSeveralLinesBecomesOneName) {
  const OfferedDates offered =
      ReadOfferedDates("Tantárgy,Dátum\n\"Lineáris\nalgebra\",2027-06-15\nFizika,2027-06-16\n",
                       DottedSettings(), PlanYears());
  ASSERT_EQ(offered.dates.size(), 2u);
  // The line end inside the quoted name becomes a blank, as plan names take one line each.
  EXPECT_EQ(offered.dates[0].subject, "Lineáris algebra");
  EXPECT_EQ(offered.dates[1].line, 4);
}

// Millions of broken rows must not take a string each: the first are listed,
// the rest counted, and a stop asked for ends the read.
TEST(ImportFile, ListsTheFirstSkippedLinesAndCountsTheRest) {
  std::string file = "Tantárgy,Dátum\nMath,2027-06-14\n";
  for (int i = 0; i < 300000; ++i) file += "a,1\n";
  file += "Math,2027-06-15\n";
  const OfferedDates offered = ReadOfferedDates(file, DottedSettings(), PlanYears());
  ASSERT_EQ(offered.dates.size(), 2u);
  EXPECT_EQ(offered.dates[1].line, 300003);
  ASSERT_EQ(offered.skipped.size(), kListedSkippedLines);
  EXPECT_EQ(offered.skipped.front().line, 3);
  EXPECT_EQ(offered.skipped.back().line, 1002);
  EXPECT_EQ(offered.moreSkipped, 299000);

  // A plan whose subject has no room left skips lines of its own, among the
  // file's in line order.
  std::string few = "Tantárgy,Dátum\n";
  // Broken rows fall on even lines and good Math rows on odd ones, 750 of each, so both kinds of
  // skipped line alternate.
  for (int i = 0; i < 1500; ++i) few += i % 2 == 0 ? "a,1\n" : "Math,2040-06-16\n";
  Plan full;
  full.SetCandidateCount(1, kMaxSubjectDates);
  // Fills the subject with the days from 2 January 2003 into May 2030. 16 June 2040 is not among
  // them, so it is refused for lack of room and not dropped as a date already there.
  for (int j = 1; j <= kMaxSubjectDates; ++j)
    full.SetCandidateDate(1, j, EncodeDate(2003, 1, 1) + j);
  const ImportProposal proposal =
      ProposeImport(ReadOfferedDates(few, DottedSettings(), PlanYears()), full, {"Math"});
  ASSERT_EQ(proposal.skipped.size(), kListedSkippedLines);
  EXPECT_EQ(proposal.skipped[0], "2. sor: a dátum nem értelmezhető: 1");
  EXPECT_EQ(proposal.skipped[1], "3. sor: a tantárgynak már 10000 dátuma van");
  EXPECT_EQ(proposal.skipped.back(), "1001. sor: a tantárgynak már 10000 dátuma van");
  EXPECT_EQ(proposal.skippedCount(), 1500);
  const std::vector<std::string> lines = DescribeImport(proposal, DottedSettings());
  EXPECT_EQ(lines[1], "Kihagyott sorok: 1500");
  EXPECT_EQ(lines.back(), "  … és még 500 kihagyott sor");

  ImportProgress progress;
  // Set before the read begins, so the first check for a stop must end it.
  progress.stop = true;
  ImportOptions stopping = PlanYears();
  stopping.progress = &progress;
  EXPECT_THROW(ReadOfferedDates(file, DottedSettings(), stopping), ImportStoppedError);
  // Some rows may be read before the stop is noticed, but no more than 1024 of the 300003.
  EXPECT_LE(progress.rows.load(), 1024);
  std::string calendar = "BEGIN:VCALENDAR\n";
  for (int i = 0; i < 5000; ++i)
    calendar += "BEGIN:VEVENT\nSUMMARY:a\nDTSTART:20270601\nEND:VEVENT\n";
  calendar += "END:VCALENDAR\n";
  EXPECT_THROW(ReadOfferedDates(calendar, DottedSettings(), stopping), ImportStoppedError);
  progress.stop = false;
  // The same progress object is used again. The stop must be withdrawn for the read to finish, and
  // the count starts from zero so that the last check measures this read alone.
  progress.rows = 0;
  // All 5000 events have one name and one day, and the read keeps each; repeats are dropped only
  // when the proposal is made.
  EXPECT_EQ(ReadOfferedDates(calendar, DottedSettings(), stopping).dates.size(), 5000u);
  // For a calendar the count follows lines, not events: the file has 20002 lines but 5000 events.
  // The bound lies below the full number, so the count needn't be brought up to date at the last
  // line.
  EXPECT_GT(progress.rows.load(), 16000);
}

}  // namespace
}  // namespace dorvena
