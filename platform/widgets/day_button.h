#pragma once

#include <QPushButton>

namespace dorvena {

// A day push button of the calendar. It knows its day number, so one click
// handler serves every day; its caption is the calendar's only record of
// whether the day is marked. A date text too wide for the button (long
// regional formats) is drawn smaller rather than cut off.
class DayButton : public QPushButton {
  Q_OBJECT
 public:
  DayButton(int day, QWidget* parent) : QPushButton(parent), day_(day) {}
  int day() const { return day_; }

  void setCaption(const QString& caption);

 private:
  int day_;
};

}  // namespace dorvena
