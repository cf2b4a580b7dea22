#pragma once

#include <QObject>
#include <functional>

#include "plan/plan.h"
#include "platform/runtime/dates.h"
#include "platform/widgets/activation.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"

namespace dorvena {

class MessageSink;

// The process-wide plan and the four windows, created once in the order of
// the members and living to the end. Only the main window is shown by Start.
// When Qt reports a locale change, the settings are read again from
// regionalSettings, if given, and the calendar shows them.
class Program : private QObject {
 public:
  Program(FormatSettings settings, MessageSink& messages,
          std::function<FormatSettings()> regionalSettings = {});

  void Start();

  FormatSettings settings;
  Plan plan;
  Talap alap;
  TForm2 Form2;
  TForm3 Form3;
  TForm4 Form4;

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;

  std::function<FormatSettings()> regionalSettings_;
  ActivationTracker activation_;
};

}  // namespace dorvena
