/*
 * Narrows a list of stored schedules to those that contain every fixed date. The stored rows are
 * scanned once, chunk by chunk, into a bitmap with one bit per row, and the set bits are then
 * emitted in the order the rows are shown, as a table of row numbers. When nothing is filtered
 * out, no table is built and only a row count is kept. The bitmap and the table are each charged
 * to the memory budget before they are allocated, and a refusal ends the filter with an exception.
 */
#include "search/schedule_filter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#include "platform/runtime/translation.h"
#include "search/results_store.h"
#include "search/schedule_order.h"

namespace dorvena {

ShownRows ShownRows::Every(std::int64_t rows) {
  ShownRows shown;
  shown.size_ = rows;
  shown.every_ = true;
  return shown;
}

// Repeating the same fix is no conflict: column 2 with choices 3 and 5 gives true, with 3 and 3
// false.
bool FixesConflict(std::span<const DateFix> fixes) {
  for (std::size_t i = 0; i < fixes.size(); ++i) {
    for (std::size_t j = i + 1; j < fixes.size(); ++j) {
      if (fixes[i].column == fixes[j].column && fixes[i].choice != fixes[j].choice) return true;
    }
  }
  return false;
}

std::string FilterOutOfMemoryMessage() {
  return TranslatedText("ScheduleFilter", "Nincs elég memória a megoldások szűréséhez.");
}

namespace {

// Without a budget the share is empty and nothing is charged.
MemoryShare TakeForFilter(MemoryBudget* budget, std::size_t bytes) {
  if (!budget) return {};
  std::optional<MemoryShare> share = budget->Take(bytes);
  if (!share) throw OutOfMemoryError(FilterOutOfMemoryMessage());
  return std::move(*share);
}

// Sets bit r - 1 of `bits` for every row r of the chunk whose choices match
// every fix; Choice is a stored position of BytesPerChoice bytes.
template <class Choice>
void MarkMatches(std::int64_t first, const std::uint8_t* bytes, std::int64_t count,
                 std::size_t rowBytes, std::span<const DateFix> fixes, std::uint64_t* bits) {
  struct Wanted {
    std::size_t offset;
    Choice choice;
  };
  std::vector<Wanted> wanted;
  for (const DateFix& fix : fixes) {
    wanted.push_back(
        {static_cast<std::size_t>(fix.column) * sizeof(Choice), static_cast<Choice>(fix.choice)});
  }
  const std::size_t n = wanted.size();
  for (std::int64_t i = 0; i < count; ++i, bytes += rowBytes) {
    bool match = true;
    for (std::size_t f = 0; f < n; ++f) {
      Choice v;
      // Copied out because the chunk's bytes need not be aligned for Choice.
      std::memcpy(&v, bytes + wanted[f].offset, sizeof v);
      match &= v == wanted[f].choice;
    }
    // Rows count from 1, bits from 0: row 65 is bit 0 of word 1. OR keeps the bits of other rows
    // in the same word.
    const auto bit = static_cast<std::uint64_t>(first + i - 1);
    bits[bit >> 6] |= static_cast<std::uint64_t>(match) << (bit & 63);
  }
}

}  // namespace

class ShownRowsBuilder {
 public:
  ShownRowsBuilder(std::int64_t storedRows, std::int64_t shownRows, MemoryBudget* budget) {
    // Rows are stored less one, so even row 2^32 fits in 32 bits and the table takes half the
    // memory.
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

  // Unchecked: at most shownRows calls, since the table is sized once in the constructor.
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
                          std::span<const DateFix> fixes, MemoryBudget* budget) {
  const std::int64_t stored = rows.ScheduleCount();
  std::vector<DateFix> unique;
  for (const DateFix& fix : fixes) {
    if (std::find(unique.begin(), unique.end(), fix) == unique.end()) unique.push_back(fix);
  }
  if (unique.empty()) return ShownRows::Every(order.size());
  // A subject the rows lack, or a position no row holds, matches nothing.
  for (const DateFix& fix : unique) {
    if (fix.column < 0 || fix.column >= rows.ColumnCount() || fix.choice < 1) return {};
  }
  // Two dates of one subject: no schedule has both.
  if (FixesConflict(unique) || stored == 0) return {};

  // Rounded up to whole words: 130 rows take 3.
  const auto words = static_cast<std::size_t>((stored + 63) / 64);
  MemoryShare bitsShare = TakeForFilter(budget, words * 8);
  std::vector<std::uint64_t> bits(words, 0);
  const std::size_t rowBytes = static_cast<std::size_t>(rows.ColumnCount()) * rows.BytesPerChoice();
  const int bytesPerChoice = rows.BytesPerChoice();
  rows.ForEachChunk([&](std::int64_t first, const std::uint8_t* bytes, std::int64_t count) {
    switch (bytesPerChoice) {
      case 1:
        MarkMatches<std::uint8_t>(first, bytes, count, rowBytes, unique, bits.data());
        break;
      case 2:
        MarkMatches<std::uint16_t>(first, bytes, count, rowBytes, unique, bits.data());
        break;
      default:
        MarkMatches<std::int32_t>(first, bytes, count, rowBytes, unique, bits.data());
    }
  });
  std::int64_t matches = 0;
  for (std::uint64_t word : bits) matches += std::popcount(word);
  // Every stored row matches, so the order itself serves and no table is needed.
  if (matches == stored) return ShownRows::Every(order.size());

  ShownRowsBuilder builder(stored, matches, budget);
  // The rows that keep their found place come straight from the bits.
  const std::int64_t inPlace = std::min(order.rowsInPlace(), stored);
  for (std::size_t w = 0; w * 64 < static_cast<std::size_t>(inPlace); ++w) {
    std::uint64_t word = bits[w];
    const std::int64_t left = inPlace - static_cast<std::int64_t>(w * 64);
    // Cuts off rows past the in-place part: with inPlace 100, word 1 keeps its low 36 bits, rows
    // 65 to 100.
    if (left < 64) word &= (std::uint64_t{1} << left) - 1;
    while (word) {
      builder.Add(static_cast<std::int64_t>(w * 64) + std::countr_zero(word) + 1);
      // Clears the lowest set bit, so rows come out ascending and the loop runs once per match.
      word &= word - 1;
    }
  }
  for (std::int64_t i = inPlace; i < order.size(); ++i) {
    const std::int64_t row = order[i];
    // The bitmap covers only rows up to stored; a later one would index past its end.
    if (row > stored) continue;
    const auto bit = static_cast<std::uint64_t>(row - 1);
    if ((bits[bit >> 6] >> (bit & 63)) & 1) builder.Add(row);
  }
  return builder.Take();
}

}  // namespace dorvena
