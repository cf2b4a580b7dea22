#pragma once

#include <cstdint>
#include <span>

#include "results/results_store.h"
#include "search/search.h"

namespace dorvena {

// Fills a results store straight from the search, one row per schedule, for
// tests and benchmarks of what reads the store.
class StoreFiller final : public SearchReports {
 public:
  explicit StoreFiller(ResultsStore& store) : store_(store) {}
  void Schedule(std::int64_t, std::span<const int> choice) override { store_.AddSchedule(choice); }
  void End(std::int64_t) override {}

 private:
  ResultsStore& store_;
};

}  // namespace dorvena
