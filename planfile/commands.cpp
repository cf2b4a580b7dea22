#include "planfile/commands.h"

#include "planfile/planfile.h"
#include "platform/runtime/integers.h"

namespace dorvena {

namespace {
bool Chosen(const std::optional<std::string>& fileName) {
  return fileName.has_value() && !fileName->empty();
}
}  // namespace

void NewPlan(PlanState& state) {
  state.plan.Reset();
  state.names.clear();
}

void SavePlan(PlanState& state, std::string_view prepDaysText,
              const std::optional<std::string>& fileName, const FormatSettings& settings,
              MessageSink& messages) {
  if (!Chosen(fileName)) return;
  StorePrepDaysFromBox(state.plan, prepDaysText, messages);
  state.plan.CommitDates();
  state.plan.CommitCount();
  WritePlanFile(*fileName, state.plan, state.names, settings);
}

std::optional<std::string> LoadPlan(PlanState& state, std::string_view prepDaysText,
                                    const std::optional<std::string>& fileName,
                                    const FormatSettings& settings, const Clock& clock) {
  if (!Chosen(fileName)) return std::nullopt;
  PlanFileContents contents = ReadPlanFile(*fileName, settings, clock);
  state.plan = std::move(contents.plan);
  state.names = std::move(contents.names);
  if (state.names.empty()) {
    state.plan.Restore(0);
    return std::string(prepDaysText);
  }
  state.plan.Restore(1);
  return IntToStr(state.plan.prepDays(1));
}

}  // namespace dorvena
