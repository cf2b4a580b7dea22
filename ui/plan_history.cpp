/*
 * Keeps a linear undo history within a memory limit. Recording cuts off the undone steps, appends
 * the new one and then sheds old steps from the front while the total is over the limit. Undo and
 * redo just move the position, so the step must be fetched before Undone or Redone is called.
 * bytes_ stays the sum of the sizes measured at recording.
 */
#include "ui/plan_history.h"

#include <utility>

namespace dorvena {

namespace {
std::size_t BytesOf(const std::string& text) {
  // A short text lives in the string itself.
  return text.capacity() > std::string().capacity() ? text.capacity() + 1 : 0;
}

std::size_t BytesOf(const WholeSide& side) {
  std::size_t bytes = side.subjects.capacity() * sizeof(SubjectContent);
  for (const SubjectContent& subject : side.subjects) {
    if (subject.dates) bytes += subject.dates->capacity() * sizeof(DaySerial);
  }
  bytes += side.entriesBeyond.capacity() * sizeof(std::string);
  for (const std::string& entry : side.entriesBeyond) bytes += BytesOf(entry);
  return bytes + BytesOf(side.prepDaysText) + BytesOf(side.outputFileName);
}
}  // namespace

std::size_t BytesOf(const PlanStep& step) {
  std::size_t bytes = sizeof(PlanStep) + BytesOf(step.name) + BytesOf(step.before.subjectText) +
                      BytesOf(step.after.subjectText);
  if (const auto* whole = std::get_if<WholeEdit>(&step.edit)) {
    bytes += BytesOf(whole->before) + BytesOf(whole->after);
  }
  return bytes;
}

void PlanHistory::Record(PlanStep step) {
  // Measured before the step is moved from, and kept beside it so that removal subtracts the same
  // number.
  const std::size_t bytes = BytesOf(step);
  while (steps_.size() > position_) {
    bytes_ -= steps_.back().bytes;
    steps_.pop_back();
  }
  // Saved at place 5 and undone to 3: places 4 and 5 are gone, so the mark goes. A save at 3
  // stays.
  if (saved_ && *saved_ > dropped_ + static_cast<long long>(position_)) saved_.reset();
  steps_.push_back({std::move(step), bytes});
  bytes_ += bytes;
  // The position is now at the end, so DropOldest below cannot take it under zero.
  ++position_;
  while (bytes_ > memoryLimit_ && steps_.size() > 1) DropOldest();
}

const PlanStep* PlanHistory::toUndo() const {
  return position_ > 0 ? &steps_[position_ - 1].step : nullptr;
}

const PlanStep* PlanHistory::toRedo() const {
  return position_ < steps_.size() ? &steps_[position_].step : nullptr;
}

void PlanHistory::Undone() {
  if (position_ > 0) --position_;
}

void PlanHistory::Redone() {
  if (position_ < steps_.size()) ++position_;
}

void PlanHistory::Restart(bool saved) noexcept {
  steps_.clear();
  position_ = 0;
  bytes_ = 0;
  dropped_ = 0;
  saved_ = saved ? std::optional<long long>(0) : std::nullopt;
}

// The place before the oldest step can no longer be reached by undo.
void PlanHistory::DropOldest() {
  bytes_ -= steps_.front().bytes;
  steps_.pop_front();
  --position_;
  ++dropped_;
  // After the first drop place 1 is still reachable by undoing everything left, but place 0 is
  // not.
  if (saved_ && *saved_ < dropped_) saved_.reset();
}

}  // namespace dorvena
