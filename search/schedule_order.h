#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/dates.h"

namespace dorvena {

class ResultsStore;

enum class ScheduleOrder {
  Found,        // "Found order"
  WidestGap,    // "Widest smallest gap"
  ShortestSpan  // "Shortest period"
};

// A schedule's exams in date order: the smallest gap is the fewest days
// between two neighbours (0 when two fall on one day), the span the last
// minus the first. With fewer than two exams both are 0.
struct ScheduleSpacing {
  int smallestGap = 0;
  int span = 0;
};
ScheduleSpacing SpacingOf(std::vector<DaySerial> exams);

// The store's schedule rows (1-based) in the given order; ties keep the
// found order. dates[k][j - 1] is subject k + 1's candidate j, as the store's
// positions count. Costs the 4 bytes a row of the answer.
std::vector<std::uint32_t> OrderSchedules(const ResultsStore& results,
                                          const std::vector<std::vector<DaySerial>>& dates,
                                          ScheduleOrder order);

// Writes Generate's output file again with the schedule lines in this order
// (rows as OrderSchedules gives them): the header, then one line per row.
void WriteOrderedOutput(const std::string& path, const ResultsStore& results,
                        const std::vector<std::uint32_t>& rows);

}  // namespace dorvena
