#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "plan/plan.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/file_replacement.h"
#include "platform/runtime/translation.h"

namespace dorvena {

class TextReader;

// No real plan comes near these; a larger count is a damaged file, refused
// before it can make the reader run long or allocate much.
inline constexpr int kMaxPlanSubjects = 10000;
inline constexpr int kMaxSubjectDates = 10000;
inline constexpr int kMaxPlanDates = 1000000;
// What the limits allow, with room: a million date lines of up to 32 bytes and
// ten thousand names of up to a kilobyte stay well under it.
inline constexpr std::size_t kMaxPlanFileBytes = std::size_t{64} << 20;

// A count in the file above kMaxPlanSubjects or kMaxSubjectDates, more than
// kMaxPlanDates dates in all, or a file longer than kMaxPlanFileBytes.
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
// The dates are read under settings, except in a plan saved under another locale: when
// settings cannot read the first date and exactly one of "m/d/yy", "yyyy. MM. dd." and
// "yyyy-MM-dd" reads every date, that one reads them.
PlanFileContents ReadPlanFile(const std::string& path, const FormatSettings& settings,
                              const Clock& clock = SystemClock(), Links links = Links::Follow);
// The same from an open reader, for data that is not in a file of its own.
PlanFileContents ReadPlan(TextReader& reader, const FormatSettings& settings,
                          const Clock& clock = SystemClock());

// Writes sections 1 to 5 for subjects 1..names.size() (the tables as they stand),
// as a whole new file that replaces the old one once complete and on the disk
// (FileReplacement, with links as given), so a failure leaves an existing file
// as it was. A date whose short date text would read back as another date (a
// two-digit year outside the reader's window around the clock's year) is
// written with its four-digit year, which the reader takes as it stands.
void WritePlanFile(const std::string& path, const Plan& plan, const std::vector<std::string>& names,
                   const FormatSettings& settings, const Clock& clock = SystemClock(),
                   Links links = Links::Follow);

inline constexpr char kOutputIsPlanFileMessage[] =
    DORVENA_TRANSLATE_NOOP("PlanFile", "A kimeneti fájl maga a tervfájl");

// Throws kOutputIsPlanFileMessage when writing outputPath would overwrite the
// plan file itself (the same file by device and inode, whatever the names),
// before either is opened.
void RefuseOutputOverPlan(const std::string& planPath, const std::string& outputPath);

}  // namespace dorvena
