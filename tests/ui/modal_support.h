#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace dorvena::testing {

// Waits for the next modal window to become the active window, as a user
// would see it, then hands it to handle, which closes it. A modal that never
// becomes active is handed over anyway after a few seconds, and one that
// handle leaves open is closed, so a test fails instead of hanging.
inline void WhenModalActive(std::function<void(QWidget*)> handle) {
  auto* timer = new QTimer;
  const QDeadlineTimer deadline(3000);
  QObject::connect(timer, &QTimer::timeout, [timer, deadline, handle = std::move(handle)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || (QApplication::activeWindow() != modal && !deadline.hasExpired())) return;
    timer->stop();
    timer->deleteLater();
    QPointer<QWidget> guard(modal);
    handle(modal);
    if (guard && guard->isVisible()) guard->close();
  });
  timer->start(10);
}

}  // namespace dorvena::testing
