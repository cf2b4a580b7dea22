#pragma once

#include <QPushButton>

namespace dorvena {

// A day push button of the calendar. It knows its day number, so one click
// handler serves every day; its caption is the calendar's only record of
// whether the day is marked. A marked day is drawn in the highlight colour,
// and a caption too wide for the button (long regional date formats) is
// drawn on as many lines as it needs at the window's font; its text stays
// one line for the calendar and for screen readers.
class DayButton : public QPushButton {
  Q_OBJECT
 public:
  DayButton(int day, QWidget* parent) : QPushButton(parent), day_(day) {}
  int day() const { return day_; }

  void setCaption(const QString& caption, bool marked = false);
  bool isMarked() const { return marked_; }

  // The caption as drawn: broken at its spaces or after its separators into
  // lines that fit the button.
  QString shownCaption() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int day_;
  bool marked_ = false;
};

}  // namespace dorvena
