#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/runtime/dates.h"
#include "results/memory_budget.h"

namespace dorvena {

class RowOrder;
class StoredSchedules;

// A subject's date fixed by hand: only the schedules that give subject
// column + 1 its candidate `choice` (from 1, as StoredSchedules counts it).
struct DateFix {
  int column = 0;
  int choice = 0;
  friend bool operator==(const DateFix&, const DateFix&) = default;
};

// The rows of an order that match every fix, in the order's sequence:
// operator[](i) is the store row (from 1) shown i-th (from 0). When every row
// matches, no table is kept and the order's own rows are shown; otherwise
// the table takes 4 bytes a shown row (8 past 2^32 stored rows).
class ShownRows {
 public:
  ShownRows() = default;
  // Every one of the order's rows, with no table.
  static ShownRows Every(std::int64_t rows);

  std::int64_t size() const { return size_; }
  bool everyRow() const { return every_; }
  // Only without everyRow().
  std::int64_t operator[](std::int64_t i) const {
    const auto at = static_cast<std::size_t>(i);
    return 1 + static_cast<std::int64_t>(wide_.empty() ? narrow_[at] : wide_[at]);
  }

 private:
  friend class ShownRowsBuilder;
  std::int64_t size_ = 0;
  bool every_ = false;
  MemoryShare share_;  // the table's bytes
  std::vector<std::uint32_t> narrow_;
  std::vector<std::uint64_t> wide_;
};

using CandidateDates = std::vector<std::vector<DaySerial>>;

// The order's rows (order[i] being a store row) whose choices match every
// fix; a fix given twice counts once, and two fixes of one subject on
// different candidates leave no row. With the candidates' dates (dates[k]
// subject k + 1's), a fix is on its date: every candidate of the subject
// with that date matches, since a date listed twice gives schedules through
// either listing. One pass over the stored rows marks the matching ones, a
// bit each, then the order is read once. The bits and the table take their
// memory from the budget, when given, and throw OutOfMemoryError with
// FilterOutOfMemoryMessage() when it has too little left.
ShownRows FilterSchedules(const StoredSchedules& rows, const RowOrder& order,
                          std::span<const DateFix> fixes, MemoryBudget* budget = nullptr,
                          const CandidateDates* dates = nullptr);

// The fix on the first candidate of its subject with the same date, so that
// fixes of one date compare equal.
DateFix OnFirstListing(DateFix fix, const CandidateDates& dates);

// Two fixes of one subject on different candidates: no schedule has both.
bool FixesConflict(std::span<const DateFix> fixes);

std::string FilterOutOfMemoryMessage();

}  // namespace dorvena
