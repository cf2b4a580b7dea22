#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "planfile/commands.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/integers.h"
#include "platform/runtime/messages.h"
#include "tests/support/formats.h"
#include "tests/support/messages.h"
#include "tests/support/scratch_folder.h"

namespace dorvena::testing {

// Everything a command can change, as text, so that a failed expectation shows
// what differs. Slots a little past the names are included to catch strays.
inline std::string Describe(const Plan& plan, const std::vector<std::string>& names,
                            const FormatSettings& settings) {
  std::string text;
  for (const auto& name : names) text += "name [" + name + "]\n";
  const int slots = static_cast<int>(names.size()) + 2;
  for (int k = 1; k <= slots; ++k) {
    text += "subject " + IntToStr(k) + ": count " + IntToStr(plan.candidateCount(k)) + ", prep " +
            IntToStr(plan.prepDays(k)) + ", dates";
    for (DaySerial date : plan.candidateDates(k)) text += " " + DateToStr(date, settings);
    text += "\n";
  }
  text += "current " + IntToStr(plan.currentSubject()) + ", working";
  for (DaySerial date : plan.workDates()) text += " " + DateToStr(date, settings);
  return text + "\n";
}

// A plan with its selector's entries, as the window holds them.
struct PlanState {
  Plan plan;
  std::vector<std::string> names;
};

inline std::string Describe(const PlanState& state, const FormatSettings& settings) {
  return Describe(state.plan, state.names, settings);
}

}  // namespace dorvena::testing
