/*
 * Sets up the application object and controls when handlers run and where their failures go.
 * RunTurn counts running turns in busyTurns_; while it is above zero, RunHandler drops handlers
 * and RunWhenIdle queues them in waiting_. The end of the outermost turn empties that queue
 * through RunWaiting. Failures caught in RunHandler or notify end in ShowError.
 */
#include "platform/widgets/application.h"

#include <QFont>
#include <QFontDatabase>
#include <exception>

#include "platform/runtime/errors.h"
#include "platform/widgets/accessibility.h"
#include "platform/widgets/enter_presses_buttons.h"
#include "platform/widgets/message_box.h"

namespace dorvena {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv), errorBox_(ShowErrorBox) {
  // The name, not the display name: Qt would append a display name to every
  // window caption.
  setApplicationName(QString::fromUtf8(kApplicationTitle));
  // Closing the last window leaves the event loop running; ending it takes an explicit quit or
  // exit.
  setQuitOnLastWindowClosed(false);
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  setFont(font);
  installEventFilter(new EnterPressesButtons(this));
  // Qt asks the factory installed last first, so this comes after QApplication's constructor has
  // added Qt's own.
  InstallAccessibility();
}

void Application::RunHandler(const std::function<void()>& handler) {
  if (busy()) return;
  try {
    handler();
  } catch (const std::exception& failure) {
    auto* app = dynamic_cast<Application*>(QCoreApplication::instance());
    if (!app) throw;
    app->showFailure(failure);
  }
}

// Turns may nest: the count goes 1, 2, 1, 0, and waiting handlers run only at 0, whether the turn
// returns or throws.
void Application::RunTurn(const std::function<void()>& turn) {
  ++busyTurns_;
  try {
    turn();
  } catch (...) {
    if (--busyTurns_ == 0) RunWaiting();
    throw;
  }
  if (--busyTurns_ == 0) RunWaiting();
}

void Application::RunWhenIdle(QObject* context, std::function<void()> handler) {
  if (!busy()) {
    RunHandler(handler);
    return;
  }
  waiting_.emplace_back(context, std::move(handler));
}

void Application::RunWaiting() {
  // A handler run here may start a turn, and others may wait for that.
  while (!busy() && !waiting_.empty()) {
    // Taken out of the queue before it runs, since the handler may queue others or start a turn
    // whose end calls RunWaiting again.
    auto [context, handler] = std::move(waiting_.front());
    waiting_.erase(waiting_.begin());
    if (context) RunHandler(handler);
  }
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& failure) {
    showFailure(failure);
    return true;
  }
}

void Application::showFailure(const std::exception& failure) { ShowError(MessageOf(failure)); }

void Application::ShowError(std::string_view message) {
  const QString text = QString::fromStdString(ErrorBoxText(message));
  auto* app = dynamic_cast<Application*>(QCoreApplication::instance());
  if (app) {
    app->errorBox_(text);
  } else {
    ShowErrorBox(text);
  }
}

}  // namespace dorvena
