#pragma once

#include <QWidget>

class QToolButton;

namespace dorvena {

enum class SpinDirection { None, Up, Down };

// The spin arrows with a position of their own, 0 ... 100, not tied to any box:
// a click reports "up" or "down" and moves the position, except that a click
// that would take the position out of its range reports no direction.
class SpinArrows : public QWidget {
  Q_OBJECT
 public:
  explicit SpinArrows(QWidget* parent = nullptr);

  int position() const { return position_; }
  static constexpr int kMinimum = 0;
  static constexpr int kMaximum = 100;

  // Up and Down in this box step as the arrows do.
  void takeArrowKeysFrom(QWidget* box);

  QToolButton* upButton() const { return up_; }
  QToolButton* downButton() const { return down_; }

 signals:
  void changingEx(dorvena::SpinDirection direction);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Step(int delta);

  QToolButton* up_;
  QToolButton* down_;
  int position_ = kMinimum;
};

}  // namespace dorvena
