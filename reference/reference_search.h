#pragma once

#include "search/generate.h"
#include "search/search.h"

namespace dorvena::reference {

// The enumeration written out step by step: every candidate is tested against
// every earlier subject. The yardstick for the real search.
void RunSearch(const Plan& plan, int subjectCount, SearchState& state, SearchReports& reports,
               PrepDaysRule rule = PrepDaysRule::ListOrder);

// Generate's varying part done plainly: this search, each date formatted as
// it is written, with the writer's default buffer.
class ReferenceEngine final : public GenerateEngine {
 public:
  std::size_t outputBufferBytes() const override { return TextWriter::kDefaultBufferSize; }
  TextWriter::Mode outputMode() const override { return TextWriter::Mode::Direct; }
  void Search(const Plan& plan, const GenerateRequest& request,
              std::vector<std::vector<std::string>> dateTexts, ScheduleOutput& output,
              SearchState& state) const override;
};

}  // namespace dorvena::reference
