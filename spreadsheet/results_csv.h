#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dorvena {

class DateCounts;
class ResultsStore;

// The schedules as they are shown: the i-th (1 .. count) is the store's row
// storeRow(i).
struct ShownSchedules {
  std::int64_t count = 0;
  std::function<std::int64_t(std::int64_t)> storeRow;
};

// What a spreadsheet reads a CSV file as.
struct CsvDialect {
  char separator = ',';
  bool byteOrderMark = false;  // UTF-8's, which tells a spreadsheet the encoding
};

// Where the decimal separator is a comma, spreadsheets split CSV fields at
// ';' and take a file without a byte-order mark for the old 8-bit code page;
// elsewhere ',' and no mark.
CsvDialect CsvDialectFor(std::string_view decimalSeparator);

// One field of a CSV row: quoted when it holds the separator, a quote, CR or
// LF, with its quotes doubled.
void AppendCsvField(std::string& row, std::string_view field, char separator = ',');

// The results table for a spreadsheet: the subject names, then one row per
// shown schedule with its dates as yyyy-mm-dd, in UTF-8, each row ended by
// CR LF. Written a row at a time, so the file costs
// no memory beyond one row whatever the number of schedules. Creates or
// empties path; throws EInOutError as the other files do.
void WriteResultsCsv(const std::string& path, const ResultsStore& results,
                     const ShownSchedules& shown, const CsvDialect& dialect = {});

// The same, written under a hidden name and renamed over path once whole;
// refuses a path that is the plan file.
void SaveResultsCsv(const std::string& path, const ResultsStore& results,
                    const ShownSchedules& shown, const std::string& planFileName = {},
                    const CsvDialect& dialect = {});

// How many schedules gave each subject each of its dates: one row per date
// (subject, yyyy-mm-dd, count) in the plan's order, a date listed twice once
// at its first place with the schedules of both listings; UTF-8, each row
// ended by CR LF. names[k] is subject k + 1's. Creates or empties path;
// throws EInOutError as the other files do.
void WriteDateCountsCsv(const std::string& path, const std::vector<std::string>& names,
                        const DateCounts& counts, const CsvDialect& dialect = {});

}  // namespace dorvena
