#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

namespace dorvena {

// A window's activation step runs when it becomes the application's active
// window and another registered window, or none, held that role before. Modal
// windows (dialogs, message boxes, file dialogs) never take the role, so the
// window that opened one gets the focus back without a new activation; nor
// does switching to another program and back change the holder.
class ActivationTracker : public QObject {
 public:
  explicit ActivationTracker(QObject* parent = nullptr);
  ~ActivationTracker() override;

  void registerWindow(QWidget* window, std::function<void()> step);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Entry {
    QPointer<QWidget> window;
    std::function<void()> step;
  };

  void Activated(QWidget* window);

  std::vector<Entry> entries_;
  QPointer<QWidget> last_;
};

}  // namespace dorvena
