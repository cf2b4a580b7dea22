#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "plan/plan.h"
#include "planfile/recovery.h"
#include "platform/runtime/dates.h"
#include "platform/widgets/activation.h"
#include "results/results_store.h"
#include "ui/about_window.h"
#include "ui/check_plan_window.h"
#include "ui/main_window.h"
#include "ui/results_window.h"
#include "ui/settings_window.h"

namespace dorvena {

class MessageSink;

// The process-wide plan and results store, side by side, and the five
// windows, created once in the order main, settings, About, results, Check
// plan and living to the end. Only the main window is shown by Start. When Qt reports a locale
// change, the settings are read again from regionalSettings, if given, and
// the calendar shows them.
class Program : private QObject {
 public:
  Program(FormatSettings settings, MessageSink& messages,
          std::function<FormatSettings()> regionalSettings = {});

  // Keeps a recovery copy of an unsaved plan in folder; without, none is kept.
  // Before Start.
  void KeepRecoveryCopies(std::string folder);
  void Start();

  Plan& plan() { return plan_; }
  const ResultsStore& results() const { return results_; }
  MainWindow& mainWindow() { return *mainWindow_; }
  SettingsWindow& settingsWindow() { return *settingsWindow_; }
  AboutWindow& aboutWindow() { return *aboutWindow_; }
  ResultsWindow& resultsWindow() { return *resultsWindow_; }
  CheckPlanWindow& checkPlanWindow() { return *checkPlanWindow_; }

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;

  FormatSettings settings_;
  Plan plan_;
  ResultsStore results_;
  // Outlives the windows that use it.
  std::unique_ptr<RecoveryCopy> recovery_;
  // The two top-level windows; About, results and Check plan are dialogs of the main
  // window, which owns them.
  std::unique_ptr<MainWindow> mainWindow_;
  std::unique_ptr<SettingsWindow> settingsWindow_;
  AboutWindow* aboutWindow_;
  ResultsWindow* resultsWindow_;
  CheckPlanWindow* checkPlanWindow_;
  std::function<FormatSettings()> regionalSettings_;
  ActivationTracker activation_;
};

}  // namespace dorvena
