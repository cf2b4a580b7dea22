/*
 * Turns exam schedules into the title, header and text rows of a PrintTable, composes the heading
 * lines, and writes finished PDF bytes to disk. The two table builders leave heading and timeline
 * empty for the caller to fill. Subjects, result names and cells, the plan's file name and the
 * fixed dates pass through WellFormedUtf8 on their way in.
 */
#include "printing/schedule_prints.h"

#include <algorithm>

#include "planfile/planfile.h"
#include "platform/runtime/spelled_dates.h"
#include "platform/runtime/textfile.h"
#include "platform/runtime/translation.h"
#include "platform/runtime/utf8.h"
#include "results/results_store.h"

namespace dorvena {

PrintTable SchedulePrint(const std::vector<CalendarExam>& exams, std::int64_t number) {
  std::vector<CalendarExam> byDate = exams;
  // Sorting must be stable: exams on one day keep the order they came in.
  std::stable_sort(byDate.begin(), byDate.end(),
                   [](const CalendarExam& a, const CalendarExam& b) { return a.date < b.date; });
  PrintTable table;
  table.title = FillIn(TranslatedText("SchedulePrint", "%1. megoldás"), {std::to_string(number)});
  table.header = {TranslatedText("SchedulePrint", "Tantárgy"),
                  TranslatedText("SchedulePrint", "Dátum"),
                  TranslatedText("SchedulePrint", "Napok az előző vizsga óta")};
  // The gap is taken from the row above in date order, so the sort has to come first. Days 10, 13
  // and 13 print as a dash, 3 and 0.
  for (std::size_t i = 0; i < byDate.size(); ++i) {
    const CivilDate date = DecodeDate(byDate[i].date);
    const std::string since =
        i == 0 ? "–" : std::to_string(static_cast<long long>(byDate[i].date - byDate[i - 1].date));
    table.rows.push_back({WellFormedUtf8(byDate[i].subject),
                          DateWithWeekday(date.year, date.month, date.day), since});
  }
  return table;
}

PrintTable ScheduleTablePrint(const ResultsStore& results,
                              const std::vector<std::int64_t>& storeRows) {
  PrintTable table;
  table.title = FillIn(TranslatedText("SchedulePrint", "Az első %1 megoldás"),
                       {std::to_string(storeRows.size())});
  table.header.push_back(TranslatedText("SchedulePrint", "Sorszám"));
  for (const std::string& name : results.Names()) table.header.push_back(WellFormedUtf8(name));
  for (std::size_t i = 0; i < storeRows.size(); ++i) {
    // The number is the place in storeRows, not the store's row: for {7, 2}, store row 7 is
    // printed as "1." and row 2 as "2.".
    std::vector<std::string> row{std::to_string(i + 1) + "."};
    for (int k = 0; k < results.ColumnCount(); ++k) {
      row.push_back(WellFormedUtf8(results.Cell(k, storeRows[i])));
    }
    table.rows.push_back(std::move(row));
  }
  return table;
}

std::vector<std::string> PrintHeading(const PrintContext& context) {
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
  const std::string& path = context.planFileName;
  const std::string plan = path.empty() ? TranslatedText("SchedulePrint", "még nem mentett terv")
                                        : WellFormedUtf8(path.substr(path.rfind('/') + 1));
  std::vector<std::string> lines{
      FillIn(TranslatedText("SchedulePrint", "Terv: %1"), {plan}),
      FillIn(TranslatedText("SchedulePrint", "Sorrend: %1"), {context.orderName})};
  if (!context.fixedDates.empty()) {
    std::string dates;
    for (const std::string& date : context.fixedDates) {
      if (!dates.empty()) dates += "; ";
      dates += WellFormedUtf8(date);
    }
    lines.push_back(FillIn(TranslatedText("SchedulePrint", "Rögzített dátumok: %1"), {dates}));
  }
  return lines;
}

void SavePdfFile(const std::string& path, const std::string& bytes,
                 const std::string& planFileName) {
  // The refusal comes before anything is opened for writing. Commit comes last, after Close, so an
  // exception on the way leaves it uncalled.
  RefuseOutputOverPlan(planFileName, path);
  FileReplacement file(path);
  TextWriter out(file.writePath());
  out.Write(bytes);
  out.Close();
  file.Commit();
}

}  // namespace dorvena
