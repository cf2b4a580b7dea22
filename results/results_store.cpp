#include "results/results_store.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace dorvena {

namespace {
const std::string kEmpty;
}

void ResultsStore::Start(std::vector<std::string> names) {
  names_ = std::move(names);
  dates_.clear();
  prepDays_.clear();
  // A run that counts starts the counts again once its plan is committed.
  dateCounts_.Start({});
  SetCandidateTexts({});
}

void ResultsStore::SetCandidateTexts(std::vector<std::vector<std::string>> texts) {
  std::size_t longest = 0;
  for (const auto& list : texts) longest = std::max(longest, list.size());
  bytesPerChoice_ = longest <= 0xFF ? 1 : longest <= 0xFFFF ? 2 : 4;
  texts_ = std::move(texts);
  texts_.resize(names_.size());
  rowBytes_ = names_.size() * bytesPerChoice_;
  rowsPerChunk_ = rowBytes_ == 0 ? kChunkBytes : std::max<std::size_t>(1, kChunkBytes / rowBytes_);
  ReleaseSchedules();
  if (rowBytes_ > 0) NextChunk();
}

// Chunks of a mebibyte are mapped by the allocator each on its own, so
// freeing it hands it straight back to the system.
void ResultsStore::ReleaseSchedules() {
  budget_.Give(chunkBytes_);
  chunkBytes_ = 0;
  chunks_.clear();
  chunks_.shrink_to_fit();
  rowsLeftInChunk_ = 0;
  nextRow_ = nullptr;
  scheduleCount_ = 0;
}

// The next chunk is taken as soon as one is full, not when the next schedule
// comes: a failure then ends a run with every schedule so far kept, so the
// table and the output file hold the same ones.
void ResultsStore::NextChunk() {
  const std::size_t bytes = rowsPerChunk_ * rowBytes_;
  if (!budget_.TryTake(bytes)) throw OutOfMemoryError();
  try {
    chunks_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(bytes));
  } catch (const std::bad_alloc&) {
    budget_.Give(bytes);
    throw OutOfMemoryError();
  }
  chunkBytes_ += bytes;
  nextRow_ = chunks_.back().get();
  rowsLeftInChunk_ = rowsPerChunk_;
}

void ResultsStore::AddSchedule(std::span<const int> choice) {
  if (rowBytes_ > 0) {
    if (rowsLeftInChunk_ == 0) NextChunk();
    std::uint8_t* row = nextRow_;
    const std::size_t n = std::min(choice.size(), names_.size());
    switch (bytesPerChoice_) {
      case 1:
        for (std::size_t k = 0; k < n; ++k) row[k] = static_cast<std::uint8_t>(choice[k]);
        break;
      case 2:
        for (std::size_t k = 0; k < n; ++k) {
          const auto v = static_cast<std::uint16_t>(choice[k]);
          std::memcpy(row + 2 * k, &v, 2);
        }
        break;
      default:
        for (std::size_t k = 0; k < n; ++k) {
          const auto v = static_cast<std::int32_t>(choice[k]);
          std::memcpy(row + 4 * k, &v, 4);
        }
    }
    nextRow_ += rowBytes_;
    --rowsLeftInChunk_;
  }
  ++scheduleCount_;
  if (rowBytes_ > 0 && rowsLeftInChunk_ == 0) NextChunk();
}

void ResultsStore::ForEachChunk(const ChunkVisitor& f) const {
  std::int64_t row = 1;
  for (const auto& chunk : chunks_) {
    const std::int64_t count =
        std::min<std::int64_t>(static_cast<std::int64_t>(rowsPerChunk_), scheduleCount_ - row + 1);
    if (count <= 0) break;
    f(row, chunk.get(), count);
    row += count;
  }
  // Rows without subjects.
  if (row <= scheduleCount_) f(row, nullptr, scheduleCount_ - row + 1);
}

int ResultsStore::Choice(int column, std::int64_t row) const {
  if (column < 0 || column >= ColumnCount() || row < 1 || row > scheduleCount_) return 0;
  const std::size_t index = static_cast<std::size_t>(row - 1);
  const std::uint8_t* bytes = chunks_[index / rowsPerChunk_].get() +
                              (index % rowsPerChunk_) * rowBytes_ + column * bytesPerChoice_;
  switch (bytesPerChoice_) {
    case 1:
      return *bytes;
    case 2: {
      std::uint16_t v;
      std::memcpy(&v, bytes, 2);
      return v;
    }
    default: {
      std::int32_t v;
      std::memcpy(&v, bytes, 4);
      return v;
    }
  }
}

const std::string& ResultsStore::Cell(int column, std::int64_t row) const {
  if (column < 0 || column >= ColumnCount() || row < 0 || row > scheduleCount_) return kEmpty;
  if (row == 0) return names_[column];
  const auto& texts = texts_[column];
  const int position = Choice(column, row);
  if (position < 1 || position > static_cast<int>(texts.size())) return kEmpty;
  return texts[position - 1];
}

}  // namespace dorvena
