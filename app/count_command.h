#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "platform/runtime/dates.h"
#include "search/search.h"

namespace dorvena {

class MessageSink;
class Plan;

// --count: the plan committed as Generate would commit it (the box's days
// stored), then, under the rule Generate would search by, the number of its schedules and the size
// of the output it would write, one line each. 0 when counted or estimated, 1 when neither could be
// done in time; nothing is printed after a stop.
int CountPlan(Plan& plan, const std::vector<std::string>& names, const std::string& boxText,
              const FormatSettings& settings, PrepDaysRule rule, MessageSink& messages,
              const std::atomic<bool>& stop, bool& stopped);

}  // namespace dorvena
