#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/runtime/dates.h"

namespace dorvena {

// Which subject is current and what the selectors show when a step is made,
// so that undo and redo show the user where it happened.
struct PlanView {
  int currentSubject = 0;
  int subjectIndex = -1;
  std::string subjectText;
  int yearIndex = 0;
  int monthIndex = -1;
};

// A day marked on, or unmarked from, a subject's list: date went in at, or
// came out of, position (1-based). For an unmark, date is the entry that left.
struct DayEdit {
  int subject = 0;
  bool marked = false;
  int position = 0;
  DaySerial date = 0;
};

// Preparation days a commit stored for a subject.
struct PrepDaysEdit {
  int subject = 0;
  int before = 0;
  int after = 0;
};

// A subject's preparation days and, when they changed, its committed dates.
struct SubjectContent {
  int subject = 0;
  int prepDays = 0;
  std::optional<std::vector<DaySerial>> dates;
  int count = 0;  // as stored, below 0 included; dates holds max(count, 0)
};

// One side of a step that changes much at once (the settings, an import):
// only what differs from the other side, and the few small values besides.
struct WholeSide {
  // The current subject's dates are its working list.
  std::vector<SubjectContent> subjects;
  // The subject list's entries past those both sides share.
  std::vector<std::string> entriesBeyond;
  std::string prepDaysText;
  std::string outputFileName;
};
struct WholeEdit {
  std::size_t sharedEntries = 0;
  WholeSide before;
  WholeSide after;
};

// One step of the plan's history: what changed, and what the window showed
// before and after it. A step holds only the change, so that a click or a
// settings visit on a large plan costs a few bytes.
struct PlanStep {
  std::variant<DayEdit, PrepDaysEdit, WholeEdit> edit;
  PlanView before;
  PlanView after;
  std::string name;  // what the Edit menu calls it
};

// The memory a step holds, its own size included.
std::size_t BytesOf(const PlanStep& step);

// The steps of the plan, where it stands among them and where it was last
// saved: the plan is unchanged exactly there. The oldest steps go once the
// steps hold more than the memory limit; the newest always stays.
class PlanHistory {
 public:
  // Large enough for thousands of settings visits; what one step over a
  // million dates holds, both sides of each changed subject, fits four times.
  static constexpr std::size_t kDefaultMemoryLimit = std::size_t{64} << 20;

  // A new step: the steps undone before it are gone, and with them the saved
  // place if it lay among them; then the oldest over the limit.
  void Record(PlanStep step);
  // The step Undo puts back, or Redo makes again; nullptr when there is none.
  const PlanStep* toUndo() const;
  const PlanStep* toRedo() const;
  void Undone();
  void Redone();
  void MarkSaved() { saved_ = dropped_ + position_; }
  // A new history: New and Load start it saved, a restored copy unsaved.
  void Restart(bool saved) noexcept;
  bool atSaved() const { return saved_ == dropped_ + position_; }

  std::size_t undoCount() const { return position_; }
  std::size_t redoCount() const { return steps_.size() - position_; }
  std::size_t bytes() const { return bytes_; }
  // Holds from the next step on.
  void setMemoryLimit(std::size_t bytes) { memoryLimit_ = bytes; }

 private:
  void DropOldest();

  struct Kept {
    PlanStep step;
    std::size_t bytes;
  };
  std::deque<Kept> steps_;
  std::size_t position_ = 0;  // steps_[position_ - 1] is the one to undo
  std::size_t bytes_ = 0;
  std::size_t memoryLimit_ = kDefaultMemoryLimit;
  // Places count from the history's start, the dropped steps included, so
  // that a saved place among them is one no undo reaches.
  long long dropped_ = 0;
  std::optional<long long> saved_ = 0;
};

}  // namespace dorvena
