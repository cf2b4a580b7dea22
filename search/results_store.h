#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/runtime/errors.h"
#include "platform/runtime/translation.h"
#include "search/generate.h"

namespace dorvena {

class OutOfMemoryError final : public Exception {
 public:
  OutOfMemoryError()
      : Exception(TranslatedText("ResultsStore",
                                 "Nincs elég memória az összes megoldás megtartásához")) {}
};

// The results table as Generate leaves it: subject names in row 0 and
// schedule r's dates in row r, one column per subject. Schedules are kept as
// candidate positions, one byte per subject while no candidate list is longer
// than 255, and the cells' texts are looked up when asked for.
class ResultsStore final : public ScheduleObserver {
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
  // choice[k] is subject k + 1's 1-based candidate position. Throws
  // OutOfMemoryError when memory runs out or the schedules would pass the
  // memory ceiling.
  void AddSchedule(std::span<const int> choice) override;

  // The most bytes the stored schedules may take: a quarter of the machine's
  // memory unless set, so that a search with billions of schedules ends with
  // the error long before the machine starts swapping.
  std::size_t memoryCeiling() const { return memoryCeiling_; }
  void setMemoryCeiling(std::size_t bytes) { memoryCeiling_ = bytes; }
  static std::size_t DefaultMemoryCeiling();

  int ColumnCount() const { return static_cast<int>(names_.size()); }
  std::int64_t RowCount() const { return ScheduleCount() + 1; }
  int Width() const { return ColumnCount() * kColumnWidth; }
  std::int64_t ScheduleCount() const { return scheduleCount_; }
  // Empty outside the counts.
  const std::string& Cell(int column, int row) const;
  // Row 0's text and every date text the column's rows can show.
  const std::string& Name(int column) const { return names_[column]; }
  const std::vector<std::string>& CandidateTexts(int column) const { return texts_[column]; }
  // Subject column + 1's candidate position in schedule `row` (from 1).
  int Choice(int column, int row) const;
  // Bytes per subject in a stored schedule: 1, 2 or 4.
  // dates[k][j - 1] is subject k + 1's candidate j, as Choice counts it.
  const std::vector<std::vector<DaySerial>>& candidateDates() const { return dates_; }
  int BytesPerChoice() const { return bytesPerChoice_; }
  // f(row, bytes) for every schedule row in order, bytes holding its positions
  // as BytesPerChoice-byte native integers: for passes over millions of rows.
  template <class F>
  void ForEachRow(F&& f) const {
    int row = 1;
    for (const auto& chunk : chunks_) {
      const std::uint8_t* bytes = chunk.get();
      for (std::size_t i = 0; i < rowsPerChunk_ && row <= scheduleCount_; ++i, ++row) {
        f(row, bytes);
        bytes += rowBytes_;
      }
    }
    for (; row <= scheduleCount_; ++row) f(row, nullptr);  // rows without subjects
  }

 private:
  static constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

  std::vector<std::string> names_;
  std::vector<std::vector<std::string>> texts_;
  std::vector<std::vector<DaySerial>> dates_;
  int bytesPerChoice_ = 1;
  std::size_t rowBytes_ = 0;
  std::size_t rowsPerChunk_ = 1;
  // Fixed-size chunks: growing never copies what is already stored.
  std::vector<std::unique_ptr<std::uint8_t[]>> chunks_;
  std::size_t rowsLeftInChunk_ = 0;
  std::uint8_t* nextRow_ = nullptr;
  std::int64_t scheduleCount_ = 0;
  void NextChunk();

  std::size_t memoryCeiling_ = DefaultMemoryCeiling();
};

}  // namespace dorvena
