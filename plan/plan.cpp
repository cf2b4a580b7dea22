/*
 * Keeps each subject's dates in tables indexed by slot and edits one subject's dates in a separate
 * working list. Restore copies a subject's dates into that list, the marking methods change it
 * there, and CommitDates with CommitCount copies it back to the slot in currentSubject_. Edits not
 * committed before the next Restore are lost. Reads outside the tables give 0, while the setters
 * make the tables larger.
 */
#include "plan/plan.h"

#include <algorithm>

#include "platform/runtime/integers.h"
#include "platform/runtime/messages.h"

namespace dorvena {

namespace {
bool InTable(const auto& table, int k) { return k >= 1 && k < static_cast<int>(table.size()); }
}  // namespace

int Plan::candidateCount(int k) const {
  return InTable(candidateCount_, k) ? candidateCount_[k] : 0;
}

// A count may be larger than the number of dates stored, so position is checked against the dates
// themselves and the excess reads as 0.
DaySerial Plan::candidateDate(int k, int position) const {
  if (!InTable(candidateDates_, k) || position < 1) return 0;
  const auto& dates = candidateDates_[k];
  return position <= static_cast<int>(dates.size()) ? dates[position - 1] : 0;
}

int Plan::prepDays(int k) const { return InTable(prepDays_, k) ? prepDays_[k] : 0; }

std::vector<DaySerial> Plan::candidateDates(int k) const {
  std::vector<DaySerial> dates;
  const int count = candidateCount(k);
  // SetCandidateCount accepts negative counts; turned into an unsigned size, one would make
  // reserve throw.
  dates.reserve(std::max(count, 0));
  for (int j = 1; j <= count; ++j) dates.push_back(candidateDate(k, j));
  return dates;
}

void Plan::Grow(int k, int positions) {
  // The three tables are resized only here and together, so the size of one stands for all. A date
  // list is only lengthened: committing 3 dates over 5 leaves the old fourth and fifth in place.
  if (k >= static_cast<int>(candidateCount_.size())) {
    candidateCount_.resize(k + 1, 0);
    candidateDates_.resize(k + 1);
    prepDays_.resize(k + 1, 0);
  }
  auto& dates = candidateDates_[k];
  if (positions > static_cast<int>(dates.size())) dates.resize(positions, 0);
}

void Plan::SetCandidateCount(int k, int count) {
  if (k < 1) return;
  Grow(k, 0);
  candidateCount_[k] = count;
}

void Plan::SetCandidateDate(int k, int position, DaySerial date) {
  if (k < 1 || position < 1) return;
  Grow(k, position);
  candidateDates_[k][position - 1] = date;
}

void Plan::SetPrepDays(int k, int days) {
  if (k < 1) return;
  Grow(k, 0);
  prepDays_[k] = days;
}

void Plan::Mark(DaySerial date) { workDates_.push_back(date); }

void Plan::Unmark(DaySerial date) { TakeOut(UnmarkPosition(date)); }

int Plan::UnmarkPosition(DaySerial date) const {
  if (workDates_.empty()) return 0;
  const auto last = workDates_.end() - 1;
  // The search leaves out the last entry, so not finding the date yields the last position. In
  // {10, 20, 30}, 20 gives 2, while both 30 and 99 give 3.
  return static_cast<int>(std::find(workDates_.begin(), last, date) - workDates_.begin()) + 1;
}

void Plan::TakeOut(int position) {
  if (position < 1 || position > workCount()) return;
  // The order of the list is not kept: TakeOut(1) on {10, 20, 30} gives {30, 20}.
  workDates_[position - 1] = workDates_.back();
  workDates_.pop_back();
}

void Plan::PutBack(int position, DaySerial date) {
  if (position < 1 || position > workCount() + 1) return;
  if (position == workCount() + 1) {
    workDates_.push_back(date);
    return;
  }
  // The exact reverse of TakeOut: PutBack(1, 10) on {30, 20} first gives {30, 20, 30}, then {10,
  // 20, 30}.
  workDates_.push_back(workDates_[position - 1]);
  workDates_[position - 1] = date;
}

bool Plan::Contains(DaySerial date) const {
  return std::find(workDates_.begin(), workDates_.end(), date) != workDates_.end();
}

void Plan::CommitDates() {
  if (currentSubject_ < 1) return;
  // std::copy does not lengthen its target, so the room must be there first.
  Grow(currentSubject_, workCount());
  std::copy(workDates_.begin(), workDates_.end(), candidateDates_[currentSubject_].begin());
}

void Plan::CommitCount() {
  if (currentSubject_ < 1) return;
  Grow(currentSubject_, 0);
  candidateCount_[currentSubject_] = workCount();
}

void Plan::Restore(int k) {
  currentSubject_ = k;
  workDates_ = candidateDates(k);
}

void Plan::Reset() { *this = Plan(); }

void StorePrepDaysFromBox(Plan& plan, std::string_view boxText, MessageSink& messages) {
  const auto days = TryStrToInt(boxText);
  if (!days) messages.ShowMessage("Napnak egész számnak kell lennie!");
  plan.SetPrepDays(plan.currentSubject(), days.value_or(7));
}

void CommitCurrentSubject(Plan& plan, std::string_view boxText, MessageSink& messages) {
  StorePrepDaysFromBox(plan, boxText, messages);
  plan.CommitDates();
  plan.CommitCount();
}

}  // namespace dorvena
