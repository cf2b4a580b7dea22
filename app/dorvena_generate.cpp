// dorvena-generate PLAN OUTPUT: Generate on a saved plan, as the window would
// run it just after File -> Load on a fresh start: the same Load makes the
// first subject current and puts its days in the box. Unless --order, --ics,
// --csv or --pdf needs them, no schedule is kept, so memory does not grow with their number;
// --date-counts counts them as they are found.
// The messages go to standard output, a failure's error box text to standard
// error. The options are in generate_arguments.h. SIGINT and SIGTERM stop the
// search as the window's Stop does; the exit status is then 128 plus the
// signal's number, and the schedules found stay in OUTPUT in found order.
// After the search a signal does the same: what is being written under a
// hidden name is dropped, so OUTPUT keeps the found order.

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/count_command.h"
#include "app/generate_arguments.h"
#include "app/generate_choices.h"
#include "app/import_command.h"
#include "app/pdf_writer_loader.h"
#include "app/terminal_progress.h"
#include "app/tool_locale.h"
#include "app/version.h"
#include "plan/plan.h"
#include "planfile/commands.h"
#include "planfile/planfile.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/integers.h"
#include "platform/runtime/messages.h"
#include "platform/runtime/translation.h"
#include "results/results_store.h"
#include "search/count_text.h"
#include "search/date_counts.h"
#include "search/generate.h"
#include "search/output_count.h"

namespace {

std::atomic<bool> stopRequested{false};
volatile std::sig_atomic_t stopSignal = 0;
// Once the search is over: the stopped message, and the hidden file being
// written (empty when none). Other threads hold the signals, so the handler
// runs on the main thread, between its steps or within one.
std::atomic<const char*> stoppedText{nullptr};
char temporaryPath[PATH_MAX + 1] = "";

extern "C" void OnStopSignal(int signal) {
  stopSignal = signal;
  stopRequested.store(true, std::memory_order_relaxed);
  const char* stopped = stoppedText.load();
  if (stopped == nullptr) return;
  if (temporaryPath[0] != '\0') unlink(temporaryPath);
  const std::size_t size = std::strlen(stopped);
  // A standard output that is gone does not change why the process ends.
  if (write(STDOUT_FILENO, stopped, size) < 0) _exit(128 + signal);
  _exit(128 + signal);
}

// A second signal during the search ends the process at once, should the
// stop itself hang.
void StopOnSignals() {
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// For the tests of a stop after the search: DORVENA_TEST_RAISE=STEP:SIGNAL
// raises that signal at that step, as if it had come just then.
void RaiseForTest(const char* step) {
#ifdef DORVENA_TEST_HOOKS
  const char* wanted = std::getenv("DORVENA_TEST_RAISE");
  const std::size_t length = std::strlen(step);
  if (wanted != nullptr && std::strncmp(wanted, step, length) == 0 && wanted[length] == ':') {
    std::raise(std::atoi(wanted + length + 1));
  }
#else
  (void)step;
#endif
}

class AfterSearch final : public dorvena::OutputSteps {
 public:
  void Replacing(const std::string& temporaryName) override {
    if (temporaryName.size() >= sizeof temporaryPath) std::abort();
    std::memcpy(temporaryPath, temporaryName.c_str(), temporaryName.size() + 1);
  }
  void Reached(const char* step) override { RaiseForTest(step); }
};

// While --order, --ics, --csv, --pdf or --date-counts are to come, the last message (the count) is
// held until they are written: a stop before that replaces it.
class StandardOutput final : public dorvena::MessageSink {
 public:
  StandardOutput(dorvena::TerminalProgress* progress, bool holdLast)
      : progress_(progress), holdLast_(holdLast) {}
  void ShowMessage(const std::string& text) override {
    Release();
    if (holdLast_) {
      held_ = text;
    } else {
      Print(text);
    }
  }
  void Release() {
    if (held_) Print(*held_);
    held_.reset();
  }
  void Drop() { held_.reset(); }
  void SetProgress(dorvena::TerminalProgress* progress) { progress_ = progress; }

 private:
  void Print(const std::string& text) {
    if (progress_) progress_->Clear();
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }

  dorvena::TerminalProgress* progress_;
  const bool holdLast_;
  std::optional<std::string> held_;
};

class SilentMessages final : public dorvena::MessageSink {
 public:
  void ShowMessage(const std::string&) override {}
};

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--import") {
    if (argc != 4) {
      std::fprintf(stderr, "%sSúgó: dorvena-generate --help\n", dorvena::kGenerateUsage);
      return 2;
    }
    return dorvena::RunImportCommand(argv[2], argv[3]);
  }
  using Kind = dorvena::GenerateCommand::Kind;
  const dorvena::GenerateCommand command = dorvena::ParseGenerateCommand(argc, argv);
  switch (command.kind) {
    case Kind::Help:
      std::printf("%s\n%s", dorvena::kGenerateUsage, dorvena::kGenerateHelp);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case Kind::Version:
      std::printf("dorvena-generate (Dorvena) %s\n", dorvena::kVersion);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case Kind::BadUsage:
      std::fprintf(stderr, "dorvena-generate: %s\n%sSúgó: dorvena-generate --help\n",
                   command.problem.c_str(), dorvena::kGenerateUsage);
      return 2;
    case Kind::Run:
      break;
  }
  const dorvena::GenerateArguments* arguments = &command.arguments;
  try {
    dorvena::RefuseSharedFiles(*arguments);
    dorvena::GenerateArguments held = *arguments;
    held.output = dorvena::HoldStreamOutput(held);
    arguments = &held;
    // A missing module fails before the search, not after it with other files written.
    if (arguments->printRow != 0) dorvena::LoadPdfWriter();
    const dorvena::FormatSettings settings = dorvena::ToolFormatSettings();
    dorvena::Plan plan;
    std::vector<std::string> names;
    // The box's text at start; a file without subjects leaves it.
    const std::string box = *dorvena::LoadPlan(plan, names, "7", arguments->plan, settings);
    if (arguments->explain) return dorvena::ExplainPlan(plan, names, settings, *arguments);
    StopOnSignals();
    if (arguments->count) {
      StandardOutput lines(nullptr, false);
      bool stopped = false;
      const int status = dorvena::CountPlan(plan, names, box, settings, arguments->rule, lines,
                                            stopRequested, stopped);
      return stopped ? 128 + stopSignal : status;
    }
    std::atomic<std::int64_t> found{0};
    dorvena::GenerateProgress searchProgress;
    std::optional<dorvena::TerminalProgress> progress(std::in_place, found, &searchProgress);
    const bool keep = dorvena::KeepsSchedules(*arguments);
    const bool writesMore = dorvena::WritesAfterSearch(*arguments);
    StandardOutput messages(&*progress, writesMore);
    dorvena::ResultsStore results;
    // Counted as found, so they need no schedule kept.
    dorvena::DateCounts counts;
    dorvena::GenerateRequest request{std::move(names), box,       dorvena::SearchOutput(*arguments),
                                     settings,         &messages, keep ? &results : nullptr,
                                     &stopRequested,   &found};
    request.rule = arguments->rule;
    if (!arguments->dateCountsFile.empty()) request.dateCounts = &counts;
    request.progress = &searchProgress;
    // Only for the progress line: its share done goes by the count, which a
    // run nobody watches need not wait for.
    dorvena::ScheduleCount count;
    if (progress->shown()) {
      dorvena::Plan committed = plan;
      // Generate says what the box's commit has to say.
      SilentMessages silent;
      dorvena::CommitCurrentSubject(committed, box, silent);
      count = dorvena::CountOutput(committed, request.names, settings, arguments->rule,
                                   dorvena::CountOptionsFromNow(&stopRequested));
      request.count = &count;
    }
    const auto outcome = [&] {
      try {
        return dorvena::Generate(plan, request);
      } catch (...) {
        messages.Release();
        throw;
      }
    }();
    messages.SetProgress(nullptr);
    progress.reset();
    if (outcome.search.stopped || !writesMore) {
      if (outcome.search.stopped) {
        dorvena::WriteFoundOrder(*arguments, results);
        // The chosen order was never made: the output holds the first schedules, as found.
        if (arguments->order != dorvena::ScheduleOrder::Found) {
          messages.Drop();
          messages.ShowMessage(dorvena::FirstSchedulesNote(outcome.schedules));
        }
      }
      messages.Release();
      return outcome.search.stopped ? 128 + stopSignal : 0;
    }
    // From here on a signal ends the process in its handler.
    const std::string stopped = dorvena::StoppedMessage(outcome.schedules) + "\n";
    RaiseForTest("searched");
    // A stream holds nothing yet and cannot be rewritten: a signal from here
    // on lets it get the chosen order whole, and then ends the process.
    const bool onStream = dorvena::OrdersOntoStream(*arguments);
    if (!onStream) stoppedText.store(stopped.c_str());
    if (stopRequested.load() && !onStream) {
      // It came after the search's last look and before the handler knew.
      messages.Drop();
      std::fwrite(stopped.data(), 1, stopped.size(), stdout);
      return 128 + stopSignal;
    }
    AfterSearch steps;
    try {
      const dorvena::CsvDialect dialect = dorvena::TableDialect(*arguments, settings);
      dorvena::WriteChosenOutputs(*arguments, results, dialect, steps);
      dorvena::WriteDateCounts(*arguments, request.names, counts, dialect, steps);
    } catch (...) {
      // The count said nothing true: only the failure is said.
      messages.Drop();
      throw;
    }
    if (onStream && stopRequested.load()) {
      messages.Drop();
      std::fwrite(stopped.data(), 1, stopped.size(), stdout);
      return 128 + stopSignal;
    }
    messages.Release();
    return 0;
  } catch (const std::bad_alloc&) {
    // Printed as written: a translation would need memory.
    std::fputs(DORVENA_TRANSLATE_NOOP("GenerateCommand", "Nincs elég memória.") "\n", stderr);
  } catch (const std::exception& e) {
    const std::string text = dorvena::ErrorBoxText(dorvena::MessageOf(e)) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
  }
  return 1;
}
