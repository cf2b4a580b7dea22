/*
 * An event filter that turns a plain Enter or Return on a focused, enabled push button into a
 * click and lets other events pass.
 */
#include "platform/widgets/enter_presses_buttons.h"

#include <QKeyEvent>
#include <QPushButton>

namespace dorvena {

bool EnterPressesButtons::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  // The keypad's Enter carries KeypadModifier, so that one is allowed; Ctrl, Shift or Alt are not.
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  auto* button = qobject_cast<QPushButton*>(watched);
  if (!button || !button->hasFocus() || !button->isEnabled()) return false;
  // A held key clicks once; its repeats are swallowed.
  if (!key->isAutoRepeat()) button->click();
  return true;
}

}  // namespace dorvena
