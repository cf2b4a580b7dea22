#include "search/schedule_order.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#include "platform/runtime/textfile.h"
#include "search/results_store.h"
#include "search/schedule_lines.h"

namespace dorvena {

ScheduleSpacing SpacingOf(std::vector<DaySerial> exams) {
  if (exams.size() < 2) return {};
  std::sort(exams.begin(), exams.end());
  int gap = exams[1] - exams[0];
  for (std::size_t i = 2; i < exams.size(); ++i) gap = std::min(gap, exams[i] - exams[i - 1]);
  return {gap, exams.back() - exams.front()};
}

RowOrder RowOrder::Found(std::int64_t rows) {
  RowOrder order;
  order.size_ = order.inPlace_ = rows;
  return order;
}

namespace {

// Nothing to hold without a budget.
MemoryShare TakeForOrder(MemoryBudget* budget, std::size_t bytes) {
  if (!budget) return {};
  std::optional<MemoryShare> share = budget->Take(bytes);
  if (!share) throw OutOfMemoryError(std::string(kOrderOutOfMemoryMessage));
  return std::move(*share);
}

}  // namespace

// Takes the rows' places in found order and keeps a table only from the first
// row that leaves its own place: every place before it is taken by then.
class RowOrderBuilder {
 public:
  RowOrderBuilder(std::int64_t rows, MemoryBudget* budget)
      : order_(RowOrder::Found(rows)), budget_(budget) {}

  void Place(std::int64_t row, std::int64_t place) {
    if (!moved_) {
      if (place == row - 1) return;
      Start(row - 1);
    }
    const auto at = static_cast<std::size_t>(place - order_.inPlace_);
    const std::int64_t value = row - order_.inPlace_ - 1;
    if (narrow_) {
      order_.narrow_[at] = static_cast<std::uint32_t>(value);
    } else {
      order_.wide_[at] = static_cast<std::uint64_t>(value);
    }
  }

  // Every row from `from` on has its place in a table.
  void Start(std::int64_t from) {
    moved_ = true;
    order_.inPlace_ = from;
    const auto rest = static_cast<std::uint64_t>(order_.size_ - from);
    narrow_ = rest <= std::uint64_t{1} << 32;
    order_.share_ = TakeForOrder(budget_, rest * (narrow_ ? 4 : 8));
    if (narrow_) {
      order_.narrow_.resize(rest);
    } else {
      order_.wide_.resize(rest);
    }
  }

  RowOrder Take() { return std::move(order_); }

 private:
  RowOrder order_;
  MemoryBudget* budget_;
  bool moved_ = false;
  bool narrow_ = true;
};

namespace {

// Reads a stored row's positions and works out its spacing. Dates are days
// after the earliest candidate; when all of them fall within 64 days, a
// schedule's exams are the bits of one word.
class SpacingReader {
 public:
  SpacingReader(const StoredSchedules& results, const std::vector<std::vector<DaySerial>>& dates)
      : n_(results.ColumnCount()), bytesPerChoice_(results.BytesPerChoice()) {
    DaySerial low = kLastDaySerial, high = kFirstDaySerial;
    for (int k = 0; k < n_; ++k) {
      for (DaySerial d : dates[k]) {
        low = std::min(low, d);
        high = std::max(high, d);
      }
    }
    widest_ = high >= low ? high - low : 0;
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
        const int offset = d - low;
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
    int gap = exams_[1] - exams_[0];
    for (int k = 2; k < n_; ++k) gap = std::min(gap, exams_[k] - exams_[k - 1]);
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

RowOrder OrderSchedules(const StoredSchedules& results,
                        const std::vector<std::vector<DaySerial>>& dates, ScheduleOrder order,
                        MemoryBudget* budget) {
  const std::int64_t rows = results.ScheduleCount();
  if (order == ScheduleOrder::Found || rows < 2 || results.ColumnCount() < 2) {
    return RowOrder::Found(rows);
  }
  SpacingReader reader(results, dates);
  const std::size_t side = static_cast<std::size_t>(reader.Widest()) + 1;
  // Smaller keys come first: the wider gap or the shorter span leads.
  auto key = [&](const ScheduleSpacing& s) {
    const std::size_t narrower = side - 1 - static_cast<std::size_t>(s.smallestGap);
    const std::size_t span = static_cast<std::size_t>(s.span);
    return order == ScheduleOrder::WidestGap ? narrower * side + span : span * side + narrower;
  };

  RowOrderBuilder builder(rows, budget);
  // A counting sort keeps the found order within a key at two passes over
  // the rows; its table is kept below 2 bytes a row.
  const std::size_t keys = side * side;
  if (keys <= std::max<std::size_t>(std::size_t{1} << 16, static_cast<std::size_t>(rows) / 4)) {
    const MemoryShare counts = TakeForOrder(budget, (keys + 1) * sizeof(std::int64_t));
    std::vector<std::int64_t> start(keys + 1, 0);
    results.ForEachRow(
        [&](std::int64_t, const std::uint8_t* row) { ++start[key(reader.Read(row)) + 1]; });
    for (std::size_t k = 1; k <= keys; ++k) start[k] += start[k - 1];
    results.ForEachRow([&](std::int64_t r, const std::uint8_t* row) {
      builder.Place(r, start[key(reader.Read(row))]++);
    });
    return builder.Take();
  }
  // Dates years apart: too many keys for a table, so compare rows as read.
  auto keyOf = [&](std::int64_t r) {
    std::vector<DaySerial> exams;
    for (int k = 0; k < results.ColumnCount(); ++k) {
      exams.push_back(dates[k][results.Choice(k, r) - 1]);
    }
    return key(SpacingOf(std::move(exams)));
  };
  const MemoryShare sorting = TakeForOrder(budget, static_cast<std::size_t>(rows) * 8);
  std::vector<std::int64_t> sorted(static_cast<std::size_t>(rows));
  for (std::int64_t i = 0; i < rows; ++i) sorted[static_cast<std::size_t>(i)] = i + 1;
  std::sort(sorted.begin(), sorted.end(), [&](std::int64_t a, std::int64_t b) {
    const std::size_t ka = keyOf(a), kb = keyOf(b);
    return ka != kb ? ka < kb : a < b;
  });
  builder.Start(0);
  for (std::int64_t i = 0; i < rows; ++i) builder.Place(sorted[static_cast<std::size_t>(i)], i);
  return builder.Take();
}

void WriteOrderedOutput(const std::string& path, const ResultsStore& results,
                        const RowOrder& order) {
  TextWriter out(path, kOutputBufferBytes, TextWriter::Mode::WriteBehind);
  WriteHeaderLine(out, results.Names());
  ScheduleLines lines(results.CandidateTexts());
  std::vector<int> choice(static_cast<std::size_t>(results.ColumnCount()));
  for (std::int64_t i = 0; i < order.size(); ++i) {
    const std::int64_t row = order[i];
    for (std::size_t k = 0; k < choice.size(); ++k) {
      choice[k] = results.Choice(static_cast<int>(k), row);
    }
    out.Write(lines.Line(choice));
  }
  out.Close();
}

}  // namespace dorvena
