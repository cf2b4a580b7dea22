// dorvena-generate PLAN OUTPUT: Generate on a saved plan, as the window would
// run it just after File -> Load on a fresh start: the same Load makes the
// first subject current and puts its days in the box. Unless --order or --ics
// needs them, no schedule is kept, so memory does not grow with their number.
// The messages go to standard output, a failure's error box text to standard
// error. The options are in generate_arguments.h.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/generate_arguments.h"
#include "app/generate_choices.h"
#include "plan/plan.h"
#include "planfile/commands.h"
#include "planfile/planfile.h"
#include "platform/locale/locale_settings.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/messages.h"
#include "search/generate.h"
#include "search/results_store.h"

namespace {

class StandardOutput final : public dorvena::MessageSink {
 public:
  void ShowMessage(const std::string& text) override {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const auto arguments = dorvena::ParseGenerateArguments(argc, argv);
  if (!arguments) {
    std::fputs(dorvena::kGenerateUsage, stderr);
    return 2;
  }
  try {
    dorvena::RefuseOutputOverPlan(argv[1], argv[2]);
    const dorvena::FormatSettings settings = dorvena::SystemFormatSettings();
    dorvena::Plan plan;
    std::vector<std::string> names;
    // The box's text at start; a file without subjects leaves it.
    const std::string box = *dorvena::LoadPlan(plan, names, "7", arguments->plan, settings);
    if (arguments->explain) return dorvena::ExplainPlan(plan, names, settings);
    StandardOutput messages;
    dorvena::ResultsStore results;
    const bool keep =
        arguments->order != dorvena::ScheduleOrder::Found || arguments->calendarRow != 0;
    dorvena::Generate(plan, {std::move(names), box, arguments->output, settings, &messages,
                             keep ? &results : nullptr});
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
