#pragma once

#include <QFont>
#include <QPalette>
#include <QPointF>
#include <QSizeF>
#include <cstddef>

#include "timeline/timeline.h"

class QPainter;
class QPaintDevice;

namespace dorvena {

// The timeline's picture, in the palette's colours and the font's size: a
// strip of days with their weekday letters, weekends tinted, month starts
// and today marked, then one strip per schedule with its exams in their
// subjects' colours and the preparation days before them shaded; labelled,
// each strip starts with its row's label, a pinned one's underlined. The
// same picture goes into the results window and onto paper: sizes are the
// device's pixels, whose metrics come from device (the screen's when none).
class TimelinePicture {
 public:
  TimelinePicture(const Timeline& timeline, const QFont& font, const QPalette& palette,
                  const QPaintDevice* device = nullptr);
  QSizeF size() const { return size(timeline_.days.size()); }
  void Paint(QPainter& painter, QPointF topLeft) const {
    Paint(painter, topLeft, 0, timeline_.days.size());
  }
  // A band of `count` days from day `first`, the labels at its left and its
  // month's name at its start: a long period on paper, cut into bands.
  QSizeF size(std::size_t count) const;
  void Paint(QPainter& painter, QPointF topLeft, std::size_t first, std::size_t count) const;
  // The most days a band this wide holds, at least one.
  std::size_t DaysIn(double width) const;
  // The day at x, counted from the picture's left; -1 off the days.
  int DayAt(double x) const;
  // The row whose label is at this point, -1 elsewhere.
  int LabelAt(QPointF point) const;

 private:
  const Timeline& timeline_;
  QFont font_;
  QPalette palette_;
  const QPaintDevice* device_;
  // A screen pixel in the device's: the paddings and lines keep their
  // proportion to the text on paper.
  double pixel_;
  double dayWidth_, lineHeight_, labelWidth_, headerHeight_, rowHeight_;
};

// The colours the picture has on paper: black on white, whatever the
// screen's palette.
QPalette PaperPalette();

}  // namespace dorvena
