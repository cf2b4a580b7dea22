/*
 * Works out how large a plan's output would be without writing it: measures the pieces a line is
 * made of, then leaves the counting to CountSchedules.
 */
#include "search/output_count.h"

#include "plan/plan.h"
#include "search/generate.h"
#include "search/schedule_lines.h"

namespace dorvena {

CountInput CountInputOf(const Plan& plan, const std::vector<std::string>& names,
                        const FormatSettings& settings, PrepDaysRule rule) {
  const int n = static_cast<int>(names.size());
  CountInput input;
  input.dates = CandidateDatesOf(plan, n);
  input.prepDays = PrepDaysOf(plan, n);
  // As WriteHeaderLine and ScheduleLines write them: a blank after each, CR LF.
  input.headerBytes = 2;
  // Names "Ab" and "Cde" give 2 + 3 + 4 = 9 bytes.
  for (const std::string& name : names) input.headerBytes += name.size() + 1;
  // The line ScheduleOutput::End puts in the file, not the message it shows.
  input.noScheduleBytes = kNoScheduleLine.size();
  input.rule = rule;
  for (const auto& texts : DateTextsOf(input.dates, settings)) {
    // textBytes[k][j] belongs to subject k + 1's candidate j + 1, its blank included.
    auto& bytes = input.textBytes.emplace_back();
    bytes.reserve(texts.size());
    for (const std::string& text : texts)
      bytes.push_back(static_cast<std::uint32_t>(text.size() + 1));
  }
  return input;
}

ScheduleCount CountOutput(const Plan& plan, const std::vector<std::string>& names,
                          const FormatSettings& settings, PrepDaysRule rule,
                          const CountOptions& options) {
  return CountSchedules(CountInputOf(plan, names, settings, rule), options);
}

}  // namespace dorvena
