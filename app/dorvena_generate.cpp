// dorvena-generate PLAN OUTPUT: Generate on a saved plan, as the window would
// run it just after loading the plan: the first subject current and the box
// holding its days. The messages go to standard output, a failure's error
// box text to standard error.

#include <cstdio>
#include <exception>
#include <string>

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
  if (argc != 3) {
    std::fprintf(stderr, "usage: dorvena-generate PLAN OUTPUT\n");
    return 2;
  }
  try {
    dorvena::RefuseOutputOverPlan(argv[1], argv[2]);
    const dorvena::FormatSettings settings = dorvena::SystemFormatSettings();
    dorvena::PlanFileContents contents = dorvena::ReadPlanFile(argv[1], settings);
    dorvena::Plan& plan = contents.plan;
    plan.Restore(contents.names.empty() ? 0 : 1);
    const std::string box = dorvena::IntToStr(plan.prepDays(plan.currentSubject()));
    StandardOutput messages;
    dorvena::ResultsStore results;
    dorvena::Generate(plan, contents.names, box, argv[2], settings, messages, results);
    return 0;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "Not enough memory.\n");
  } catch (const std::exception& e) {
    const std::string text = dorvena::ErrorBoxText(dorvena::MessageOf(e)) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
  }
  return 1;
}
