#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/calendar_events.h"
#include "plan/plan.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/errors.h"

namespace dorvena {

// Offered exam dates from a file, as a change to the plan: the subjects the
// plan lacks are added after its own, and each subject's dates are marked
// after those it has, a date it has already staying once.

inline constexpr std::size_t kMaxImportFileBytes = std::size_t{16} << 20;
inline constexpr int kMaxImportRecurrences = 1000;

// A file that is no text, too large, or without a usable row; nothing changes.
class ImportRefusedError : public Exception {
 public:
  using Exception::Exception;
};

struct ImportOptions {
  int firstYear = 1;  // dates outside these years are skipped
  int lastYear = 9999;
  const TimeZones* zones = nullptr;  // UtcOnlyTimeZones when not set
  const Clock* clock = nullptr;      // SystemClock when not set
  ImportProgress* progress = nullptr;
};

struct OfferedDate {
  int line = 0;
  std::string subject;
  DaySerial date = 0;
};

// What a file offers, before it meets a plan.
struct OfferedDates {
  std::vector<OfferedDate> dates;
  std::vector<SkippedLine> skipped;  // the first kListedSkippedLines, by line
  std::int64_t moreSkipped = 0;
};

// A text of a table's cell as a date: ISO yyyy-mm-dd, "yyyy. mm. dd." or the
// user's short date format, a time of day after it ignored.
std::optional<DaySerial> ParseOfferedDate(std::string_view text, const FormatSettings& settings,
                                          const Clock& clock);

// A calendar file (by its first line) or a table with a subject and a date
// column, its separator and header recognised. Throws ImportRefusedError.
OfferedDates ReadOfferedDates(std::string_view bytes, const FormatSettings& settings,
                              const ImportOptions& options);
// The same from a file; throws EInOutError when it cannot be read.
OfferedDates ReadOfferedDatesFile(const std::string& path, const FormatSettings& settings,
                                  const ImportOptions& options);

struct SubjectImport {
  std::string name;
  int slot = 0;                  // 0: a new subject, added in the order of the list
  std::vector<DaySerial> dates;  // in the file's order, none the subject has
};

struct ImportProposal {
  std::vector<SubjectImport> subjects;
  std::vector<std::string> skipped;  // "3. sor: …", the first kListedSkippedLines by line
  std::int64_t moreSkipped = 0;      // skipped lines past those

  int newSubjectCount() const;
  int dateCount() const;
  std::int64_t skippedCount() const {
    return static_cast<std::int64_t>(skipped.size()) + moreSkipped;
  }
  bool empty() const { return subjects.empty(); }
};

// names are the subject list's entries: slot k is entry k - 1; the plan's
// committed tables are what it has.
ImportProposal ProposeImport(const OfferedDates& offered, const Plan& plan,
                             const std::vector<std::string>& names);

// Adds the new subjects to names (with 0 preparation days, as the settings
// add them) and appends each subject's dates to its committed candidates.
// The working list is left alone.
void ApplyImport(Plan& plan, std::vector<std::string>& names, const ImportProposal& proposal);

// The proposal as the preview and the tool list it, one line each.
std::vector<std::string> DescribeImport(const ImportProposal& proposal,
                                        const FormatSettings& settings);

}  // namespace dorvena
