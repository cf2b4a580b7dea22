#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "results/memory_budget.h"
#include "results/out_of_memory.h"
#include "search/date_counts.h"
#include "search/generate.h"

namespace dorvena {

// Stored schedules as the orders read them, in passes over millions of rows:
// row r (from 1) holds ColumnCount() candidate positions (from 1), each a
// BytesPerChoice-byte native integer.
class StoredSchedules {
 public:
  virtual ~StoredSchedules() = default;
  virtual int ColumnCount() const = 0;
  virtual std::int64_t ScheduleCount() const = 0;
  // 1, 2 or 4.
  virtual int BytesPerChoice() const = 0;
  // Subject column + 1's candidate position in schedule `row`.
  virtual int Choice(int column, std::int64_t row) const = 0;
  // f(first, bytes, count) for runs of consecutive rows from row 1 to the
  // last, bytes holding rows first .. first + count - 1 (null without subjects).
  using ChunkVisitor = std::function<void(std::int64_t, const std::uint8_t*, std::int64_t)>;
  virtual void ForEachChunk(const ChunkVisitor& f) const = 0;

  // f(row, bytes) for every row in order.
  template <class F>
  void ForEachRow(F&& f) const {
    const std::size_t rowBytes = static_cast<std::size_t>(ColumnCount()) * BytesPerChoice();
    ForEachChunk([&](std::int64_t first, const std::uint8_t* bytes, std::int64_t count) {
      for (std::int64_t i = 0; i < count; ++i) {
        f(first + i, bytes);
        if (bytes) bytes += rowBytes;
      }
    });
  }
};

// The results table as Generate leaves it: subject names in row 0 and
// schedule r's dates in row r, one column per subject. Schedules are kept as
// candidate positions, one byte per subject while no candidate list is longer
// than 255, and the cells' texts are looked up when asked for.
class ResultsStore final : public ScheduleObserver, public StoredSchedules {
 public:
  static constexpr int kColumnWidth = 75;

  // Empties the store for a run over these subjects: the header row.
  void Start(std::vector<std::string> names) override;
  // texts[k] are subject k + 1's date texts in list order. Starts the
  // schedules afresh.
  void SetCandidateTexts(std::vector<std::vector<std::string>> texts) override;
  void SetCandidateDates(std::vector<std::vector<DaySerial>> dates) override {
    dates_ = std::move(dates);
  }
  void SetPrepDays(std::vector<int> days) override { prepDays_ = std::move(days); }
  // choice[k] is subject k + 1's 1-based candidate position. Throws
  // OutOfMemoryError when memory runs out or the schedules would pass the
  // memory ceiling.
  void AddSchedule(std::span<const int> choice) override;

  // What the stored schedules and everything that works on them take their
  // memory from, so that a search with billions of schedules ends with the
  // error long before the machine starts swapping. Its ceiling is the
  // default unless set.
  MemoryBudget& memoryBudget() const { return budget_; }
  void setMemoryCeiling(std::size_t bytes) { budget_.setCeiling(bytes); }
  // How many schedules gave each candidate date, counted by Generate as it
  // found them, whether or not they were all kept.
  const DateCounts& dateCounts() const { return dateCounts_; }
  DateCounts& dateCounts() { return dateCounts_; }
  // Lets go of the schedules and gives their memory back to the system; the
  // names and texts stay.
  void ReleaseSchedules();

  int ColumnCount() const override { return static_cast<int>(names_.size()); }
  std::int64_t RowCount() const { return ScheduleCount() + 1; }
  int Width() const { return ColumnCount() * kColumnWidth; }
  std::int64_t ScheduleCount() const override { return scheduleCount_; }
  // Empty outside the counts.
  const std::string& Cell(int column, std::int64_t row) const;
  // Row 0's text and every date text the column's rows can show.
  const std::string& Name(int column) const { return names_[column]; }
  const std::vector<std::string>& Names() const { return names_; }
  const std::vector<std::string>& CandidateTexts(int column) const { return texts_[column]; }
  const std::vector<std::vector<std::string>>& CandidateTexts() const { return texts_; }
  // 0 outside the counts.
  int Choice(int column, std::int64_t row) const override;
  // dates[k][j - 1] is subject k + 1's candidate j, as Choice counts it.
  const std::vector<std::vector<DaySerial>>& candidateDates() const { return dates_; }
  // days[k] is subject k + 1's preparation days in this run.
  const std::vector<int>& prepDays() const { return prepDays_; }
  int BytesPerChoice() const override { return bytesPerChoice_; }
  void ForEachChunk(const ChunkVisitor& f) const override;

 private:
  static constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

  std::vector<std::string> names_;
  std::vector<std::vector<std::string>> texts_;
  std::vector<std::vector<DaySerial>> dates_;
  std::vector<int> prepDays_;
  DateCounts dateCounts_;
  int bytesPerChoice_ = 1;
  std::size_t rowBytes_ = 0;
  std::size_t rowsPerChunk_ = 1;
  // Fixed-size chunks: growing never copies what is already stored.
  std::vector<std::unique_ptr<std::uint8_t[]>> chunks_;
  std::size_t rowsLeftInChunk_ = 0;
  std::uint8_t* nextRow_ = nullptr;
  std::size_t chunkBytes_ = 0;  // taken from the budget
  std::int64_t scheduleCount_ = 0;
  void NextChunk();

  mutable MemoryBudget budget_;
};

}  // namespace dorvena
