#pragma once

#include <string_view>
#include <vector>

#include "platform/runtime/dates.h"

namespace dorvena {

class MessageSink;

// The plan tables and the working list. Subjects are slots 1, 2, ...; slot 0
// means "no subject is selected": it holds nothing, a commit to it stores
// nothing and restoring it gives an empty working list. The tables grow, so
// there is no limit on subjects or dates.
//
// Candidate positions are 1-based, as the subject slots are: candidateDate(k, 1)
// is the first date of subject k.
class Plan {
 public:
  int candidateCount(int k) const;
  DaySerial candidateDate(int k, int position) const;
  int prepDays(int k) const;
  int currentSubject() const { return currentSubject_; }
  // Slots 1 ... slotCount() - 1 may hold something; those past it hold nothing.
  int slotCount() const { return static_cast<int>(candidateCount_.size()); }

  // The first candidateCount(k) dates of subject k, in list order.
  std::vector<DaySerial> candidateDates(int k) const;

  // For loaders: store what a file says. Slot 0 is ignored.
  void SetCandidateCount(int k, int count);
  void SetCandidateDate(int k, int position, DaySerial date);
  void SetPrepDays(int k, int days);

  // The working list: the current subject's dates as the calendar edits them.
  const std::vector<DaySerial>& workDates() const { return workDates_; }
  int workCount() const { return static_cast<int>(workDates_.size()); }

  void Mark(DaySerial date);
  // Removes the first match among all but the last entry by moving the last
  // entry into its place; when there is none, removes the last entry.
  void Unmark(DaySerial date);
  bool Contains(DaySerial date) const;
  // The position Unmark(date) empties, 1-based; 0 for an empty list.
  int UnmarkPosition(DaySerial date) const;
  // Unmark at a known position: the last entry moves into its place.
  void TakeOut(int position);
  // Undoes TakeOut(position) of date: the entry now at position goes back to
  // the end and date takes its place. Position workCount() + 1 appends, as
  // Mark does.
  void PutBack(int position, DaySerial date);

  // CommitDates keeps the positions past workCount; only CommitCount makes
  // the new length count.
  void CommitDates();
  void CommitCount();
  void Restore(int k);
  // Empties the working list and sets the counts of slots n down to 1 to 0.
  void ClearCounts(int n);

  // New: everything back to the state at program start.
  void Reset();

 private:
  void Grow(int k, int positions);

  // Indexed by slot; entry 0 is the empty "no subject" slot.
  std::vector<int> candidateCount_{0};
  std::vector<std::vector<DaySerial>> candidateDates_{{}};
  std::vector<int> prepDays_{0};
  int currentSubject_ = 0;
  std::vector<DaySerial> workDates_;
};

// Generate's first step: the preparation-days box's text becomes
// the current subject's days. A text that is not an integer shows
// "Napnak egész számnak kell lennie!" and stores 7 instead.
void StorePrepDaysFromBox(Plan& plan, std::string_view boxText, MessageSink& messages);

// The current subject as Generate leaves it: the box's days as above, then
// CommitDates and CommitCount. Save and Check plan start with it.
void CommitCurrentSubject(Plan& plan, std::string_view boxText, MessageSink& messages);

}  // namespace dorvena
