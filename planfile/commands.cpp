/*
 * Saves and loads a plan on state that the caller owns: the plan, the subject names and the text
 * of the preparation-days box. Saving first commits the working list, since only the tables are
 * written to the file. Loading reads everything before TakePlan replaces the caller's state.
 */
#include "planfile/commands.h"

#include "platform/runtime/integers.h"

namespace dorvena {

namespace {
bool Chosen(const std::optional<std::string>& fileName) {
  return fileName.has_value() && !fileName->empty();
}
}  // namespace

void SavePlan(Plan& plan, const std::vector<std::string>& names, std::string_view prepDaysText,
              const std::optional<std::string>& fileName, const FormatSettings& settings,
              MessageSink& messages) {
  if (!Chosen(fileName)) return;
  CommitCurrentSubject(plan, prepDaysText, messages);
  WritePlanFile(*fileName, plan, names, settings);
}

std::optional<std::string> LoadPlan(Plan& plan, std::vector<std::string>& names,
                                    std::string_view prepDaysText,
                                    const std::optional<std::string>& fileName,
                                    const FormatSettings& settings, const Clock& clock) {
  if (!Chosen(fileName)) return std::nullopt;
  // The file is read while the arguments are evaluated, so an exception from it comes before
  // TakePlan has changed plan or names.
  return TakePlan(plan, names, ReadPlanFile(*fileName, settings, clock), prepDaysText);
}

std::string TakePlan(Plan& plan, std::vector<std::string>& names, PlanFileContents contents,
                     std::string_view prepDaysText) {
  plan = std::move(contents.plan);
  names = std::move(contents.names);
  if (names.empty()) {
    // Slot 1 holds no subject here, and its 0 days would overwrite what the box shows; the old
    // text goes back instead.
    plan.Restore(0);
    return std::string(prepDaysText);
  }
  plan.Restore(1);
  return IntToStr(plan.prepDays(1));
}

}  // namespace dorvena
