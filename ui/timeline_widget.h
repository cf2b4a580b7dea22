#pragma once

#include <QWidget>
#include <cstdint>

#include "ui/timeline.h"

class QPainter;

namespace dorvena {

// The timeline's picture, in the palette's colours and the font's size: a
// strip of days with their weekday letters, weekends tinted, month starts
// and today marked, then one strip per schedule with its exams in their
// subjects' colours and the preparation days before them shaded.
class TimelinePicture {
 public:
  TimelinePicture(const Timeline& timeline, const QFont& font, const QPalette& palette);
  QSizeF size() const;
  void Paint(QPainter& painter, QPointF topLeft) const;
  // The day at x, counted from the picture's left; -1 off the days.
  int DayAt(double x) const;
  // The row whose label is at this point, -1 elsewhere.
  int LabelAt(QPointF point) const;

 private:
  const Timeline& timeline_;
  QFont font_;
  QPalette palette_;
  double dayWidth_, lineHeight_, labelWidth_, headerHeight_, rowHeight_;
};

// The timeline under the results grid.
class TimelineWidget : public QWidget {
  Q_OBJECT
 public:
  explicit TimelineWidget(QWidget* parent = nullptr);
  void setTimeline(Timeline timeline);
  const Timeline& timeline() const { return timeline_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 signals:
  // A click on a row's label.
  void labelClicked(std::int64_t number);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  Timeline timeline_;
};

}  // namespace dorvena
