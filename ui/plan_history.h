#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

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

// Everything the main window's model holds, before and after a step that
// changes much at once (the settings, an import). Defined by the model.
struct ModelSnapshot;
struct WholeEdit {
  std::shared_ptr<const ModelSnapshot> before;
  std::shared_ptr<const ModelSnapshot> after;
};

// One step of the plan's history: what changed, and what the window showed
// before and after it. A day or preparation-days step holds only the change,
// so that a click on a large plan costs a few bytes.
struct PlanStep {
  std::variant<DayEdit, PrepDaysEdit, WholeEdit> edit;
  PlanView before;
  PlanView after;
  std::string name;  // what the Edit menu calls it
};

// Where the plan stands in its history, counted in steps, and where it was
// last saved; the plan is unchanged exactly there.
class HistoryPosition {
 public:
  // A new step: the steps undone before it are gone, and with them the saved
  // place if it lay among them.
  void Recorded() {
    if (saved_ && *saved_ > position_) saved_.reset();
    ++position_;
  }
  void Undone() { --position_; }
  void Redone() { ++position_; }
  void MarkSaved() { saved_ = position_; }
  // A new history: New and Load start it saved, a restored copy unsaved.
  void Restart(bool saved) {
    position_ = 0;
    saved_ = saved ? std::optional<long long>(0) : std::nullopt;
  }
  bool atSaved() const { return saved_ == position_; }

 private:
  long long position_ = 0;
  std::optional<long long> saved_ = 0;
};

}  // namespace dorvena
