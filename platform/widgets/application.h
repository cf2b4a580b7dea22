#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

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

  // While a command's work runs beside the event loop, no other handler
  // starts: a screen reader's action or a posted event still arrives, and is
  // dropped, as a click on a window that takes no input would be.
  class Busy {
   public:
    Busy() { ++busyTurns_; }
    ~Busy() { --busyTurns_; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
  };
  static bool busy() { return busyTurns_ > 0; }

  // The last resort, for a failure in an event Qt delivers to our own code.
  bool notify(QObject* receiver, QEvent* event) override;

  // Tests record the boxes instead of showing them.
  void setErrorBox(ErrorBox box) { errorBox_ = std::move(box); }

 private:
  void showFailure(const std::exception& failure);

  ErrorBox errorBox_;
  // Handlers run on the event loop's thread only.
  static inline int busyTurns_ = 0;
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
