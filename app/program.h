#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "plan/plan.h"
#include "platform/runtime/dates.h"
#include "platform/widgets/activation.h"
#include "search/results_store.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"

namespace dorvena {

class MessageSink;

// The process-wide plan and results store, side by side, and the five
// windows, created once in the order alap, Form2, Form3, Form4, Form5 and
// living to the end. Only the main window is shown by Start. When Qt reports a locale
// change, the settings are read again from regionalSettings, if given, and
// the calendar shows them.
class Program : private QObject {
 public:
  Program(FormatSettings settings, MessageSink& messages,
          std::function<FormatSettings()> regionalSettings = {});

  void Start();

  Plan& plan() { return plan_; }
  const ResultsStore& results() const { return results_; }
  Talap& alap() { return *alap_; }
  TForm2& Form2() { return *Form2_; }
  TForm3& Form3() { return *Form3_; }
  TForm4& Form4() { return *Form4_; }
  TForm5& Form5() { return *Form5_; }

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;

  FormatSettings settings_;
  Plan plan_;
  ResultsStore results_;
  // The two top-level windows; About, results and Check plan are dialogs of the main
  // window, which owns them.
  std::unique_ptr<Talap> alap_;
  std::unique_ptr<TForm2> Form2_;
  TForm3* Form3_;
  TForm4* Form4_;
  TForm5* Form5_;
  std::function<FormatSettings()> regionalSettings_;
  ActivationTracker activation_;
};

}  // namespace dorvena
