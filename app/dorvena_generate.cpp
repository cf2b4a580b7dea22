// dorvena-generate PLAN OUTPUT: Generate on a saved plan, as the window would
// run it just after loading the plan: the first subject current and the box
// holding its days. The messages go to standard output, a failure's error
// box text to standard error. The options are in generate_arguments.h.

#include <cstdio>
#include <exception>
#include <string>

#include "app/generate_arguments.h"
#include "app/generate_choices.h"
#include "planfile/planfile.h"
#include "platform/locale/locale_settings.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/integers.h"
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
    const dorvena::FormatSettings settings = dorvena::SystemFormatSettings();
    dorvena::PlanFileContents contents = dorvena::ReadPlanFile(arguments->plan, settings);
    dorvena::Plan& plan = contents.plan;
    plan.Restore(contents.names.empty() ? 0 : 1);
    if (arguments->explain) return dorvena::ExplainPlan(plan, contents.names, settings);
    const std::string box = dorvena::IntToStr(plan.prepDays(plan.currentSubject()));
    StandardOutput messages;
    dorvena::ResultsStore results;
    dorvena::Generate(plan, contents.names, box, arguments->output, settings, messages, results);
    dorvena::WriteChosenOutputs(*arguments, plan, results);
    return 0;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "Not enough memory.\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", dorvena::ErrorBoxText(e.what()).c_str());
  }
  return 1;
}
