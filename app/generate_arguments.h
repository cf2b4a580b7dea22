#pragma once

#include <optional>
#include <string>

#include "search/schedule_order.h"

namespace dorvena {

// dorvena-generate [--order gap|span] [--ics R FILE] PLAN OUTPUT
// dorvena-generate --explain PLAN
struct GenerateArguments {
  bool explain = false;
  std::string plan;
  std::string output;
  ScheduleOrder order = ScheduleOrder::Found;
  int calendarRow = 0;  // 0: no calendar file
  std::string calendarFile;
};

// Nothing when the arguments are bad usage.
std::optional<GenerateArguments> ParseGenerateArguments(int argc, char** argv);

inline constexpr const char* kGenerateUsage =
    "usage: dorvena-generate [--order gap|span] [--ics R FILE] PLAN OUTPUT\n"
    "       dorvena-generate --explain PLAN\n";

}  // namespace dorvena
