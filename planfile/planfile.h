#pragma once

#include <string>
#include <vector>

#include "plan/plan.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/errors.h"

namespace dorvena {

class TextReader;

// No real plan comes near these; a larger count is a damaged file, refused
// before it can make the reader run long or allocate much.
inline constexpr int kMaxPlanSubjects = 10000;
inline constexpr int kMaxSubjectDates = 10000;

// A count in the file above kMaxPlanSubjects or kMaxSubjectDates.
class PlanFileLimitError : public Exception {
 public:
  using Exception::Exception;
};

struct PlanFileContents {
  Plan plan;                       // tables as read; currentSubject 0, empty working list
  std::vector<std::string> names;  // subject names in list order
};

// Reads a plan file by the tolerant rules; throws EInOutError / EConvertError as the file
// dictates, PlanFileLimitError for a count past the limits. Never returns a half-read plan.
PlanFileContents ReadPlanFile(const std::string& path, const FormatSettings& settings,
                              const Clock& clock = SystemClock());
// The same from an open reader, for data that is not in a file of its own.
PlanFileContents ReadPlan(TextReader& reader, const FormatSettings& settings,
                          const Clock& clock = SystemClock());

// Writes sections 1 to 5 for subjects 1..names.size() (the tables as they stand).
// The file is written under a temporary name beside it and renamed over it once
// complete, so a failure leaves an existing file as it was.
void WritePlanFile(const std::string& path, const Plan& plan, const std::vector<std::string>& names,
                   const FormatSettings& settings);

}  // namespace dorvena
