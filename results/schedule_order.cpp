#include "results/schedule_order.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#include "platform/runtime/textfile.h"
#include "results/results_store.h"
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

// Reads a stored row's positions and works out its measures, crowding and
// retakes only when asked for. Dates are days after the earliest candidate;
// when all of them fall within 64 days, a schedule's exams are the bits of
// one word.
class RowReader {
 public:
  RowReader(const StoredSchedules& results, const std::vector<std::vector<DaySerial>>& dates,
            bool crowding, bool retakes, const OrderSettings& settings)
      : n_(results.ColumnCount()),
        bytesPerChoice_(results.BytesPerChoice()),
        crowding_(crowding),
        retakes_(retakes),
        window_(std::max(settings.crowdWindow, 1)) {
    DaySerial low = kLastDaySerial, high = kFirstDaySerial;
    std::size_t longest = 0;
    for (int k = 0; k < n_; ++k) {
      longest = std::max(longest, dates[k].size());
      for (DaySerial d : dates[k]) {
        low = std::min(low, d);
        high = std::max(high, d);
      }
    }
    widest_ = high >= low ? high - low : 0;
    bits_ = widest_ < 64 && bytesPerChoice_ == 1 && longest < 256;
    offsets_.resize(n_);
    // One row of `stride_` entries a subject, indexed by the stored position.
    stride_ = bits_ ? 256 : longest + 1;
    if (bits_) masks_.assign(static_cast<std::size_t>(n_) * stride_, 0);
    if (retakes_) retake_.assign(static_cast<std::size_t>(n_) * stride_, 0);
    for (int k = 0; k < n_; ++k) {
      // Position 0 never occurs; it keeps the stored positions as indices.
      offsets_[k].push_back(0);
      const int prep = settings.PrepDaysOf(k);
      const DaySerial last =
          dates[k].empty() ? low : *std::max_element(dates[k].begin(), dates[k].end());
      for (DaySerial d : dates[k]) {
        const std::size_t at = k * stride_ + offsets_[k].size();
        offsets_[k].push_back(d - low);
        if (bits_) masks_[at] = std::uint64_t{1} << (d - low);
        if (retakes_) retake_[at] = last - d >= std::max(prep, 1);
      }
    }
    exams_.resize(n_);
    // The exams in each window's days, by their bits; too big a table for long windows.
    if (bits_ && crowding_ && window_ <= 16) {
      windowMask_ = (std::uint64_t{1} << window_) - 1;
      windowCounts_.resize(windowMask_ + 1);
      for (std::size_t w = 0; w < windowCounts_.size(); ++w) {
        windowCounts_[w] = static_cast<std::uint8_t>(std::popcount(w));
      }
    }
  }

  // Largest span (and gap) a schedule can have.
  int Widest() const { return widest_; }

  ScheduleMeasures Read(const std::uint8_t* row) {
    ScheduleMeasures m;
    if (retakes_) {
      const std::uint8_t* retake = retake_.data();
      for (int k = 0; k < n_; ++k, retake += stride_) m.retakes += retake[Position(row, k)];
    }
    if (n_ < 2) {
      m.crowding = n_;
      return m;
    }
    if (bits_) {
      std::uint64_t days = 0;
      const std::uint64_t* masks = masks_.data();
      for (int k = 0; k < n_; ++k, masks += 256) days |= masks[row[k]];
      m.span = 63 - std::countl_zero(days) - std::countr_zero(days);
      // Two exams on one day: the word cannot count them.
      if (std::popcount(days) < n_) return ReadSorted(row, m);
      int gap = 1;
      while ((days & (days >> gap)) == 0) ++gap;
      m.smallestGap = gap;
      if (crowding_) {
        if (windowCounts_.empty()) return ReadSorted(row, m);
        // The windows that begin at an exam, each looked up on its own.
        std::uint64_t rest = days;
        for (int k = 0; k < n_; ++k, rest &= rest - 1) {
          const std::uint64_t window = (days >> std::countr_zero(rest)) & windowMask_;
          m.crowding = std::max<int>(m.crowding, windowCounts_[window]);
        }
      }
      return m;
    }
    return ReadSorted(row, m);
  }

 private:
  ScheduleMeasures ReadSorted(const std::uint8_t* row, ScheduleMeasures m) {
    for (int k = 0; k < n_; ++k) exams_[k] = offsets_[k][Position(row, k)];
    std::sort(exams_.begin(), exams_.end());
    int gap = exams_[1] - exams_[0];
    for (int k = 2; k < n_; ++k) gap = std::min(gap, exams_[k] - exams_[k - 1]);
    m.smallestGap = gap;
    m.span = exams_.back() - exams_.front();
    if (crowding_) m.crowding = Crowding();
    return m;
  }

  // Over exams_ in date order. The window [first, k] never shrinks: it grows
  // where one exam more fits in the days and slides on where it does not, so
  // it ends as long as the longest that fits, without a branch.
  int Crowding() const {
    int first = 0;
    for (int k = 1; k < n_; ++k) first += exams_[k] - exams_[first] >= window_;
    return n_ - first;
  }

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
  bool crowding_;
  bool retakes_;
  int window_;
  int widest_ = 0;
  bool bits_ = false;
  std::size_t stride_ = 0;
  std::vector<std::vector<int>> offsets_;
  std::vector<std::uint64_t> masks_;
  std::vector<std::uint8_t> retake_;
  std::uint64_t windowMask_ = 0;
  std::vector<std::uint8_t> windowCounts_;
  std::vector<int> exams_;
};

namespace {

bool ReadsSpacingOnly(ScheduleOrder order) {
  return order == ScheduleOrder::WidestGap || order == ScheduleOrder::ShortestSpan;
}

}  // namespace

namespace {

// Row `row`'s positions laid out as the store keeps them, in `into`.
const std::uint8_t* StoredRow(const StoredSchedules& rows, std::int64_t row,
                              std::vector<std::uint8_t>& into) {
  const int n = rows.ColumnCount();
  const auto bytes = static_cast<std::size_t>(rows.BytesPerChoice());
  into.resize(static_cast<std::size_t>(n) * bytes);
  for (int k = 0; k < n; ++k) {
    const int position = rows.Choice(k, row);
    std::uint8_t* at = into.data() + static_cast<std::size_t>(k) * bytes;
    if (bytes == 1) {
      *at = static_cast<std::uint8_t>(position);
    } else if (bytes == 2) {
      const auto v = static_cast<std::uint16_t>(position);
      std::memcpy(at, &v, 2);
    } else {
      const auto v = static_cast<std::int32_t>(position);
      std::memcpy(at, &v, 4);
    }
  }
  return into.data();
}

}  // namespace

ScheduleMeasurer::ScheduleMeasurer(const StoredSchedules& rows,
                                   const std::vector<std::vector<DaySerial>>& dates,
                                   const OrderSettings& settings)
    : rows_(rows), reader_(std::make_unique<RowReader>(rows, dates, true, true, settings)) {}

ScheduleMeasurer::~ScheduleMeasurer() = default;

ScheduleMeasures ScheduleMeasurer::Of(std::int64_t row) {
  return reader_->Read(StoredRow(rows_, row, row_));
}

bool LeavesRetake(DaySerial exam, const std::vector<DaySerial>& candidates, int prepDays) {
  const int least = std::max(prepDays, 1);
  return std::any_of(candidates.begin(), candidates.end(),
                     [&](DaySerial later) { return later - exam >= least; });
}

int CrowdingOf(std::vector<DaySerial> exams, int windowDays) {
  std::sort(exams.begin(), exams.end());
  int most = 0;
  for (std::size_t first = 0, k = 0; k < exams.size(); ++k) {
    while (exams[k] - exams[first] >= windowDays) ++first;
    most = std::max(most, static_cast<int>(k - first + 1));
  }
  return most;
}

RowOrder OrderSchedules(const StoredSchedules& results,
                        const std::vector<std::vector<DaySerial>>& dates, ScheduleOrder order,
                        const OrderSettings& settings, MemoryBudget* budget) {
  const std::int64_t rows = results.ScheduleCount();
  const int n = results.ColumnCount();
  // One subject still has rows with and without a retake.
  if (order == ScheduleOrder::Found || rows < 2 || n == 0 ||
      (n < 2 && order != ScheduleOrder::MostRetakes)) {
    return RowOrder::Found(rows);
  }
  RowReader reader(results, dates, order == ScheduleOrder::LeastCrowded,
                   order == ScheduleOrder::MostRetakes, settings);
  const std::size_t side = static_cast<std::size_t>(reader.Widest()) + 1;
  const std::size_t subjects = static_cast<std::size_t>(n);
  // Smaller keys come first: the wider gap, the shorter span, more retakes or
  // fewer crowded exams lead.
  auto key = [&](const ScheduleMeasures& m) {
    const std::size_t narrower = side - 1 - static_cast<std::size_t>(m.smallestGap);
    const std::size_t span = static_cast<std::size_t>(m.span);
    switch (order) {
      case ScheduleOrder::ShortestSpan:
        return span * side + narrower;
      case ScheduleOrder::MostRetakes:
        return (subjects - static_cast<std::size_t>(m.retakes)) * side + narrower;
      case ScheduleOrder::LeastCrowded:
        return static_cast<std::size_t>(m.crowding) * side + narrower;
      default:
        return narrower * side + span;
    }
  };

  RowOrderBuilder builder(rows, budget);
  // A counting sort keeps the found order within a key at two passes over
  // the rows; its table is kept below 2 bytes a row.
  const std::size_t keys = ReadsSpacingOnly(order) ? side * side : (subjects + 1) * side;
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
  std::vector<std::uint8_t> row;
  auto keyOf = [&](std::int64_t r) { return key(reader.Read(StoredRow(results, r, row))); };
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
