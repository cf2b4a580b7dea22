/*
 * Runs a piece of work on a second thread while the calling thread turns an event loop, so that
 * windows keep painting and the call still returns only when the work has ended. RunWithProgress
 * hands the run to Application::RunTurn; RunBeside first waits without a window and shows a
 * ProgressWindow only if the work outlasts that delay. The dialog does not close itself: it emits
 * stopRequested, which RunBeside passes on to stop.
 */
#include "platform/widgets/progress_window.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <thread>

#include "platform/widgets/application.h"

namespace dorvena {

ProgressWindow::ProgressWindow(const QString& caption, QWidget* parent)
    : QDialog(parent),
      found_(new QLabel(this)),
      elapsed_(new QLabel(this)),
      stopButton_(new QPushButton(tr("Leállítás"), this)) {
  setWindowTitle(caption);
  setWindowModality(Qt::ApplicationModal);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(found_);
  layout->addWidget(elapsed_);
  layout->addWidget(stopButton_, 0, Qt::AlignHCenter);
  setMinimumWidth(260);
  connect(stopButton_, &QPushButton::clicked, this, &ProgressWindow::stopRequested);
}

void ProgressWindow::setLines(const QString& found, const QString& elapsed) {
  found_->setText(found);
  elapsed_->setText(elapsed);
}

QString ProgressWindow::foundText() const { return found_->text(); }

void ProgressWindow::reject() { emit stopRequested(); }

// Ignoring the event keeps the window open, since the work may run on for a while after a stop
// request; RunBeside hides it at the end.
void ProgressWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  emit stopRequested();
}

namespace {
void RunBeside(QWidget* parent, const QString& caption, const std::function<void()>& work,
               const std::function<ProgressLines(double seconds)>& lines,
               const std::function<void()>& stop) {
  QElapsedTimer clock;
  clock.start();
  QEventLoop loop;
  QObject context;  // the worker's wake-up is delivered here, on this thread
  std::atomic<bool> finished{false};
  std::thread worker([&] {
    work();
    // The flag is set before the wake-up is posted, so the loop that quits finds it true and does
    // not go back to waiting.
    finished.store(true);
    QMetaObject::invokeMethod(
        &context, [&loop] { loop.quit(); }, Qt::QueuedConnection);
  });

  // Every exec below returns on the worker's wake-up or on a timer; a quit
  // that comes early merely goes round once more.
  bool delayOver = false;
  QTimer::singleShot(kProgressDelayMs, &context, [&] {
    delayOver = true;
    loop.quit();
  });
  while (!finished.load() && !delayOver) {
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  if (!finished.load()) {
    ProgressWindow window(caption, parent);
    auto show = [&] {
      const ProgressLines text = lines(clock.elapsed() / 1000.0);
      window.setLines(text.found, text.elapsed);
    };
    show();
    QTimer refresh;
    QObject::connect(&refresh, &QTimer::timeout, &window, show);
    refresh.start(kProgressRefreshMs);
    QObject::connect(&window, &ProgressWindow::stopRequested, &window, [&] {
      // Only the button is disabled; Esc and the close box still emit, so stop may be called more
      // than once.
      window.stopButton()->setEnabled(false);
      stop();
    });
    window.show();
    while (!finished.load()) loop.exec();
    refresh.stop();
    window.hide();
  }
  // The worker holds these locals by reference and posts to context, so it must end before they go
  // out of scope.
  worker.join();
}

}  // namespace

void RunWithProgress(QWidget* parent, const QString& caption, const std::function<void()>& work,
                     const std::function<ProgressLines(double seconds)>& lines,
                     const std::function<void()>& stop) {
  Application::RunTurn([&] { RunBeside(parent, caption, work, lines, stop); });
}

}  // namespace dorvena
