/*
 * Shows a laid-out timeline and turns clicks, keys and menu choices into requests to take a pinned
 * row off. The widget only emits unpinRequested; the row stays on show until setTimeline brings
 * another timeline. Painting, sizing and hit tests each build a TimelinePicture from the same
 * timeline, font and palette, so a position under the mouse is matched against the layout that was
 * drawn.
 */
#include "ui/timeline_widget.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "timeline/timeline_picture.h"

namespace dorvena {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TimelineWidget::TimelineWidget(QWidget* parent) : QWidget(parent), unpinMenu_(new QMenu(this)) {
  setObjectName("timeline");
  setAccessibleName(tr("Idővonal"));
  // What a screen reader offers as the control's help.
  setWhatsThis(
      tr("Egy rögzített megoldást a címkéjére kattintva vagy a helyi menüből lehet levenni, "
         "a legutóbbit pedig a Delete billentyű."));
  setFocusPolicy(Qt::TabFocus);
  setMouseTracking(false);
  unpinMenu_->setObjectName("unpinMenu");
}

void TimelineWidget::setTimeline(Timeline timeline) {
  // Stored first, because the description and sizeHint() below are read from it.
  timeline_ = std::move(timeline);
  setAccessibleDescription(Text(timeline_.description));
  QAccessibleEvent event(this, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&event);
  updateGeometry();
  resize(sizeHint());
  update();
}

QSize TimelineWidget::sizeHint() const {
  // toSize() rounds to the nearest pixel, so a width of 120.4 becomes 120; the extra pixel makes
  // room for the part lost.
  return TimelinePicture(timeline_, font(), palette()).size().toSize() + QSize(1, 1);
}

void TimelineWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  if (timeline_.days.empty()) return;
  TimelinePicture(timeline_, font(), palette()).Paint(painter, {0, 0});
  if (hasFocus()) {
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so it is
    // shrunk to stay inside the widget.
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
      // An ignored help event can go on to the parent widget, which may have a tip of its own.
      event->ignore();
    }
    return true;
  }
  // The size is worked out with the font, so it is renewed here; the event then still goes on to
  // QWidget.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
    updateGeometry();
    resize(sizeHint());
  }
  return QWidget::event(event);
}

void TimelineWidget::mousePressEvent(QMouseEvent* event) {
  const int row = TimelinePicture(timeline_, font(), palette()).LabelAt(event->position());
  // The row must be tested for being negative before it serves as an index in the last condition.
  if (row < 0 || event->button() != Qt::LeftButton ||
      !timeline_.rows[static_cast<std::size_t>(row)].pinned) {
    return QWidget::mousePressEvent(event);
  }
  emit unpinRequested(row);
}

void TimelineWidget::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
    ShowUnpinMenu(mapToGlobal(rect().center()));
    return;
  }
  if (event->key() != Qt::Key_Delete && event->key() != Qt::Key_Backspace) {
    return QWidget::keyPressEvent(event);
  }
  // Runs from the last row up and stops at the first pinned one: with rows 1 and 3 pinned, one key
  // press asks for row 3 only.
  for (int row = static_cast<int>(timeline_.rows.size()) - 1; row >= 0; --row) {
    if (!timeline_.rows[static_cast<std::size_t>(row)].pinned) continue;
    emit unpinRequested(row);
    return;
  }
}

void TimelineWidget::contextMenuEvent(QContextMenuEvent* event) {
  ShowUnpinMenu(event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                            : mapToGlobal(rect().center()));
}

// One entry a pinned row, in the timeline's order.
void TimelineWidget::ShowUnpinMenu(const QPoint& globalPos) {
  // Refilled at each opening, so the entries match the rows pinned at that moment.
  unpinMenu_->clear();
  for (std::size_t row = 0; row < timeline_.rows.size(); ++row) {
    if (!timeline_.rows[row].pinned) continue;
    const TimelineRow& pinned = timeline_.rows[row];
    QAction* action =
        unpinMenu_->addAction(pinned.number > 0 ? tr("Levétel: %1 megoldás").arg(Text(pinned.label))
                                                : tr("Levétel: a táblázatból kiszűrt megoldás"));
    action->setObjectName("unpinAction");
    // The row index is captured by value, since the loop is long over when an entry is chosen.
    connect(action, &QAction::triggered, this,
            [this, row] { emit unpinRequested(static_cast<int>(row)); });
  }
  if (unpinMenu_->isEmpty()) return;
  // popup() returns at once, so the menu has to outlive this call, as a member does.
  unpinMenu_->popup(globalPos);
}

}  // namespace dorvena
