/*
 * Stacks two auto-repeating buttons and turns their clicks, and plain Up and Down keys pressed in
 * a watched box, into steps of one. Clicks and keys meet in Step, which alone changes the position
 * and emits changingEx.
 */
#include "platform/widgets/spin_arrows.h"

#include <QKeyEvent>
#include <QToolButton>

namespace dorvena {

SpinArrows::SpinArrows(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  for (QToolButton* button : {up_, down_}) {
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
  }
  up_->setAccessibleName(tr("Fel"));
  down_->setAccessibleName(tr("Le"));
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  connect(up_, &QToolButton::clicked, this, [this] { Step(+1); });
  connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
}

void SpinArrows::resizeEvent(QResizeEvent*) {
  const int upHeight = height() / 2;
  up_->setGeometry(0, 0, width(), upHeight);
  down_->setGeometry(0, upHeight, width(), height() - upHeight);
}

void SpinArrows::takeArrowKeysFrom(QWidget* box) { box->installEventFilter(this); }

bool SpinArrows::eventFilter(QObject*, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // Arrow keys on the keypad carry KeypadModifier, so it is masked out; with Shift or Ctrl held
  // the key goes on to the box.
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  if (key->key() == Qt::Key_Up) {
    Step(+1);
  } else if (key->key() == Qt::Key_Down) {
    Step(-1);
  } else {
    return false;
  }
  return true;
}

void SpinArrows::Step(int delta) {
  const int next = position_ + delta;
  // At position 100 a step of +1 gives 101, so None is emitted and the position stays 100.
  if (next < kMinimum || next > kMaximum) {
    emit changingEx(SpinDirection::None);
    return;
  }
  position_ = next;
  emit changingEx(delta > 0 ? SpinDirection::Up : SpinDirection::Down);
}

}  // namespace dorvena
