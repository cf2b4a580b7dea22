#pragma once

#include <string>
#include <vector>

#include "app/generate_arguments.h"
#include "platform/runtime/dates.h"
#include "spreadsheet/results_csv.h"

namespace dorvena {

class DateCounts;
class Plan;
class ResultsStore;

// --explain: prints the diagnosis of the committed plan, its offers
// numbered; 0 when a schedule exists, 1 when none does (also when the
// blocking set was not narrowed down in time: the plan as a whole is known to
// have none by then). With --apply, writes the plan with that offer applied
// to the new plan file as Save would, and says so: 0 then, 2 for an offer
// that was not made.
int ExplainPlan(Plan& plan, const std::vector<std::string>& names, const FormatSettings& settings,
                const GenerateArguments& arguments);

// Before anything is written: refuses an output that is the plan file, and
// two outputs that are one file (by device and inode, or, not there yet, by
// folder and name, whatever links lead there).
void RefuseSharedFiles(const GenerateArguments& arguments);

// With --order, an output that cannot be taken back (a pipe, a device, the
// process's own standard output) gets no found order to take back: the
// search writes to SearchOutput, the null device then, and the output gets
// its lines once, in the chosen order, or in the found one after a stop
// (WriteFoundOrder).
bool OrdersOntoStream(const GenerateArguments& arguments);
// Before the search: such an output opened, so that one that cannot be
// (a FIFO with no reader) fails at once; what to use as OUTPUT from then on,
// its descriptor's name.
std::string HoldStreamOutput(const GenerateArguments& arguments);
std::string SearchOutput(const GenerateArguments& arguments);
void WriteFoundOrder(const GenerateArguments& arguments, const ResultsStore& results);

// Whether the outputs after the search need the schedules kept.
bool KeepsSchedules(const GenerateArguments& arguments);
// Whether anything is written after the search: those, or the date counts.
bool WritesAfterSearch(const GenerateArguments& arguments);

// What a signal handler needs to know while the outputs are written.
class OutputSteps {
 public:
  virtual ~OutputSteps() = default;
  // A file is being written under this hidden name; empty: none any more.
  // Called with SIGINT and SIGTERM held.
  virtual void Replacing(const std::string& temporaryName) = 0;
  // Between steps: "ordered", "rewriting", "rewritten", "calendar", "calendar
  // written", "table", "table written", "pdf", "pdf written", "counts", "counts
  // written".
  virtual void Reached(const char* /*step*/) {}
};

// After Generate: --order rewrites the output's schedule lines in that order,
// --ics writes the chosen row as a calendar file, --csv the table in that
// order and --pdf the chosen row as a page to print. A row number past the
// last fails before any of them is written. Each is written whole under
// a hidden name and then renamed in place (FileReplacement), so the output
// holds the found order or the chosen one, complete, whenever the process
// ends; a stream output is written once, in place. The table is written in
// `table`'s dialect.
void WriteChosenOutputs(const GenerateArguments& arguments, const ResultsStore& results,
                        const CsvDialect& table, OutputSteps& steps);

// --date-counts: the counts as CSV in `table`'s dialect, written whole under a
// hidden name as the outputs above are. names[k] is subject k + 1's.
void WriteDateCounts(const GenerateArguments& arguments, const std::vector<std::string>& names,
                     const DateCounts& counts, const CsvDialect& table, OutputSteps& steps);

// --csv-separator's, or else the one a spreadsheet in this locale expects.
CsvDialect TableDialect(const GenerateArguments& arguments, const FormatSettings& settings);

// "A naptárfájl ugyanaz a fájl, mint a kimenet": the later file first.
inline constexpr const char* kSameOutputsPattern = "A %1 ugyanaz a fájl, mint a %2";

}  // namespace dorvena
