/*
 * Narrows an ordered list of stored schedules to those that match a set of date fixes. Fixes are
 * range-checked, merged when they mean the same date, and turned into per-subject lookup tables.
 * One pass over the stored chunks sets a bit for each matching row, and the bits are counted to
 * size the result. The order is then walked to write the matching rows in its sequence. An
 * impossible fix or a conflict gives an empty result, while no fixes or a full match gives one
 * without a table.
 */
#include "results/schedule_filter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#include "platform/runtime/translation.h"
#include "results/results_store.h"
#include "results/schedule_order.h"

namespace dorvena {

ShownRows ShownRows::Every(std::int64_t rows) {
  ShownRows shown;
  shown.size_ = rows;
  shown.every_ = true;
  return shown;
}

// Compares candidate numbers, not dates, so fixes on two listings of one date conflict unless
// OnFirstListing has been applied to both first.
bool FixesConflict(std::span<const DateFix> fixes) {
  for (std::size_t i = 0; i < fixes.size(); ++i) {
    for (std::size_t j = i + 1; j < fixes.size(); ++j) {
      if (fixes[i].column == fixes[j].column && fixes[i].choice != fixes[j].choice) return true;
    }
  }
  return false;
}

// With dates {10, 12, 10}, choice 3 becomes choice 1. A fix outside the dates comes back
// unchanged.
DateFix OnFirstListing(DateFix fix, const CandidateDates& dates) {
  if (fix.column < 0 || static_cast<std::size_t>(fix.column) >= dates.size()) return fix;
  const std::vector<DaySerial>& list = dates[fix.column];
  if (fix.choice < 1 || static_cast<std::size_t>(fix.choice) > list.size()) return fix;
  const auto first = std::find(list.begin(), list.end(), list[fix.choice - 1]);
  return {fix.column, static_cast<int>(first - list.begin()) + 1};
}

std::string FilterOutOfMemoryMessage() {
  return TranslatedText("ScheduleFilter", "Nincs elég memória a megoldások szűréséhez.");
}

namespace {

// Without a budget the share is empty and nothing is counted. Callers take the share before they
// allocate, so a refusal throws first.
MemoryShare TakeForFilter(MemoryBudget* budget, std::size_t bytes) {
  if (!budget) return {};
  std::optional<MemoryShare> share = budget->Take(bytes);
  if (!share) throw OutOfMemoryError(FilterOutOfMemoryMessage());
  return std::move(*share);
}

// A fix's column and the stored positions it lets through.
struct Wanted {
  std::size_t column = 0;
  std::vector<std::uint8_t> accepts;  // by position
};

// Sets bit r - 1 of `bits` for every row r of the chunk whose choices match
// every fix; Choice is a stored position of BytesPerChoice bytes.
template <class Choice>
void MarkMatches(std::int64_t first, const std::uint8_t* bytes, std::int64_t count,
                 std::size_t rowBytes, std::span<const Wanted> wanted, std::uint64_t* bits) {
  for (std::int64_t i = 0; i < count; ++i, bytes += rowBytes) {
    bool match = true;
    for (const Wanted& w : wanted) {
      Choice v;
      std::memcpy(&v, bytes + w.column * sizeof(Choice), sizeof v);
      const auto at = static_cast<std::size_t>(v);
      // A position past the table's end is no match, so the table need only reach the last
      // accepted position.
      match &= at < w.accepts.size() && w.accepts[at] != 0;
    }
    // Row 65 is bit 64, which is bit 0 of word 1.
    const auto bit = static_cast<std::uint64_t>(first + i - 1);
    bits[bit >> 6] |= static_cast<std::uint64_t>(match) << (bit & 63);
  }
}

}  // namespace

class ShownRowsBuilder {
 public:
  ShownRowsBuilder(std::int64_t storedRows, std::int64_t shownRows, MemoryBudget* budget) {
    // The width depends on the stored rows, not the shown ones, because the entries are row
    // numbers; less one, they fit 32 bits up to 2^32 rows.
    narrow_ = static_cast<std::uint64_t>(storedRows) <= std::uint64_t{1} << 32;
    const auto size = static_cast<std::size_t>(shownRows);
    shown_.share_ = TakeForFilter(budget, size * (narrow_ ? 4 : 8));
    if (narrow_) {
      shown_.narrow_.resize(size);
    } else {
      shown_.wide_.resize(size);
    }
    shown_.size_ = shownRows;
  }

  // Call in shown order, and no more than shownRows times: the table is already sized and the
  // index is not checked.
  void Add(std::int64_t row) {
    if (narrow_) {
      shown_.narrow_[next_++] = static_cast<std::uint32_t>(row - 1);
    } else {
      shown_.wide_[next_++] = static_cast<std::uint64_t>(row - 1);
    }
  }

  // A table over an order shorter than the store ends with the last row added.
  ShownRows Take() {
    shown_.size_ = static_cast<std::int64_t>(next_);
    return std::move(shown_);
  }

 private:
  ShownRows shown_;
  bool narrow_ = true;
  std::size_t next_ = 0;
};

ShownRows FilterSchedules(const StoredSchedules& rows, const RowOrder& order,
                          std::span<const DateFix> fixes, MemoryBudget* budget,
                          const CandidateDates* dates) {
  const std::int64_t stored = rows.ScheduleCount();
  // A subject the rows lack, or a position no row holds, matches nothing.
  const std::int64_t lastPosition = rows.BytesPerChoice() == 1   ? 0xff
                                    : rows.BytesPerChoice() == 2 ? 0xffff
                                                                 : 0x7fffffff;
  for (const DateFix& fix : fixes) {
    if (fix.column < 0 || fix.column >= rows.ColumnCount() || fix.choice < 1 ||
        fix.choice > lastPosition) {
      return {};
    }
    // This check keeps the date lookups below in bounds.
    if (dates && (static_cast<std::size_t>(fix.column) >= dates->size() ||
                  static_cast<std::size_t>(fix.choice) > (*dates)[fix.column].size())) {
      return {};
    }
  }
  std::vector<DateFix> unique;
  for (DateFix fix : fixes) {
    // Must come before the duplicate and conflict tests, which compare candidate numbers.
    if (dates) fix = OnFirstListing(fix, *dates);
    if (std::find(unique.begin(), unique.end(), fix) == unique.end()) unique.push_back(fix);
  }
  if (unique.empty()) return ShownRows::Every(order.size());
  // Two dates of one subject: no schedule has both.
  if (FixesConflict(unique) || stored == 0) return {};
  std::vector<Wanted> wanted;
  for (const DateFix& fix : unique) {
    Wanted w{static_cast<std::size_t>(fix.column), {}};
    w.accepts.resize(static_cast<std::size_t>(fix.choice) + 1);
    w.accepts[fix.choice] = 1;
    if (dates) {
      const std::vector<DaySerial>& list = (*dates)[fix.column];
      // The fix is on the first listing, so only later ones can share its date. Index j is
      // position j + 1: dates {10, 12, 10} with choice 1 give accepts {0, 1, 0, 1}.
      for (std::size_t j = fix.choice; j < list.size(); ++j) {
        if (list[j] != list[fix.choice - 1]) continue;
        w.accepts.resize(j + 2);
        w.accepts[j + 1] = 1;
      }
    }
    wanted.push_back(std::move(w));
  }

  // Rounded up, so 65 rows take two words.
  const auto words = static_cast<std::size_t>((stored + 63) / 64);
  MemoryShare bitsShare = TakeForFilter(budget, words * 8);
  std::vector<std::uint64_t> bits(words, 0);
  const std::size_t rowBytes = static_cast<std::size_t>(rows.ColumnCount()) * rows.BytesPerChoice();
  const int bytesPerChoice = rows.BytesPerChoice();
  rows.ForEachChunk([&](std::int64_t first, const std::uint8_t* bytes, std::int64_t count) {
    switch (bytesPerChoice) {
      case 1:
        MarkMatches<std::uint8_t>(first, bytes, count, rowBytes, wanted, bits.data());
        break;
      case 2:
        MarkMatches<std::uint16_t>(first, bytes, count, rowBytes, wanted, bits.data());
        break;
      default:
        MarkMatches<std::int32_t>(first, bytes, count, rowBytes, wanted, bits.data());
    }
  });
  std::int64_t matches = 0;
  for (std::uint64_t word : bits) matches += std::popcount(word);
  if (matches == stored) return ShownRows::Every(order.size());

  ShownRowsBuilder builder(stored, matches, budget);
  // The rows that keep their found place come straight from the bits.
  const std::int64_t inPlace = std::min(order.rowsInPlace(), stored);
  for (std::size_t w = 0; w * 64 < static_cast<std::size_t>(inPlace); ++w) {
    std::uint64_t word = bits[w];
    const std::int64_t left = inPlace - static_cast<std::int64_t>(w * 64);
    // Cuts off rows past the in-place ones: with 70 in place, word 1 keeps its low 6 bits. A shift
    // by 64 would be undefined, hence the test.
    if (left < 64) word &= (std::uint64_t{1} << left) - 1;
    while (word) {
      builder.Add(static_cast<std::int64_t>(w * 64) + std::countr_zero(word) + 1);
      // Clears the lowest set bit, so rows come out ascending.
      word &= word - 1;
    }
  }
  for (std::int64_t i = inPlace; i < order.size(); ++i) {
    const std::int64_t row = order[i];
    // The bits cover only the stored rows; a later row would index past them.
    if (row > stored) continue;
    const auto bit = static_cast<std::uint64_t>(row - 1);
    if ((bits[bit >> 6] >> (bit & 63)) & 1) builder.Add(row);
  }
  return builder.Take();
}

}  // namespace dorvena
