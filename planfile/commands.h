#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plan/plan.h"
#include "planfile/planfile.h"
#include "platform/runtime/dates.h"

namespace dorvena {

class MessageSink;

// File menu commands. names are the subject selector's entries: slot k is
// entry k - 1. A file name of std::nullopt or "" is a cancelled dialog.
// Failures are exceptions that the caller lets escape to the error box.
// New is Plan::Reset with the selector emptied.

// Save: when a file was chosen, commits the current subject from the working
// list and the preparation-days box (as a subject switch does), then writes.
// A failed write leaves an existing file as it was.
void SavePlan(Plan& plan, const std::vector<std::string>& names, std::string_view prepDaysText,
              const std::optional<std::string>& fileName, const FormatSettings& settings,
              MessageSink& messages);

// Load: reads the chosen file whole, and only then replaces the plan and the
// entries and makes the first subject current. Returns the preparation-days
// box's new text (its old text when the file has no subject); std::nullopt
// when cancelled. After a failure, as after a cancel, the state is as it was.
// When a text is returned the window shows the new entries, selects entry
// currentSubject - 1 and refreshes the calendar.
std::optional<std::string> LoadPlan(Plan& plan, std::vector<std::string>& names,
                                    std::string_view prepDaysText,
                                    const std::optional<std::string>& fileName,
                                    const FormatSettings& settings,
                                    const Clock& clock = SystemClock());

// Load once the file is read: contents become the plan and the entries, as
// LoadPlan does; returns the preparation-days box's new text.
std::string TakePlan(Plan& plan, std::vector<std::string>& names, PlanFileContents contents,
                     std::string_view prepDaysText);

}  // namespace dorvena
