#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace dorvena {

// The application object. A failure a handler lets escape ends that handler
// and reaches the error box here, in one place, and the event loop goes on.
class Application : public QApplication {
 public:
  using ErrorBox = std::function<void(const QString& text)>;

  Application(int& argc, char** argv);

  // Every handler runs through here. Qt's widget code is built without
  // exceptions, so a failure must not unwind through it: it is caught as it
  // leaves the handler. Without an Application the failure goes on up.
  static void RunHandler(const std::function<void()>& handler);

  // One command at a time. While a turn runs (a command, its work beside the
  // event loop, the message boxes it shows) no other handler starts: a
  // screen reader's action, a posted event or a timer that arrives is
  // dropped, as a click on a window that takes no input would be, unless it
  // asked to wait. turn's failure goes on up.
  static void RunTurn(const std::function<void()>& turn);
  static bool busy() { return busyTurns_ > 0; }
  // Runs handler as RunHandler does, now or, while a turn runs, once it has
  // ended; not at all once context is gone.
  static void RunWhenIdle(QObject* context, std::function<void()> handler);

  // The error box for message, as a failure would show it, for a window that
  // reports a trouble and goes on.
  static void ShowError(std::string_view message);

  // The last resort, for a failure in an event Qt delivers to our own code.
  bool notify(QObject* receiver, QEvent* event) override;

  // Tests record the boxes instead of showing them.
  void setErrorBox(ErrorBox box) { errorBox_ = std::move(box); }

 private:
  void showFailure(const std::exception& failure);

  ErrorBox errorBox_;
  static void RunWaiting();

  // Handlers run on the event loop's thread only.
  static inline int busyTurns_ = 0;
  static inline std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waiting_;
};

// A handler to connect to a signal: handler(args...) run through
// Application::RunHandler.
template <class... Args, class F>
auto Handler(F handler) {
  return [handler = std::move(handler)](Args... args) {
    Application::RunHandler([&] { handler(args...); });
  };
}

// The wait cursor while a long command runs on the event loop's thread, taken
// down however the command ends.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace dorvena
