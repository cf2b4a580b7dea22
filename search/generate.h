#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/dates.h"
#include "search/search.h"

namespace dorvena {

class MessageSink;
class Plan;
class ResultsStore;

struct GenerateOutcome {
  int schedules = 0;
  // At least one schedule: the results window opens, after the message.
  bool showResults = false;
  SearchState search;
};

// The "Generate!" command. names are the subject selector's entries (their
// count is the number of subjects); prepBoxText is the preparation-days box.
// Failures of the output file throw EInOutError where they happen: one at the
// open leaves the plan uncommitted and the results untouched.
GenerateOutcome Generate(Plan& plan, const std::vector<std::string>& names,
                         std::string_view prepBoxText, const std::string& outputFileName,
                         const FormatSettings& settings, MessageSink& messages,
                         ResultsStore& results);

inline constexpr std::string_view kNoScheduleMessage = "Sajnos nincs megoldasa a feladatnak.";
inline constexpr std::string_view kNoScheduleLine = "Sajnos nincs megoldása a feladatnak";
inline constexpr std::string_view kSchedulesFoundSuffix = " megoldást találtam!";

}  // namespace dorvena
