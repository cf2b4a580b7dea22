#pragma once

#include <QApplication>
#include <QString>
#include <functional>

namespace dorvena {

// The application object. A failure a handler lets escape ends that handler
// and reaches the error box here, in one place, and the event loop goes on.
class Application : public QApplication {
 public:
  using ErrorBox = std::function<void(const QString& text)>;

  Application(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // Tests record the boxes instead of showing them.
  void SetErrorBox(ErrorBox box) { errorBox_ = std::move(box); }

 private:
  ErrorBox errorBox_;
};

}  // namespace dorvena
