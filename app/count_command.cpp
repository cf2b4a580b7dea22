/*
 * Commits the box's days into the plan first, so the count sees the plan a search would see, then
 * shows the count and, where there is one, the output's size.
 */
#include "app/count_command.h"

#include "plan/plan.h"
#include "platform/runtime/messages.h"
#include "search/count_text.h"
#include "search/output_count.h"

namespace dorvena {

int CountPlan(Plan& plan, const std::vector<std::string>& names, const std::string& boxText,
              const FormatSettings& settings, PrepDaysRule rule, MessageSink& messages,
              const std::atomic<bool>& stop, bool& stopped) {
  CommitCurrentSubject(plan, boxText, messages);
  const ScheduleCount count = CountOutput(plan, names, settings, rule, CountOptionsFromNow(&stop));
  stopped = count.kind == ScheduleCount::Kind::Stopped;
  // Tested before the count is shown; the caller then exits by the signal and ignores this 1.
  if (stopped) return 1;
  messages.ShowMessage(CountText(count));
  if (count.kind == ScheduleCount::Kind::Unknown) return 1;
  messages.ShowMessage(OutputSizeText(count));
  return 0;
}

}  // namespace dorvena
