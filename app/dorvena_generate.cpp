// dorvena-generate PLAN OUTPUT: Generate on a saved plan, as the window would
// run it just after File -> Load on a fresh start: the same Load makes the
// first subject current and puts its days in the box. Unless --order or --ics
// needs them, no schedule is kept, so memory does not grow with their number.
// The messages go to standard output, a failure's error box text to standard
// error. The options are in generate_arguments.h. SIGINT and SIGTERM stop the
// search as the window's Stop does; the exit status is then 128 plus the
// signal's number, and the schedules found stay in OUTPUT in found order.

#include <atomic>
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/generate_arguments.h"
#include "app/generate_choices.h"
#include "app/import_command.h"
#include "app/terminal_progress.h"
#include "plan/plan.h"
#include "planfile/commands.h"
#include "planfile/planfile.h"
#include "platform/locale/locale_settings.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/messages.h"
#include "search/generate.h"
#include "search/results_store.h"

namespace {

std::atomic<bool> g_stop{false};
volatile std::sig_atomic_t g_signal = 0;

extern "C" void OnStopSignal(int signal) {
  g_signal = signal;
  g_stop.store(true, std::memory_order_relaxed);
}

// A second signal ends the process at once, should the stop itself hang.
void StopOnSignals() {
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

class StandardOutput final : public dorvena::MessageSink {
 public:
  explicit StandardOutput(dorvena::TerminalProgress& progress) : progress_(progress) {}
  void ShowMessage(const std::string& text) override {
    progress_.Clear();
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }

 private:
  dorvena::TerminalProgress& progress_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--import") {
    if (argc != 4) {
      std::fputs(dorvena::kImportUsage, stderr);
      return 2;
    }
    return dorvena::RunImportCommand(argv[2], argv[3]);
  }
  const auto arguments = dorvena::ParseGenerateArguments(argc, argv);
  if (!arguments) {
    std::fputs(dorvena::kGenerateUsage, stderr);
    return 2;
  }
  try {
    // Every file written is checked, wherever the options put it.
    if (!arguments->explain) {
      dorvena::RefuseOutputOverPlan(arguments->plan, arguments->output);
      if (arguments->calendarRow != 0) {
        dorvena::RefuseOutputOverPlan(arguments->plan, arguments->calendarFile);
      }
    }
    const dorvena::FormatSettings settings = dorvena::SystemFormatSettings();
    dorvena::Plan plan;
    std::vector<std::string> names;
    // The box's text at start; a file without subjects leaves it.
    const std::string box = *dorvena::LoadPlan(plan, names, "7", arguments->plan, settings);
    if (arguments->explain) return dorvena::ExplainPlan(plan, names, settings);
    StopOnSignals();
    std::atomic<std::int64_t> found{0};
    dorvena::TerminalProgress progress(found);
    StandardOutput messages(progress);
    dorvena::ResultsStore results;
    const bool keep =
        arguments->order != dorvena::ScheduleOrder::Found || arguments->calendarRow != 0;
    const auto outcome =
        dorvena::Generate(plan, {std::move(names), box, arguments->output, settings, &messages,
                                 keep ? &results : nullptr, &g_stop, &found});
    if (outcome.search.stopped) return 128 + g_signal;
    dorvena::WriteChosenOutputs(*arguments, plan, results);
    return 0;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "Not enough memory.\n");
  } catch (const std::exception& e) {
    const std::string text = dorvena::ErrorBoxText(dorvena::MessageOf(e)) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
  }
  return 1;
}
