/*
 * Turns the stored schedules, or the counts per subject and date, into CSV text. SaveResultsCsv
 * checks the target against the plan's file name, has WriteResultsCsv fill a replacement file and
 * then commits it. Both writers build a line in one reused string, quote names through
 * AppendCsvField and take separator and byte order mark from the caller's dialect.
 */
#include "spreadsheet/results_csv.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "planfile/planfile.h"
#include "platform/runtime/textfile.h"
#include "platform/runtime/translation.h"
#include "platform/runtime/utf8.h"
#include "results/results_store.h"
#include "search/date_counts.h"
#include "search/schedule_lines.h"

namespace dorvena {

namespace {

std::string IsoDate(DaySerial serial) {
  const CivilDate d = DecodeDate(serial);
  // Ten characters and the terminator fit for years up to 9999; the padding writes year 33 as
  // 0033.
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
  return text;
}

}  // namespace

CsvDialect CsvDialectFor(std::string_view decimalSeparator) {
  // Where the comma marks decimals it can't also separate fields, so the semicolon does.
  if (decimalSeparator == ",") return {';', true};
  return {',', false};
}

void AppendCsvField(std::string& row, std::string_view field, char separator) {
  // The array has no terminating zero, so its size is passed along. With ';' as separator, a;"b"
  // is written as "a;""b""", while a,b stays bare.
  const char mustQuote[] = {separator, '"', '\r', '\n'};
  if (field.find_first_of(std::string_view(mustQuote, sizeof mustQuote)) ==
      std::string_view::npos) {
    row.append(field);
    return;
  }
  row += '"';
  for (const char c : field) {
    if (c == '"') row += '"';
    row += c;
  }
  row += '"';
}

void WriteResultsCsv(const std::string& path, const ResultsStore& results,
                     const ShownSchedules& shown, const CsvDialect& dialect) {
  const int columns = results.ColumnCount();
  // The loops below index one date list per column. With no schedules shown the lists aren't
  // touched, and a header alone is written.
  if (shown.count > 0 && results.candidateDates().size() < static_cast<std::size_t>(columns)) {
    throw Exception(TranslatedText("ResultsCsv", "Nincs exportálható megoldás"));
  }
  // Each candidate's date text once, so a row is a few copies.
  std::vector<std::vector<std::string>> dates(columns);
  if (shown.count > 0) {
    for (int k = 0; k < columns; ++k) {
      for (const DaySerial date : results.candidateDates()[k]) dates[k].push_back(IsoDate(date));
    }
  }
  TextWriter out(path, kOutputBufferBytes);
  std::string row = dialect.byteOrderMark ? "\xEF\xBB\xBF" : "";
  for (int k = 0; k < columns; ++k) {
    if (k > 0) row += dialect.separator;
    AppendCsvField(row, WellFormedUtf8(results.Name(k)), dialect.separator);
  }
  row += "\r\n";
  out.Write(row);
  for (std::int64_t i = 1; i <= shown.count; ++i) {
    const std::int64_t storeRow = shown.storeRow(i);
    row.clear();
    for (int k = 0; k < columns; ++k) {
      if (k > 0) row += dialect.separator;
      // Choices are 1-based positions in the candidate list, so choice 1 reads dates[k][0].
      row += dates[k][results.Choice(k, storeRow) - 1];
    }
    row += "\r\n";
    out.Write(row);
  }
  out.Close();
}

void WriteDateCountsCsv(const std::string& path, const std::vector<std::string>& names,
                        const DateCounts& counts, const CsvDialect& dialect) {
  TextWriter out(path);
  std::string row = dialect.byteOrderMark ? "\xEF\xBB\xBF" : "";
  for (int k = 0; k < counts.subjectCount(); ++k) {
    const std::string name =
        WellFormedUtf8(k < static_cast<int>(names.size()) ? names[k] : std::string());
    const std::vector<DaySerial>& dates = counts.dates(k);
    for (auto date = dates.begin(); date != dates.end(); ++date) {
      // A date listed twice gets one row, at its first place: candidates 5, 7, 5 give rows for 5
      // and 7.
      if (std::find(dates.begin(), date, *date) != date) continue;
      AppendCsvField(row, name, dialect.separator);
      row += dialect.separator;
      row += IsoDate(*date);
      row += dialect.separator;
      row += std::to_string(counts.countOn(k, *date));
      row += "\r\n";
      out.Write(row);
      // Also drops the byte order mark, which went out with the first row and must not repeat.
      row.clear();
    }
  }
  // A plan without dates still gets its mark.
  if (!row.empty()) out.Write(row);
  out.Close();
}

void SaveResultsCsv(const std::string& path, const ResultsStore& results,
                    const ShownSchedules& shown, const std::string& planFileName,
                    const CsvDialect& dialect) {
  RefuseOutputOverPlan(planFileName, path);
  FileReplacement file(path);
  WriteResultsCsv(file.writePath(), results, shown, dialect);
  // Reached only when writing returned normally; an exception from WriteResultsCsv skips the
  // commit.
  file.Commit();
}

}  // namespace dorvena
