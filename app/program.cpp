#include "app/program.h"

#include <QCoreApplication>

namespace dorvena {

Program::Program(FormatSettings formatSettings, MessageSink& messages)
    : settings(std::move(formatSettings)),
      alap(plan, settings, messages),
      Form2(&alap, messages),
      Form3(&alap),
      Form4(&alap) {
  alap.SetWindows(&Form2, &Form3, &Form4);
  activation_.Register(&alap, [this] { alap.FormActivate(); });
  activation_.Register(&Form2, [this] { Form2.FormActivate(); });
  QObject::connect(&alap, &Talap::closed, QCoreApplication::instance(), &QCoreApplication::quit,
                   Qt::QueuedConnection);
}

void Program::Start() {
  alap.show();
  alap.activateWindow();
}

}  // namespace dorvena
