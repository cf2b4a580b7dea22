#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "search/generate.h"
#include "search/search.h"

namespace dorvena::baseline {

// The enumeration written out step by step: every candidate is tested against
// every earlier subject. The yardstick for the real search.
void RunSearch(const Plan& plan, int subjectCount, SearchState& state, SearchReports& reports);

// Generate over that search, each date formatted as it is written, with the
// writer's default buffer.
GenerateOutcome Generate(Plan& plan, const std::vector<std::string>& names,
                         std::string_view prepBoxText, const std::string& outputFileName,
                         const FormatSettings& settings, MessageSink& messages,
                         ResultsStore& results);

}  // namespace dorvena::baseline
