#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;

namespace dorvena {

// A long command's progress over the window that started it: two lines of
// text and one "Stop" button. Modal, so nothing else takes input while it
// shows, and never activated as a window of its own. Stop, Esc and the close
// box all ask for a stop; the window stays until its owner hides it.
class ProgressWindow : public QDialog {
  Q_OBJECT
 public:
  explicit ProgressWindow(const QString& caption, QWidget* parent = nullptr);

  void setLines(const QString& found, const QString& elapsed);

  // For the window tests.
  QPushButton* stopButton() const { return stopButton_; }
  QString foundText() const;

 signals:
  void stopRequested();

 public slots:
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QLabel* found_;
  QLabel* elapsed_;
  QPushButton* stopButton_;
};

// What a ProgressWindow shows: its two lines, given the seconds so far.
struct ProgressLines {
  QString found;
  QString elapsed;
};

// Runs work on a thread of its own and returns once it has ended, keeping
// the windows painted meanwhile. User input waits until the end, so that no
// handler runs in the middle of the work; when the work lasts longer than
// kProgressDelayMs, a ProgressWindow captioned `caption` over parent shows
// lines() a few times a second, and its stop request calls stop(). work must
// not throw.
void RunWithProgress(QWidget* parent, const QString& caption, const std::function<void()>& work,
                     const std::function<ProgressLines(double seconds)>& lines,
                     const std::function<void()>& stop);

inline constexpr int kProgressDelayMs = 500;
inline constexpr int kProgressRefreshMs = 200;

}  // namespace dorvena
