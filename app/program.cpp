#include "app/program.h"

#include <QCoreApplication>
#include <QEvent>

namespace dorvena {

Program::Program(FormatSettings formatSettings, MessageSink& messages,
                 std::function<FormatSettings()> regionalSettings)
    : settings_(std::move(formatSettings)),
      mainWindow_(std::make_unique<MainWindow>(plan_, results_, settings_, messages)),
      settingsWindow_(std::make_unique<SettingsWindow>(mainWindow_.get(), messages)),
      aboutWindow_(new AboutWindow(mainWindow_.get())),
      resultsWindow_(new ResultsWindow(results_, mainWindow_.get())),
      checkPlanWindow_(new CheckPlanWindow(mainWindow_.get())),
      regionalSettings_(std::move(regionalSettings)) {
  mainWindow_->setWindows(settingsWindow_.get(), aboutWindow_, resultsWindow_, checkPlanWindow_);
  activation_.registerWindow(mainWindow_.get(), [this] { mainWindow_->Activate(); });
  activation_.registerWindow(settingsWindow_.get(), [this] { settingsWindow_->Activate(); });
  QObject::connect(mainWindow_.get(), &MainWindow::closed, QCoreApplication::instance(),
                   &QCoreApplication::quit, Qt::QueuedConnection);
  if (regionalSettings_) QCoreApplication::instance()->installEventFilter(this);
}

bool Program::eventFilter(QObject* watched, QEvent* event) {
  // Qt hands the change to the application and to every widget; read once.
  if (event->type() == QEvent::LocaleChange && watched == QCoreApplication::instance()) {
    settings_ = regionalSettings_();
    // The day buttons' captions must be in the new format, or a click on an
    // unmarked day would read as an unmark.
    if (mainWindow_->isVisible()) mainWindow_->RefreshCalendar();
  }
  return false;
}

void Program::KeepRecoveryCopies(std::string folder) {
  recovery_ = std::make_unique<RecoveryCopy>(std::move(folder));
  mainWindow_->setRecovery(recovery_.get());
}

void Program::Start() {
  mainWindow_->show();
  mainWindow_->activateWindow();
}

}  // namespace dorvena
