#include "app/program.h"

#include <QCoreApplication>
#include <QEvent>

namespace dorvena {

Program::Program(FormatSettings formatSettings, MessageSink& messages,
                 std::function<FormatSettings()> regionalSettings)
    : settings(std::move(formatSettings)),
      alap(plan, settings, messages),
      Form2(&alap, messages),
      Form3(&alap),
      Form4(&alap),
      regionalSettings_(std::move(regionalSettings)) {
  alap.SetWindows(&Form2, &Form3, &Form4);
  activation_.Register(&alap, [this] { alap.FormActivate(); });
  activation_.Register(&Form2, [this] { Form2.FormActivate(); });
  QObject::connect(&alap, &Talap::closed, QCoreApplication::instance(), &QCoreApplication::quit,
                   Qt::QueuedConnection);
  if (regionalSettings_) QCoreApplication::instance()->installEventFilter(this);
}

bool Program::eventFilter(QObject* watched, QEvent* event) {
  // Qt hands the change to the application and to every widget; read once.
  if (event->type() == QEvent::LocaleChange && watched == QCoreApplication::instance()) {
    settings = regionalSettings_();
    // The day buttons' captions must be in the new format, or a click on an
    // unmarked day would read as an unmark.
    if (alap.isVisible()) alap.valtoz();
  }
  return false;
}

void Program::Start() {
  alap.show();
  alap.activateWindow();
}

}  // namespace dorvena
