#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "search/search.h"

namespace dorvena {

// Counts can pass 2^64 long before a plan is unusual: 20 subjects of 20 dates
// with no preparation give 20^20.
__extension__ typedef unsigned __int128 WideCount;  // NOLINT(modernize-use-using)

// What the count needs of a plan: each subject's candidates and days, and how
// many bytes each candidate takes in an output line (its date text and the
// blank after it), so that the output's size comes with the count.
struct CountInput {
  std::vector<std::vector<SearchDay>> dates;
  std::vector<int> prepDays;
  std::vector<std::vector<std::uint32_t>> textBytes;  // textBytes[k][j]: candidate j of subject k
  std::uint64_t headerBytes = 0;                      // the header line, its line end counted
  std::uint64_t noScheduleBytes = 0;                  // the line written when there is no schedule
  PrepDaysRule rule = PrepDaysRule::ListOrder;
};

struct CountOptions {
  // Honoured as the search honours them: once either says so, the count ends.
  const std::atomic<bool>* stop = nullptr;
  // The exact count gives up here; the estimate then has until `until`.
  std::chrono::steady_clock::time_point exactUntil;
  std::chrono::steady_clock::time_point until;
  // Random probes per group that could not be counted exactly, fewer when
  // `until` comes first; the seed makes a run repeatable.
  int probes = 20000;
  std::uint64_t seed = 1;
  // What the memo of counted subtrees and the compatibility rows may take.
  std::size_t memoBudgetBytes = std::size_t{128} << 20;
  std::size_t tableBudgetBytes = std::size_t{64} << 20;
};

// The number of schedules, and the size of the output file Generate would
// write for them: exact, or an estimate with a range that holds the true
// count in at least 95 runs of 100.
struct ScheduleCount {
  // Unknown: neither counted nor estimated in time (a plan too large for
  // even a few probes); Stopped: the stop request ended it.
  enum class Kind { Exact, Estimate, Unknown, Stopped };
  Kind kind = Kind::Unknown;
  WideCount schedules = 0;
  WideCount outputBytes = 0;
  // With Estimate: the estimate, its range, and the output's estimated size.
  double estimate = 0;
  double low = 0;
  double high = 0;
  double estimatedBytes = 0;
  // Exact or estimated as the count is: the schedules under each of the first
  // subject's candidates, so that a progress display can weigh the search's
  // position by them. Empty when the count could not tell them apart.
  std::vector<double> firstSubtrees = {};

  bool exact() const { return kind == Kind::Exact; }
  double approximateSchedules() const {
    return exact() ? static_cast<double>(schedules) : estimate;
  }
  double approximateBytes() const {
    return exact() ? static_cast<double>(outputBytes) : estimatedBytes;
  }
};

// Counting is not enumerating: subjects that cannot conflict fall into
// groups whose counts multiply, and within a group a subtree whose later
// subjects have the same dates left is counted once. The schedules counted
// are the search's, by the same compatibility rule.
ScheduleCount CountSchedules(const CountInput& input, const CountOptions& options);

// The tool and the window give the count this long.
inline constexpr std::chrono::milliseconds kCountTime{2000};
// Of which the exact count may take this much; the estimate has the rest.
inline constexpr std::chrono::milliseconds kExactCountTime{1500};

// Options for a count starting now, within kCountTime.
CountOptions CountOptionsFromNow(const std::atomic<bool>* stop);

}  // namespace dorvena
