#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

#include "platform/widgets/day_button.h"

namespace dorvena::testing {

// A window's control by the object name the window gives it. A name that is
// not there stops the test run at once, naming it.
template <typename Widget>
Widget* Control(const QObject& window, const char* name) {
  auto* control = window.findChild<Widget*>(QString::fromLatin1(name));
  if (!control) qFatal("%s has no control named %s", window.metaObject()->className(), name);
  return control;
}

// The day button that shows this day of the month, 1 to 31.
inline DayButton* DayButtonOf(const QObject& window, int day) {
  for (DayButton* button : window.findChildren<DayButton*>()) {
    if (button->day() == day) return button;
  }
  qFatal("%s has no button for day %d", window.metaObject()->className(), day);
}

}  // namespace dorvena::testing
