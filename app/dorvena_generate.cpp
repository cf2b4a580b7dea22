// dorvena-generate PLAN OUTPUT: Generate on a saved plan, as the window would
// run it just after File -> Load on a fresh start: the same Load makes the
// first subject current and puts its days in the box. No schedule is kept,
// so memory does not grow with their number. The messages go to standard
// output, a failure's error box text to standard error. SIGINT and SIGTERM
// stop the search as the window's Stop does; the exit status is then 128 plus
// the signal's number.

#include <atomic>
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/terminal_progress.h"
#include "plan/plan.h"
#include "planfile/commands.h"
#include "platform/locale/locale_settings.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/messages.h"
#include "search/generate.h"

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
  if (argc != 3) {
    std::fprintf(stderr, "usage: dorvena-generate PLAN OUTPUT\n");
    return 2;
  }
  try {
    const dorvena::FormatSettings settings = dorvena::SystemFormatSettings();
    dorvena::Plan plan;
    std::vector<std::string> names;
    // The box's text at start; a file without subjects leaves it.
    const std::string box = *dorvena::LoadPlan(plan, names, "7", std::string(argv[1]), settings);
    StopOnSignals();
    std::atomic<std::int64_t> found{0};
    dorvena::TerminalProgress progress(found);
    StandardOutput messages(progress);
    const auto outcome = dorvena::Generate(
        plan, {std::move(names), box, argv[2], settings, &messages, nullptr, &g_stop, &found});
    return outcome.search.stopped ? 128 + g_signal : 0;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "Not enough memory.\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", dorvena::ErrorBoxText(e.what()).c_str());
  }
  return 1;
}
