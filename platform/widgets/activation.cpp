/*
 * Watches the whole application for window activations and runs a registered window's step when
 * the role of active window passes to it. eventFilter picks out top-level windows and Activated
 * compares them with last_, the current holder.
 */
#include "platform/widgets/activation.h"

#include <QCoreApplication>
#include <QEvent>

#include "platform/widgets/application.h"

namespace dorvena {

ActivationTracker::ActivationTracker(QObject* parent) : QObject(parent) {
  QCoreApplication::instance()->installEventFilter(this);
}

ActivationTracker::~ActivationTracker() {
  if (auto* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

void ActivationTracker::registerWindow(QWidget* window, std::function<void()> step) {
  entries_.push_back({window, std::move(step)});
}

bool ActivationTracker::eventFilter(QObject* watched, QEvent* event) {
  // Qt forwards the event to every child as well; only top-level windows count.
  if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->isWindow()) Activated(widget);
  }
  return false;
}

// Going from A to a modal box and back runs nothing; going from A to B and back runs A's step
// again. Unregistered windows match no entry and leave last_ alone.
void ActivationTracker::Activated(QWidget* window) {
  if (window->isModal()) return;
  for (const Entry& entry : entries_) {
    if (entry.window != window) continue;
    if (last_ == window) return;
    // Set before the step runs, so that a repeated activation during the step does not start it
    // again.
    last_ = window;
    if (entry.step) Application::RunHandler(entry.step);
    return;
  }
}

}  // namespace dorvena
