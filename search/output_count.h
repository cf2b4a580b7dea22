#pragma once

#include <string>
#include <vector>

#include "platform/runtime/dates.h"
#include "search/schedule_count.h"

namespace dorvena {

class Plan;

// The count of what Generate would write for subjects 1..names.size() of the
// plan as committed: the schedules, and the output's size in bytes with its
// header, its date texts in `settings`, and its line ends.
// The schedules are those of `rule`.
CountInput CountInputOf(const Plan& plan, const std::vector<std::string>& names,
                        const FormatSettings& settings, PrepDaysRule rule);
ScheduleCount CountOutput(const Plan& plan, const std::vector<std::string>& names,
                          const FormatSettings& settings, PrepDaysRule rule,
                          const CountOptions& options);

}  // namespace dorvena
