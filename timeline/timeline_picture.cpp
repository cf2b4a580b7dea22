/*
 * Measures and paints the laid-out strip of days, on screen or on paper. The constructor derives
 * the sizes from the font and the device's resolution; size, hit testing and painting all use
 * them, so a change to the geometry has to be made for all of them together. Painting can take a
 * band of days, for a strip cut into several pieces. It works from back to front: background, day
 * columns with the header, then for each row the preparations, the exam marks and their names.
 */
#include "timeline/timeline_picture.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

#include "timeline/subject_colours.h"

namespace dorvena {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The base colour's lightness runs from 0 to 255, so this splits at the middle. It decides which
// set of subject shades is used.
bool DarkPalette(const QPalette& palette) {
  return palette.color(QPalette::Base).lightness() < 128;
}

QColor ColourOf(int slot, const QPalette& palette) {
  // Slots count from 1, colour indices from 0.
  const Rgb rgb = SubjectColour(slot - 1, DarkPalette(palette));
  return {rgb.red, rgb.green, rgb.blue};
}

// A share of 0 gives `a` and 1 gives `b`, with fractions cut off: 255 mixed with 34 at 0.4 gives
// 166.
QColor Mixed(const QColor& a, const QColor& b, double share) {
  const auto mix = [share](int x, int y) { return static_cast<int>(x + (y - x) * share); };
  return {mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue())};
}

// The screen's pixels the picture was drawn in before it went onto paper.
constexpr double kScreenDpi = 96;

}  // namespace

// Sets the three roles the painting reads. The white base also makes the subject colours come out
// in their shades for a light background.
QPalette PaperPalette() {
  QPalette palette;
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, Qt::black);
  palette.setColor(QPalette::Highlight, QColor(0, 90, 200));
  return palette;
}

TimelinePicture::TimelinePicture(const Timeline& timeline, const QFont& font,
                                 const QPalette& palette, const QPaintDevice* device)
    : timeline_(timeline),
      font_(font),
      palette_(palette),
      device_(device),
      pixel_(device ? std::max(1.0, device->logicalDpiX() / kScreenDpi) : 1.0) {
  const QFontMetricsF metrics(font_, device_);
  dayWidth_ =
      std::max(metrics.horizontalAdvance("Sze"), metrics.horizontalAdvance("30")) + 6 * pixel_;
  lineHeight_ = metrics.height() + 2 * pixel_;
  // Stays 0 without labels, which Paint takes as the sign to draw none and which leaves no column
  // for LabelAt to hit.
  labelWidth_ = 0;
  if (timeline_.labelled) {
    QFont bold = font_;
    // Measured in bold because a selected row's label is drawn so; the column then keeps its width
    // when the selection moves.
    bold.setBold(true);
    const QFontMetricsF boldMetrics(bold, device_);
    for (const TimelineRow& row : timeline_.rows) {
      labelWidth_ =
          std::max(labelWidth_, boldMetrics.horizontalAdvance(Text(row.label)) + 10 * pixel_);
    }
  }
  // Three header lines hold the month, the weekday and the day number. A row has one line for
  // names and one for marks, plus gaps.
  headerHeight_ = 3 * lineHeight_;
  rowHeight_ = 2 * lineHeight_ + 4 * pixel_;
}

// The extra pixel leaves room for the lines along the right and bottom edges; Paint takes it off
// again to find where those edges are.
QSizeF TimelinePicture::size(std::size_t count) const {
  return {labelWidth_ + dayWidth_ * static_cast<double>(count) + pixel_,
          headerHeight_ + rowHeight_ * static_cast<double>(timeline_.rows.size()) + pixel_};
}

// With a width of 500, labels of 60, a pixel of 1 and days of 30, 439 / 30 gives 14 whole days. At
// least 1 is returned even when none fits, so cutting into bands can still advance.
std::size_t TimelinePicture::DaysIn(double width) const {
  const double days = (width - labelWidth_ - pixel_) / dayWidth_;
  return days < 1 ? 1 : static_cast<std::size_t>(days);
}

int TimelinePicture::DayAt(double x) const {
  const double day = (x - labelWidth_) / dayWidth_;
  // The negative case is checked before the cast, which would turn -0.5 into day 0. The result
  // counts from the strip's first day, so it fits a picture painted from there.
  if (day < 0 || day >= static_cast<double>(timeline_.days.size())) return -1;
  return static_cast<int>(day);
}

int TimelinePicture::LabelAt(QPointF point) const {
  if (point.x() >= labelWidth_ || point.y() < headerHeight_) return -1;
  const auto row = static_cast<std::size_t>((point.y() - headerHeight_) / rowHeight_);
  return row < timeline_.rows.size() ? static_cast<int>(row) : -1;
}

void TimelinePicture::Paint(QPainter& painter, QPointF topLeft, std::size_t first,
                            std::size_t count) const {
  // The band is cut to the days there are, and a start past the end becomes an empty band. `first`
  // must be clamped before leftOf uses it, since i - first is unsigned.
  const std::size_t end = std::min(first + count, timeline_.days.size());
  first = std::min(first, end);
  painter.save();
  painter.translate(topLeft);
  painter.setFont(font_);
  const QColor base = palette_.color(QPalette::Base);
  const QColor text = palette_.color(QPalette::Text);
  const QColor line = Mixed(base, text, 0.3);
  const QFontMetricsF metrics(font_, device_);
  const double bottom = size(end - first).height() - pixel_;
  const double right = size(end - first).width() - pixel_;
  painter.fillRect(QRectF(0, 0, right, bottom), base);
  // Day i's left edge in the band.
  const auto leftOf = [&](std::size_t i) {
    return labelWidth_ + dayWidth_ * static_cast<double>(i - first);
  };
  for (std::size_t i = first; i < end; ++i) {
    const TimelineDay& day = timeline_.days[i];
    const double left = leftOf(i);
    if (day.weekend) {
      // The shade starts below the month line, because a month's name runs on over later days and
      // their shading would cover it.
      painter.fillRect(QRectF(left, lineHeight_, dayWidth_, bottom - lineHeight_),
                       Mixed(base, text, 0.08));
    }
    painter.setPen(text);
    if (day.monthStart || i == first) {
      // A month's name keeps to its own days, so a strip that starts a day or
      // two before a month does not write two names over each other.
      std::size_t next = i + 1;
      while (next < end && !timeline_.days[next].monthStart) ++next;
      const double room = dayWidth_ * static_cast<double>(next - i) - 4 * pixel_;
      painter.drawText(QRectF(left + 2 * pixel_, 0, room, lineHeight_),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       metrics.elidedText(Text(day.monthName), Qt::ElideRight, room));
      painter.setPen(QPen(text, pixel_));
      painter.drawLine(QPointF(left, 0), QPointF(left, bottom));
    }
    painter.setPen(text);
    painter.drawText(QRectF(left, lineHeight_, dayWidth_, lineHeight_), Qt::AlignCenter,
                     Text(day.weekday));
    painter.drawText(QRectF(left, 2 * lineHeight_, dayWidth_, lineHeight_), Qt::AlignCenter,
                     QString::number(day.day));
    if (day.today) {
      painter.setPen(QPen(palette_.color(QPalette::Highlight), 2 * pixel_));
      // Inset by half the pen's width, so the frame stays within its own column and the next day's
      // weekend shade doesn't paint over it.
      painter.drawRect(QRectF(left + pixel_, lineHeight_ + pixel_, dayWidth_ - 2 * pixel_,
                              bottom - lineHeight_ - 2 * pixel_));
    }
  }
  painter.setPen(QPen(line, pixel_));
  painter.drawLine(QPointF(labelWidth_, headerHeight_), QPointF(right, headerHeight_));
  for (std::size_t r = 0; r < timeline_.rows.size(); ++r) {
    const TimelineRow& row = timeline_.rows[r];
    const double top = headerHeight_ + rowHeight_ * static_cast<double>(r);
    if (labelWidth_ > 0) {
      // The selected schedule's label in bold; a pinned one's underlined, as
      // a click on it unpins it.
      QFont labelFont = font_;
      labelFont.setBold(row.selected);
      labelFont.setUnderline(row.pinned);
      painter.setFont(labelFont);
      painter.setPen(text);
      painter.drawText(QRectF(2 * pixel_, top, labelWidth_ - 4 * pixel_, rowHeight_),
                       Qt::AlignLeft | Qt::AlignVCenter, Text(row.label));
      painter.setFont(font_);
    }
    const double markTop = top + lineHeight_ + 2 * pixel_;
    const double markHeight = lineHeight_ - 2 * pixel_;
    // Preparations come in a pass of their own before the exams, whose marks fill the full height.
    // On a day with both, the exam is what shows.
    for (std::size_t i = first; i < end; ++i) {
      const double left = leftOf(i);
      const auto& preparing = row.preparing[i];
      for (std::size_t p = 0; p < preparing.size(); ++p) {
        // Overlapping preparations share the day's height.
        const double share = markHeight / static_cast<double>(preparing.size());
        QColor shade = ColourOf(preparing[p], palette_);
        shade = Mixed(base, shade, 0.4);
        painter.fillRect(QRectF(left, markTop + share * static_cast<double>(p), dayWidth_, share),
                         shade);
      }
    }
    for (std::size_t i = first; i < end; ++i) {
      const auto& exams = row.exams[i];
      if (exams.empty()) continue;
      const double left = leftOf(i);
      const double share = markHeight / static_cast<double>(exams.size());
      std::string names;
      bool differs = false;
      for (std::size_t e = 0; e < exams.size(); ++e) {
        painter.fillRect(QRectF(left, markTop + share * static_cast<double>(e), dayWidth_, share),
                         ColourOf(exams[e], palette_));
        for (const TimelineExam& exam : row.byDate) {
          if (exam.subject != exams[e]) continue;
          if (!names.empty()) names += ", ";
          names += exam.name;
        }
        // One differing exam is enough to make the whole day's names bold and frame its mark.
        differs = differs || std::find(row.differing.begin(), row.differing.end(), exams[e]) !=
                                 row.differing.end();
      }
      // The name above its mark, as far as the next exam of the strip.
      std::size_t next = i + 1;
      while (next < end && row.exams[next].empty()) ++next;
      // The last exam's name may run to the end of the band. A name that doesn't fit is elided
      // with the metrics of the font it is drawn in, as bold is wider.
      const double room = dayWidth_ * static_cast<double>(next - i) - 2 * pixel_;
      QFont nameFont = font_;
      nameFont.setBold(differs);
      painter.setFont(nameFont);
      painter.setPen(text);
      painter.drawText(
          QRectF(left + pixel_, top + pixel_, room, lineHeight_), Qt::AlignLeft | Qt::AlignVCenter,
          QFontMetricsF(nameFont, device_).elidedText(Text(names), Qt::ElideRight, room));
      painter.setFont(font_);
      if (differs) {
        painter.setPen(QPen(text, 2 * pixel_));
        painter.drawRect(QRectF(left + pixel_, markTop, dayWidth_ - 2 * pixel_, markHeight));
      }
    }
    painter.setPen(QPen(line, pixel_));
    painter.drawLine(QPointF(0, top + rowHeight_), QPointF(right, top + rowHeight_));
  }
  painter.restore();
}

}  // namespace dorvena
