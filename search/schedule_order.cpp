#include "search/schedule_order.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/runtime/textfile.h"
#include "search/results_store.h"

namespace dorvena {

ScheduleSpacing SpacingOf(std::vector<DaySerial> exams) {
  if (exams.size() < 2) return {};
  std::sort(exams.begin(), exams.end());
  double gap = HUGE_VAL;
  for (std::size_t i = 1; i < exams.size(); ++i) gap = std::min(gap, exams[i] - exams[i - 1]);
  return {static_cast<int>(gap), static_cast<int>(exams.back() - exams.front())};
}

namespace {

constexpr std::size_t kOutputBufferBytes = std::size_t{1} << 20;

// Reads a stored row's positions and works out its spacing. Dates are days
// after the earliest candidate; when all of them fall within 64 days, a
// schedule's exams are the bits of one word.
class SpacingReader {
 public:
  SpacingReader(const ResultsStore& results, const std::vector<std::vector<DaySerial>>& dates)
      : n_(results.ColumnCount()), bytesPerChoice_(results.BytesPerChoice()) {
    double low = HUGE_VAL, high = -HUGE_VAL;
    for (int k = 0; k < n_; ++k) {
      for (DaySerial d : dates[k]) {
        low = std::min(low, d);
        high = std::max(high, d);
      }
    }
    widest_ = high >= low ? static_cast<int>(high - low) : 0;
    bits_ = widest_ < 64 && bytesPerChoice_ == 1 &&
            std::all_of(dates.begin(), dates.begin() + n_,
                        [](const std::vector<DaySerial>& list) { return list.size() < 256; });
    offsets_.resize(n_);
    // One row of 256 masks a subject, indexed by the stored byte.
    if (bits_) masks_.assign(static_cast<std::size_t>(n_) * 256, 0);
    for (int k = 0; k < n_; ++k) {
      // Position 0 never occurs; it keeps the stored positions as indices.
      offsets_[k].push_back(0);
      for (DaySerial d : dates[k]) {
        const int offset = static_cast<int>(d - low);
        offsets_[k].push_back(offset);
        if (bits_) masks_[k * 256 + offsets_[k].size() - 1] = std::uint64_t{1} << offset;
      }
    }
    exams_.resize(n_);
  }

  // Largest span (and gap) a schedule can have.
  int Widest() const { return widest_; }

  ScheduleSpacing Read(const std::uint8_t* row) {
    if (n_ < 2) return {};
    if (bits_) {
      std::uint64_t days = 0;
      const std::uint64_t* masks = masks_.data();
      for (int k = 0; k < n_; ++k, masks += 256) days |= masks[row[k]];
      const int span = 63 - std::countl_zero(days) - std::countr_zero(days);
      if (std::popcount(days) < n_) return {0, span};
      int gap = 1;
      while ((days & (days >> gap)) == 0) ++gap;
      return {gap, span};
    }
    for (int k = 0; k < n_; ++k) exams_[k] = offsets_[k][Position(row, k)];
    std::sort(exams_.begin(), exams_.end());
    int gap = std::numeric_limits<int>::max();
    for (int k = 1; k < n_; ++k) gap = std::min(gap, exams_[k] - exams_[k - 1]);
    return {gap, exams_.back() - exams_.front()};
  }

 private:
  int Position(const std::uint8_t* row, int k) const {
    switch (bytesPerChoice_) {
      case 1:
        return row[k];
      case 2: {
        std::uint16_t v;
        std::memcpy(&v, row + 2 * k, 2);
        return v;
      }
      default: {
        std::int32_t v;
        std::memcpy(&v, row + 4 * k, 4);
        return v;
      }
    }
  }

  int n_;
  int bytesPerChoice_;
  int widest_ = 0;
  bool bits_ = false;
  std::vector<std::vector<int>> offsets_;
  std::vector<std::uint64_t> masks_;
  std::vector<int> exams_;
};

}  // namespace

std::vector<std::uint32_t> OrderSchedules(const ResultsStore& results,
                                          const std::vector<std::vector<DaySerial>>& dates,
                                          ScheduleOrder order) {
  const std::size_t rows = static_cast<std::size_t>(results.ScheduleCount());
  std::vector<std::uint32_t> sorted(rows);
  if (order == ScheduleOrder::Found || rows < 2) {
    for (std::size_t i = 0; i < rows; ++i) sorted[i] = static_cast<std::uint32_t>(i + 1);
    return sorted;
  }
  SpacingReader reader(results, dates);
  const std::size_t side = static_cast<std::size_t>(reader.Widest()) + 1;
  // Smaller keys come first: the wider gap or the shorter span leads.
  auto key = [&](const ScheduleSpacing& s) {
    const std::size_t narrower = side - 1 - static_cast<std::size_t>(s.smallestGap);
    const std::size_t span = static_cast<std::size_t>(s.span);
    return order == ScheduleOrder::WidestGap ? narrower * side + span : span * side + narrower;
  };

  // A counting sort keeps the found order within a key at two passes over
  // the rows; its table is kept below a byte a row.
  const std::size_t keys = side * side;
  if (keys <= std::max<std::size_t>(std::size_t{1} << 16, rows / 4)) {
    std::vector<std::uint32_t> start(keys + 1, 0);
    results.ForEachRow([&](int, const std::uint8_t* row) { ++start[key(reader.Read(row)) + 1]; });
    for (std::size_t k = 1; k <= keys; ++k) start[k] += start[k - 1];
    results.ForEachRow([&](int r, const std::uint8_t* row) {
      sorted[start[key(reader.Read(row))]++] = static_cast<std::uint32_t>(r);
    });
    return sorted;
  }
  // Dates years apart: too many keys for a table, so compare rows as read.
  for (std::size_t i = 0; i < rows; ++i) sorted[i] = static_cast<std::uint32_t>(i + 1);
  auto keyOf = [&](std::uint32_t r) {
    std::vector<DaySerial> exams;
    for (int k = 0; k < results.ColumnCount(); ++k) {
      exams.push_back(dates[k][results.Choice(k, static_cast<int>(r)) - 1]);
    }
    return key(SpacingOf(std::move(exams)));
  };
  std::sort(sorted.begin(), sorted.end(), [&](std::uint32_t a, std::uint32_t b) {
    const std::size_t ka = keyOf(a), kb = keyOf(b);
    return ka != kb ? ka < kb : a < b;
  });
  return sorted;
}

void WriteOrderedOutput(const std::string& path, const ResultsStore& results,
                        const std::vector<std::uint32_t>& rows) {
  TextWriter out(path, kOutputBufferBytes, TextWriter::Mode::WriteBehind);
  const int n = results.ColumnCount();
  for (int k = 0; k < n; ++k) {
    out.Write(results.Cell(k, 0));
    out.Write(" ");
  }
  out.WriteLine();
  for (std::uint32_t r : rows) {
    for (int k = 0; k < n; ++k) {
      out.Write(results.Cell(k, static_cast<int>(r)));
      out.Write(" ");
    }
    out.WriteLine();
  }
  out.Close();
}

}  // namespace dorvena
