#pragma once

#include <QWidget>

#include "timeline/timeline.h"

class QMenu;

namespace dorvena {

// The timeline under the results grid. A pinned row comes off by a click on
// its label, by its entry in the context menu (right-click, the Menu key or
// Shift+F10) or, the last pinned first, by Delete.
class TimelineWidget : public QWidget {
  Q_OBJECT
 public:
  explicit TimelineWidget(QWidget* parent = nullptr);
  void setTimeline(Timeline timeline);
  const Timeline& timeline() const { return timeline_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 signals:
  // Row `row` of the timeline (from 0), a pinned one, is to come off.
  void unpinRequested(int row);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void ShowUnpinMenu(const QPoint& globalPos);

  Timeline timeline_;
  QMenu* unpinMenu_;
};

}  // namespace dorvena
