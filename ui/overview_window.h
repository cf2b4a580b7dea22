#pragma once

#include <QPushButton>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "ui/overview.h"

class QGridLayout;
class QLabel;
class QVBoxLayout;

namespace dorvena {

// A subject's chip on a day of the overview: a click shows the subject and
// the month in the main window. Not in the Tab chain: the day it is on has
// the focus, and Enter there reaches it.
class OverviewChipButton : public QPushButton {
  Q_OBJECT
 public:
  OverviewChipButton(const OverviewChip& chip, DaySerial date, std::int64_t schedules,
                     QWidget* parent);
  const OverviewChip& chip() const { return chip_; }
  DaySerial date() const { return date_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  OverviewChip chip_;
  DaySerial date_;
  std::int64_t schedules_;
};

// One day of the overview's month, with its chips below its number. The
// arrows move the focus to the neighbouring days.
class OverviewDayCell : public QWidget {
  Q_OBJECT
 public:
  explicit OverviewDayCell(QWidget* parent);
  void setDay(const OverviewDay& day, std::int64_t schedules);
  const OverviewDay& day() const { return day_; }
  const std::vector<OverviewChipButton*>& chips() const { return chips_; }

 signals:
  // Days to move by: -1, 1, -7 or 7.
  void moveRequested(int days);
  void chipChosen(int subject, DaySerial date);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void ChooseChip();

  OverviewDay day_;
  QVBoxLayout* chipsLayout_;
  std::vector<OverviewChipButton*> chips_;
};

// Áttekintés: every subject's offered days on one month calendar, beside
// the main window and never modal. It shows what it is given; the main
// window gives it the plan after every command.
class OverviewWindow : public QWidget {
  Q_OBJECT
 public:
  using Subjects = std::function<std::vector<OverviewSubject>()>;
  explicit OverviewWindow(Subjects subjects, QWidget* parent = nullptr);

  // Opens at the month of the plan's earliest date.
  void Open();
  // The plan again, in the month shown.
  void Refresh();
  void ShowMonth(int year, int month);
  void NextMonth();
  void PreviousMonth();
  // The last Generate's counts, or none.
  void setCounts(std::optional<ScheduleDateCounts> counts);
  // The results window's selected schedule, slot 1's date first; empty while
  // it is closed.
  void setOutlined(std::vector<DaySerial> dates);
  // What "today" is; the system's date unless a test sets it.
  void setToday(std::function<DaySerial()> today) { today_ = std::move(today); }
  const OverviewMonth& shown() const { return shown_; }

 signals:
  void chipChosen(int subject, DaySerial date);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void MoveFocus(OverviewDayCell* from, int days);
  void ShowLegend(const std::vector<OverviewSubject>& subjects);

  Subjects subjects_;
  std::function<DaySerial()> today_;
  std::optional<ScheduleDateCounts> counts_;
  std::vector<DaySerial> outlined_;
  OverviewMonth shown_;
  QPushButton* previousMonthButton_;
  QLabel* monthTitle_;
  QPushButton* nextMonthButton_;
  std::vector<QLabel*> weekdayLabels_;
  std::vector<OverviewDayCell*> dayCells_;
  QLabel* countNote_;
  QLabel* legend_;
};

// Today as a day serial, from the system's clock and time zone.
DaySerial SystemToday();

}  // namespace dorvena
