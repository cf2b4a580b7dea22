#include "ui/timeline_widget.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "ui/subject_colours.h"

namespace dorvena {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

bool DarkPalette(const QPalette& palette) {
  return palette.color(QPalette::Base).lightness() < 128;
}

QColor ColourOf(int slot, const QPalette& palette) {
  const Rgb rgb = SubjectColour(slot - 1, DarkPalette(palette));
  return {rgb.red, rgb.green, rgb.blue};
}

QColor Mixed(const QColor& a, const QColor& b, double share) {
  const auto mix = [share](int x, int y) { return static_cast<int>(x + (y - x) * share); };
  return {mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue())};
}

}  // namespace

TimelinePicture::TimelinePicture(const Timeline& timeline, const QFont& font,
                                 const QPalette& palette)
    : timeline_(timeline), font_(font), palette_(palette) {
  const QFontMetricsF metrics(font_);
  dayWidth_ = std::max(metrics.horizontalAdvance("Sze"), metrics.horizontalAdvance("30")) + 6;
  lineHeight_ = metrics.height() + 2;
  labelWidth_ = 0;
  if (timeline_.rows.size() > 1) {
    for (const TimelineRow& row : timeline_.rows) {
      labelWidth_ = std::max(labelWidth_, metrics.horizontalAdvance(Text(row.label)) + 10);
    }
  }
  headerHeight_ = 3 * lineHeight_;
  rowHeight_ = 2 * lineHeight_ + 4;
}

QSizeF TimelinePicture::size() const {
  return {labelWidth_ + dayWidth_ * static_cast<double>(timeline_.days.size()) + 1,
          headerHeight_ + rowHeight_ * static_cast<double>(timeline_.rows.size()) + 1};
}

int TimelinePicture::DayAt(double x) const {
  const double day = (x - labelWidth_) / dayWidth_;
  if (day < 0 || day >= static_cast<double>(timeline_.days.size())) return -1;
  return static_cast<int>(day);
}

int TimelinePicture::LabelAt(QPointF point) const {
  if (point.x() >= labelWidth_ || point.y() < headerHeight_) return -1;
  const auto row = static_cast<std::size_t>((point.y() - headerHeight_) / rowHeight_);
  return row < timeline_.rows.size() ? static_cast<int>(row) : -1;
}

void TimelinePicture::Paint(QPainter& painter, QPointF topLeft) const {
  painter.save();
  painter.translate(topLeft);
  painter.setFont(font_);
  const QColor base = palette_.color(QPalette::Base);
  const QColor text = palette_.color(QPalette::Text);
  const QColor line = Mixed(base, text, 0.3);
  const double bottom = size().height() - 1;
  const double right = size().width() - 1;
  painter.fillRect(QRectF(0, 0, right, bottom), base);
  for (std::size_t i = 0; i < timeline_.days.size(); ++i) {
    const TimelineDay& day = timeline_.days[i];
    const double left = labelWidth_ + dayWidth_ * static_cast<double>(i);
    if (day.weekend) {
      painter.fillRect(QRectF(left, lineHeight_, dayWidth_, bottom - lineHeight_),
                       Mixed(base, text, 0.08));
    }
    painter.setPen(text);
    if (day.monthStart) {
      // A month's name keeps to its own days, so a strip that starts a day or
      // two before a month does not write two names over each other.
      std::size_t next = i + 1;
      while (next < timeline_.days.size() && !timeline_.days[next].monthStart) ++next;
      const double room = dayWidth_ * static_cast<double>(next - i) - 4;
      painter.drawText(QRectF(left + 2, 0, room, lineHeight_), Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetricsF(font_).elidedText(Text(day.monthName), Qt::ElideRight, room));
      painter.setPen(QPen(text, 1));
      painter.drawLine(QPointF(left, 0), QPointF(left, bottom));
    }
    painter.setPen(text);
    painter.drawText(QRectF(left, lineHeight_, dayWidth_, lineHeight_), Qt::AlignCenter,
                     Text(day.weekday));
    painter.drawText(QRectF(left, 2 * lineHeight_, dayWidth_, lineHeight_), Qt::AlignCenter,
                     QString::number(day.day));
    if (day.today) {
      painter.setPen(QPen(palette_.color(QPalette::Highlight), 2));
      painter.drawRect(QRectF(left + 1, lineHeight_ + 1, dayWidth_ - 2, bottom - lineHeight_ - 2));
    }
  }
  painter.setPen(line);
  painter.drawLine(QPointF(labelWidth_, headerHeight_), QPointF(right, headerHeight_));
  const QFontMetricsF metrics(font_);
  for (std::size_t r = 0; r < timeline_.rows.size(); ++r) {
    const TimelineRow& row = timeline_.rows[r];
    const double top = headerHeight_ + rowHeight_ * static_cast<double>(r);
    if (labelWidth_ > 0) {
      painter.setPen(text);
      QFont bold = font_;
      bold.setUnderline(true);
      painter.setFont(bold);
      painter.drawText(QRectF(2, top, labelWidth_ - 4, rowHeight_),
                       Qt::AlignLeft | Qt::AlignVCenter, Text(row.label));
      painter.setFont(font_);
    }
    const double markTop = top + lineHeight_ + 2;
    const double markHeight = lineHeight_ - 2;
    for (std::size_t i = 0; i < row.preparing.size(); ++i) {
      const double left = labelWidth_ + dayWidth_ * static_cast<double>(i);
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
    for (std::size_t i = 0; i < row.exams.size(); ++i) {
      const auto& exams = row.exams[i];
      if (exams.empty()) continue;
      const double left = labelWidth_ + dayWidth_ * static_cast<double>(i);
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
        differs = differs || std::find(row.differing.begin(), row.differing.end(), exams[e]) !=
                                 row.differing.end();
      }
      // The name above its mark, as far as the next exam of the strip.
      std::size_t next = i + 1;
      while (next < row.exams.size() && row.exams[next].empty()) ++next;
      const double room = dayWidth_ * static_cast<double>(next - i);
      QFont nameFont = font_;
      nameFont.setBold(differs);
      painter.setFont(nameFont);
      painter.setPen(text);
      painter.drawText(QRectF(left + 1, top + 1, room - 2, lineHeight_),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetricsF(nameFont).elidedText(Text(names), Qt::ElideRight, room - 2));
      painter.setFont(font_);
      if (differs) {
        painter.setPen(QPen(text, 2));
        painter.drawRect(QRectF(left + 1, markTop, dayWidth_ - 2, markHeight));
      }
    }
    painter.setPen(line);
    painter.drawLine(QPointF(0, top + rowHeight_), QPointF(right, top + rowHeight_));
  }
  painter.restore();
}

TimelineWidget::TimelineWidget(QWidget* parent) : QWidget(parent) {
  setObjectName("timeline");
  setAccessibleName(tr("Idővonal"));
  setFocusPolicy(Qt::TabFocus);
  setMouseTracking(false);
}

void TimelineWidget::setTimeline(Timeline timeline) {
  timeline_ = std::move(timeline);
  setAccessibleDescription(Text(timeline_.description));
  QAccessibleEvent event(this, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&event);
  updateGeometry();
  resize(sizeHint());
  update();
}

QSize TimelineWidget::sizeHint() const {
  return TimelinePicture(timeline_, font(), palette()).size().toSize() + QSize(1, 1);
}

void TimelineWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  if (timeline_.days.empty()) return;
  TimelinePicture(timeline_, font(), palette()).Paint(painter, {0, 0});
  if (hasFocus()) {
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

bool TimelineWidget::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int day = TimelinePicture(timeline_, font(), palette()).DayAt(help->pos().x());
    if (day >= 0 && static_cast<std::size_t>(day) < timeline_.toolTips.size()) {
      QToolTip::showText(help->globalPos(), Text(timeline_.toolTips[static_cast<std::size_t>(day)]),
                         this);
    } else {
      QToolTip::hideText();
      event->ignore();
    }
    return true;
  }
  if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
    updateGeometry();
    resize(sizeHint());
  }
  return QWidget::event(event);
}

void TimelineWidget::mousePressEvent(QMouseEvent* event) {
  const int row = TimelinePicture(timeline_, font(), palette()).LabelAt(event->position());
  if (row < 0) return QWidget::mousePressEvent(event);
  emit labelClicked(timeline_.rows[static_cast<std::size_t>(row)].number);
}

}  // namespace dorvena
