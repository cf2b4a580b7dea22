#pragma once

#include <QObject>

namespace dorvena {

// Enter and Return press the focused push button, as Space does. Qt lets
// Enter press only a dialog's default button, and none at all outside
// dialogs; the platform's buttons take Enter wherever they are.
class EnterPressesButtons : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace dorvena
