/*
 * Checks how schedules become CSV text, from the quoting of one field and the choice of dialect up
 * to whole files and saving over an existing one. Fill turns a small Table into a ResultsStore,
 * and the writer walks it through a ShownSchedules: a row count and a function from shown row to
 * stored row, both counted from 1. Most tests compare exact text or bytes; the read-back test
 * hands the file to a Python script and looks at its exit status.
 */
#include "spreadsheet/results_csv.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "planfile/planfile.h"
#include "platform/runtime/errors.h"
#include "results/results_store.h"
#include "tests/support/scratch_folder.h"

namespace dorvena {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;

// Each subject's candidates are days of March 2027, from day 1; a schedule
// picks one per subject.
struct Table {
  std::vector<std::string> names;
  std::vector<std::vector<int>> candidateDays;
  // Positions, not days: with candidate days {1, 10} and {5, 20}, the schedule {1, 2} means March
  // 1 and March 20.
  std::vector<std::vector<int>> schedules;  // candidate positions, from 1
};

// Texts and dates grow side by side, so one position names the same day in both. Day 5 gives the
// text 3/5/27, while the tests expect 2027-03-05, so a candidate text copied straight through
// would fail them.
void Fill(ResultsStore& store, const Table& table) {
  store.Start(table.names);
  std::vector<std::vector<std::string>> texts;
  std::vector<std::vector<DaySerial>> dates;
  for (const auto& days : table.candidateDays) {
    texts.emplace_back();
    dates.emplace_back();
    for (const int day : days) {
      texts.back().push_back("3/" + std::to_string(day) + "/27");
      dates.back().push_back(EncodeDate(2027, 3, day));
    }
  }
  store.SetCandidateTexts(texts);
  store.SetCandidateDates(dates);
  for (const auto& choice : table.schedules) store.AddSchedule(choice);
}

// Shown row n is stored row n. The count is taken at the call, so fill the store first.
ShownSchedules FoundOrder(const ResultsStore& store) {
  return {store.ScheduleCount(), [](std::int64_t row) { return row; }};
}

TEST(ResultsCsv, FieldsAreQuotedOnlyWhenTheyMustBe) {
  const struct {
    const char* field;
    char separator;
    const char* written;
  } cases[] = {
      {"Matematika", ',', "Matematika"},
      {"", ',', ""},
      {"Fizika, kémia", ',', "\"Fizika, kémia\""},
      {"A \"nagy\" vizsga", ',', "\"A \"\"nagy\"\" vizsga\""},
      {"két\nsor", ',', "\"két\nsor\""},
      {"kocsi\rvissza", ',', "\"kocsi\rvissza\""},
      {"pontosvessző; tab\t", ',', "pontosvessző; tab\t"},
      {"pontosvessző; tab\t", ';', "\"pontosvessző; tab\t\""},
      {"Fizika, kémia", ';', "Fizika, kémia"},
      {"A \"nagy\" vizsga", ';', "\"A \"\"nagy\"\" vizsga\""},
      {"pontosvessző; tab\t", '\t', "\"pontosvessző; tab\t\""},
      {"Fizika, kémia; biológia", '\t', "Fizika, kémia; biológia"},
      {"két\nsor", '\t', "\"két\nsor\""},
  };
  for (const auto& c : cases) {
    // Starts empty because the field is appended, leaving exactly one field's text to compare.
    std::string row;
    AppendCsvField(row, c.field, c.separator);
    EXPECT_EQ(row, c.written) << c.field << " with " << c.separator;
  }
}

TEST(ResultsCsv, ACommaForDecimalsAsksForSemicolonsAndAByteOrderMark) {
  const struct {
    // A string rather than a char, since a mark such as the Arabic one takes two bytes in UTF-8.
    const char* decimalSeparator;  // as the locale gives it
    char separator;
    bool byteOrderMark;
  } cases[] = {
      {",", ';', true},   // hu_HU, de_DE
      {".", ',', false},  // C, en_US
      {"٫", ',', false},  // Arabic's own decimal mark is not a comma
      {"", ',', false},
  };
  for (const auto& c : cases) {
    const CsvDialect dialect = CsvDialectFor(c.decimalSeparator);
    EXPECT_EQ(dialect.separator, c.separator) << c.decimalSeparator;
    EXPECT_EQ(dialect.byteOrderMark, c.byteOrderMark) << c.decimalSeparator;
  }
}

TEST(ResultsCsv, WritesTheShownRowsWithIsoDatesInCrLfRows) {
  ScratchFolder folder;
  ResultsStore store;
  // Stored rows 1 to 3 are March 1 and 5, March 1 and 20, March 10 and 20. Under 4 - row, shown
  // row 1 is stored row 3, so March 10 comes first.
  Fill(store, {{"Math", "Physics"}, {{1, 10}, {5, 20}}, {{1, 1}, {1, 2}, {2, 2}}});
  const std::string path = folder.File("table.csv");
  // Shown last row first, as an order may show them.
  WriteResultsCsv(path, store, {3, [](std::int64_t row) { return 4 - row; }});
  EXPECT_EQ(ReadBytes(path),
            "Math,Physics\r\n2027-03-10,2027-03-20\r\n2027-03-01,2027-03-20\r\n"
            "2027-03-01,2027-03-05\r\n");
  // Fewer shown than stored: only those.
  WriteResultsCsv(path, store, {1, [](std::int64_t row) { return row + 1; }});
  // Shown row 1 maps to stored row 2. The path is the one just written, so leftovers of the longer
  // table would show here.
  EXPECT_EQ(ReadBytes(path), "Math,Physics\r\n2027-03-01,2027-03-20\r\n");
  // The mark once, before the header; every row split by the separator.
  WriteResultsCsv(path, store, {2, [](std::int64_t row) { return row; }}, {';', true});
  // A hex escape swallows every hex digit after it. The M ends \xBF, but a name starting with A to
  // F would need the literal split there.
  EXPECT_EQ(ReadBytes(path),
            "\xEF\xBB\xBFMath;Physics\r\n2027-03-01;2027-03-05\r\n2027-03-01;2027-03-20\r\n");
  WriteResultsCsv(path, store, {1, [](std::int64_t row) { return row; }}, {'\t', false});
  EXPECT_EQ(ReadBytes(path), "Math\tPhysics\r\n2027-03-01\t2027-03-05\r\n");
}

// Python's csv module reads each table back as written.
TEST(ResultsCsv, ASpreadsheetReaderGetsEveryNameAndDateBack) {
  ScratchFolder folder;
  const struct {
    const char* name;
    Table table;
    // The header and then the dates, as fields with their quoting undone. A lone \xe9 byte is not
    // valid UTF-8, so U+FFFD is expected in its place.
    std::vector<std::vector<std::string>> rows;
  } cases[] = {
      {"separators, quotes and line ends in names",
       {{"Fizika, kémia", "A \"nagy\" vizsga", "két\nsor", "kocsi\r\nvissza", "bio; tab\there"},
        {{1}, {2}, {3}, {4}, {5}},
        {{1, 1, 1, 1, 1}}},
       {{"Fizika, kémia", "A \"nagy\" vizsga", "két\nsor", "kocsi\r\nvissza", "bio; tab\there"},
        {"2027-03-01", "2027-03-02", "2027-03-03", "2027-03-04", "2027-03-05"}}},
      {"accented names, and bytes that are not UTF-8",
       {{"Történelem ő ű", "K\xe9mia"}, {{30, 31}, {1}}, {{1, 1}, {2, 1}}},
       {{"Történelem ő ű", "K\uFFFDmia"},
        {"2027-03-30", "2027-03-01"},
        {"2027-03-31", "2027-03-01"}}},
      {"no schedules: the header alone",
       {{"Math", "Physics"}, {{1}, {2}}, {}},
       {{"Math", "Physics"}}},
  };
  const struct {
    CsvDialect dialect;
    const char* delimiter;  // as the reader is told
  } dialects[] = {{{',', false}, ","}, {{';', true}, ";"}, {{'\t', false}, "\t"}};
  for (const auto& c : cases) {
    for (const auto& d : dialects) {
      SCOPED_TRACE(std::string(c.name) + ", separated by " + d.delimiter);
      ResultsStore store;
      Fill(store, c.table);
      const std::string csv = folder.File("table.csv");
      const std::string expected = folder.File("expected");
      WriteResultsCsv(csv, store, FoundOrder(store), d.dialect);
      {
        // Binary mode keeps the line ends inside names byte for byte.
        std::ofstream out(expected, std::ios::binary);
        for (const auto& row : c.rows) {
          // Byte 1F goes between fields and 1E after each row, because the names themselves
          // contain commas, tabs and line ends.
          for (std::size_t i = 0; i < row.size(); ++i) out << (i ? "\x1f" : "") << row[i];
          out << "\x1e";
        }
      }
      // The single quotes keep a semicolon or tab delimiter as one plain argument to the shell, so
      // no path here may contain a single quote.
      const std::string command = "'" DORVENA_PYTHON "' '" DORVENA_CSV_READ_BACK "' '" + csv +
                                  "' '" + expected + "' '" + d.delimiter + "'";
      EXPECT_EQ(std::system(command.c_str()), 0);
    }
  }
}

TEST(ResultsCsv, SavingReplacesTheFileWholeAndRefusesThePlanFile) {
  ScratchFolder folder;
  ResultsStore store;
  Fill(store, {{"Math"}, {{1}}, {{1}}});
  const std::string plan = folder.File("plan.txt");
  const std::string csv = folder.File("table.csv");
  // The unnamed stream closes at the end of the statement, so the bytes are on file before the
  // save runs.
  std::ofstream(plan) << "1\r\nMath\r\n1\r\n3/1/27\r\n7\r\n";
  std::ofstream(csv) << "old";
  // The target is also the plan path given last, so the save must throw, and the plan's bytes must
  // stay as they were.
  EXPECT_THROW(SaveResultsCsv(plan, store, FoundOrder(store), plan), Exception);
  EXPECT_EQ(ReadBytes(plan), "1\r\nMath\r\n1\r\n3/1/27\r\n7\r\n");
  SaveResultsCsv(csv, store, FoundOrder(store), plan);
  EXPECT_EQ(ReadBytes(csv), "Math\r\n2027-03-01\r\n");
  // Just these two names: neither the refused save nor the successful one may leave an extra file
  // behind.
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"plan.txt", "table.csv"}));
  // A folder that is not there: the file failure, and nothing left behind.
  EXPECT_THROW(SaveResultsCsv(folder.File("none/table.csv"), store, FoundOrder(store)),
               EInOutError);
}

}  // namespace
}  // namespace dorvena
