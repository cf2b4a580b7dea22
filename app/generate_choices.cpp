/*
 * Carries out what the arguments ask for around the search: explaining a plan instead of searching
 * it, and writing the chosen order, calendar, table, PDF and date counts after it. The small
 * functions at the start of a run decide where the search writes and whether it keeps its
 * schedules, and the writers afterwards rely on the same answers. Each file is written under a
 * temporary name and put in place whole, with the caller told that name so that a signal handler
 * can remove it. An ordered output that is a stream cannot be replaced, so it goes a separate way
 * throughout.
 */
#include "app/generate_choices.h"

#include <csignal>
#include <cstdio>
#include <optional>

#include "app/pdf_writer_loader.h"
#include "diagnosis/diagnosis.h"
#include "icalendar/icalendar.h"
#include "plan/plan.h"
#include "planfile/planfile.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/integers.h"
#include "platform/runtime/textfile.h"
#include "platform/runtime/translation.h"
#include "printing/schedule_prints.h"
#include "results/memory_budget.h"
#include "results/results_store.h"
#include "results/schedule_exams.h"
#include "search/date_counts.h"
#include "search/generate.h"
#include "search/schedule_lines.h"
#include "spreadsheet/results_csv.h"
#include "timeline/timeline.h"
#include "ui/results_view.h"

namespace dorvena {

// Returns the exit status: without --apply, 0 if the plan can be placed and 1 if not; with it, 0
// once the new plan is written and 2 if there is no such offer.
int ExplainPlan(Plan& plan, const std::vector<std::string>& names, const FormatSettings& settings,
                const GenerateArguments& arguments) {
  MemoryBudget memory;
  DiagnosisOptions options;
  options.memory = &memory;
  options.rule = arguments.rule;
  const Diagnosis diagnosis = Diagnose(plan, static_cast<int>(names.size()), options);
  const DiagnosisSentences sentences = DescribeDiagnosis(diagnosis, names, settings);
  if (arguments.applyOffer == 0) {
    for (const std::string& line : sentences.Lines()) std::printf("%s\n", line.c_str());
    return diagnosis.verdict == Diagnosis::Verdict::Placeable ? 0 : 1;
  }
  const std::vector<Offer> offers = OffersOf(diagnosis);
  const auto chosen = static_cast<std::size_t>(arguments.applyOffer);
  // Offers are numbered from 1, so with 3 offers --apply 3 takes offers[2] and --apply 4 ends
  // here, before the plan is changed or a file written.
  if (chosen > offers.size()) {
    const std::string problem =
        FillIn(TranslatedText("GenerateChoices", "--apply: nincs %1. javaslat (%2 van)"),
               {IntToStr(arguments.applyOffer), std::to_string(offers.size())});
    std::fprintf(stderr, "dorvena-generate: %s\n", problem.c_str());
    return 2;
  }
  // The sentences were made from the diagnosis before this change, so the message below still
  // describes the offer as it was listed.
  ApplyOffer(plan, offers[chosen - 1]);
  WritePlanFile(arguments.newPlan, plan, names, settings);
  const std::string done = FillIn(TranslatedText("GenerateChoices", "Alkalmazva: %1. %2"),
                                  {IntToStr(arguments.applyOffer), sentences.offers[chosen - 1]});
  std::printf("%s\n", done.c_str());
  return 0;
}

namespace {

// SIGINT and SIGTERM wait while a hidden file comes and goes, so a handler
// never misses one to remove.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    // The previous mask is kept and put back, so signals that were already blocked stay blocked. A
    // stop that comes meanwhile stays pending and is delivered when the mask is restored.
    pthread_sigmask(SIG_BLOCK, &stops, &old_);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t old_;
};

// Runs write on a temporary path and commits only if it returns. The two step names are reported
// before and after the writing.
template <class Write>
void ReplaceWhole(const std::string& path, OutputSteps& steps, const char* writing,
                  const char* written, Write write) {
  std::optional<FileReplacement> file;
  {
    SignalsHeld held;
    // Creating the file and announcing its name must not be split by a signal: the handler would
    // end the process without knowing what to remove.
    file.emplace(path);
    steps.Replacing(file->temporaryName());
  }
  try {
    steps.Reached(writing);
    write(file->writePath());
    steps.Reached(written);
    SignalsHeld held;
    // Committing and clearing the name belong together too; afterwards the handler has nothing
    // left to unlink.
    file->Commit();
    steps.Replacing("");
  } catch (...) {
    // The file is given up before its name is cleared, both under the block, and the failure then
    // goes on to the caller.
    SignalsHeld held;
    file.reset();
    steps.Replacing("");
    throw;
  }
}

}  // namespace

// Such an output can be written only once, so the search must not put its found order there first.
bool OrdersOntoStream(const GenerateArguments& arguments) {
  return arguments.order != ScheduleOrder::Found && IsStreamOutput(arguments.output);
}

std::string HoldStreamOutput(const GenerateArguments& arguments) {
  if (!OrdersOntoStream(arguments)) return arguments.output;
  // Open until the process ends: a FIFO's reader sees no end before the lines.
  return "/dev/fd/" + std::to_string(OpenForWriting(arguments.output));
}

// An ordinary file does get the found order during the search, which is what remains if the run is
// stopped before the reordering.
std::string SearchOutput(const GenerateArguments& arguments) {
  return OrdersOntoStream(arguments) ? "/dev/null" : arguments.output;
}

// For a stopped search: an ordered stream has received nothing so far, so the kept schedules are
// written to it now. Elsewhere the search has already written them.
void WriteFoundOrder(const GenerateArguments& arguments, const ResultsStore& results) {
  if (!OrdersOntoStream(arguments)) return;
  WriteOrderedOutput(arguments.output, results, RowOrder::Found(results.ScheduleCount()));
}

// The search gets a store only when this is true. An output that reads single schedules has to be
// added here, or it would find the store empty.
bool KeepsSchedules(const GenerateArguments& arguments) {
  return arguments.order != ScheduleOrder::Found || arguments.calendarRow != 0 ||
         !arguments.tableFile.empty() || arguments.printRow != 0;
}

// Date counts are added up during the search, so they need this later step but no kept schedules.
bool WritesAfterSearch(const GenerateArguments& arguments) {
  return KeepsSchedules(arguments) || !arguments.dateCountsFile.empty();
}

void WriteDateCounts(const GenerateArguments& arguments, const std::vector<std::string>& names,
                     const DateCounts& counts, const CsvDialect& table, OutputSteps& steps) {
  if (arguments.dateCountsFile.empty()) return;
  ReplaceWhole(arguments.dateCountsFile, steps, "counts", "counts written",
               [&](const std::string& path) { WriteDateCountsCsv(path, names, counts, table); });
}

// Meant to run before anything is opened for writing: no output may be the plan, and no two
// outputs may be the same file.
void RefuseSharedFiles(const GenerateArguments& arguments) {
  if (arguments.explain || arguments.count) return;
  struct Output {
    // A reference into the arguments, which outlive the list.
    const std::string& path;
    const char* name;
  };
  std::vector<Output> outputs{{arguments.output, "kimenet"}};
  if (arguments.calendarRow != 0) outputs.push_back({arguments.calendarFile, "naptárfájl"});
  if (!arguments.tableFile.empty()) outputs.push_back({arguments.tableFile, "táblázatfájl"});
  if (arguments.printRow != 0) outputs.push_back({arguments.printFile, "PDF-fájl"});
  if (!arguments.dateCountsFile.empty()) {
    outputs.push_back({arguments.dateCountsFile, "darabszámfájl"});
  }
  for (const Output& output : outputs) RefuseOutputOverPlan(arguments.plan, output.path);
  // Compares each output with those before it; with three, the pairs are 1-0, 2-0 and 2-1.
  // Identities are compared instead of paths, since two spellings can lead to one file.
  for (std::size_t later = 1; later < outputs.size(); ++later) {
    const auto identity = IdentityOf(outputs[later].path);
    for (std::size_t earlier = 0; identity && earlier < later; ++earlier) {
      if (identity == IdentityOf(outputs[earlier].path)) {
        throw Exception(FillIn(kSameOutputsPattern, {outputs[later].name, outputs[earlier].name}));
      }
    }
  }
}

CsvDialect TableDialect(const GenerateArguments& arguments, const FormatSettings& settings) {
  CsvDialect dialect = CsvDialectFor(settings.decimalSeparator);
  // Replaces only the separator; the rest of the dialect still follows the locale.
  if (arguments.tableSeparator != 0) dialect.separator = arguments.tableSeparator;
  return dialect;
}

// Orders the kept schedules once and uses that order for every file, so row R means the same
// schedule in each. The files are replaced one after another: a failure leaves those already
// finished in place.
void WriteChosenOutputs(const GenerateArguments& arguments, const ResultsStore& results,
                        const CsvDialect& table, OutputSteps& steps) {
  if (!KeepsSchedules(arguments)) return;
  const RowOrder rows =
      OrderSchedules(results, results.candidateDates(), arguments.order,
                     {results.prepDays(), arguments.crowdWindow}, &results.memoryBudget());
  steps.Reached("ordered");
  // Both rows are checked before the first file is touched. A row of 0, not asked for, passes by
  // itself.
  if (arguments.calendarRow > rows.size()) {
    throw Exception(FillIn(TranslatedText("GenerateChoices", "--ics: nincs %1. megoldás (%2 van)"),
                           {IntToStr(arguments.calendarRow), std::to_string(rows.size())}));
  }
  if (arguments.printRow > rows.size()) {
    throw Exception(FillIn(TranslatedText("GenerateChoices", "--pdf: nincs %1. megoldás (%2 van)"),
                           {IntToStr(arguments.printRow), std::to_string(rows.size())}));
  }
  // A calendar file must hold at least one event, and a page one exam.
  if ((arguments.calendarRow != 0 || arguments.printRow != 0) && results.ColumnCount() == 0) {
    throw Exception(TranslatedText("GenerateChoices", "A megoldásban nincs vizsga"));
  }
  const bool onStream = OrdersOntoStream(arguments);
  // Without schedules an ordinary file already holds what the search wrote; a stream still needs
  // its header and the line saying there is none.
  if (arguments.order != ScheduleOrder::Found && (rows.size() > 0 || onStream)) {
    ReplaceWhole(arguments.output, steps, "rewriting", "rewritten", [&](const std::string& path) {
      if (rows.size() > 0) {
        WriteOrderedOutput(path, results, rows);
      } else {
        // What the search would have written there.
        TextWriter out(path);
        WriteHeaderLine(out, results.Names());
        out.Write(kNoScheduleLine);
        out.Close();
      }
    });
  }
  if (arguments.calendarRow != 0) {
    // Rows are given from 1 and stored from 0, so --ics 1 reads rows[0].
    const std::vector<CalendarExam> exams = ExamsOf(results, rows[arguments.calendarRow - 1]);
    const std::int64_t stamp = CalendarStampNow();
    ReplaceWhole(arguments.calendarFile, steps, "calendar", "calendar written",
                 [&](const std::string& path) { WriteCalendarFile(path, exams, stamp); });
  }
  if (!arguments.tableFile.empty()) {
    // The table also asks by numbers from 1, hence the shift. The lambda refers to rows, which
    // must outlive the writing.
    const ShownSchedules shown{rows.size(), [&rows](std::int64_t i) { return rows[i - 1]; }};
    ReplaceWhole(arguments.tableFile, steps, "table", "table written",
                 [&](const std::string& path) { WriteResultsCsv(path, results, shown, table); });
  }
  if (arguments.printRow != 0) {
    const std::vector<CalendarExam> exams = ExamsOf(results, rows[arguments.printRow - 1]);
    PrintTable page = SchedulePrint(exams, arguments.printRow);
    // As the results window's PDF… draws it; paper marks no today.
    page.timeline =
        LayOutTimeline({ScheduleOnTimeline(arguments.printRow, exams, results.prepDays())}, 0);
    // Indexed by the enum's value, so the names must stand in the order of ScheduleOrder.
    const char* orderName = ResultsView::kOrderNames[static_cast<std::size_t>(arguments.order)];
    page.heading = PrintHeading({arguments.plan, TranslatedText("ResultsView", orderName), {}});
    // The bytes are complete before the replacement starts, so a failure in the module leaves the
    // target file alone.
    const std::string bytes = PdfBytesThroughModule(page);
    ReplaceWhole(arguments.printFile, steps, "pdf", "pdf written", [&](const std::string& path) {
      TextWriter out(path);
      out.Write(bytes);
      out.Close();
    });
  }
}

}  // namespace dorvena
