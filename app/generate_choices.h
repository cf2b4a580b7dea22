#pragma once

#include <string>
#include <vector>

#include "app/generate_arguments.h"
#include "platform/runtime/dates.h"

namespace dorvena {

class Plan;
class ResultsStore;

// --explain: prints the diagnosis of the committed plan; 0 when a schedule
// exists, 1 when none does (also when the blocking set was not narrowed down
// in time: the plan as a whole is known to have none by then).
int ExplainPlan(const Plan& plan, const std::vector<std::string>& names,
                const FormatSettings& settings);

// After Generate: --order rewrites the output's schedule lines in that order,
// --ics writes the chosen row as a calendar file.
void WriteChosenOutputs(const GenerateArguments& arguments, const ResultsStore& results);

}  // namespace dorvena
