#include "app/program.h"

#include <QCoreApplication>
#include <QEvent>

namespace dorvena {

Program::Program(FormatSettings formatSettings, MessageSink& messages,
                 std::function<FormatSettings()> regionalSettings)
    : settings_(std::move(formatSettings)),
      alap_(std::make_unique<Talap>(plan_, results_, settings_, messages)),
      Form2_(std::make_unique<TForm2>(alap_.get(), messages)),
      Form3_(new TForm3(alap_.get())),
      Form4_(new TForm4(results_, alap_.get())),
      Form5_(new TForm5(alap_.get())),
      regionalSettings_(std::move(regionalSettings)) {
  alap_->setWindows(Form2_.get(), Form3_, Form4_, Form5_);
  activation_.registerWindow(alap_.get(), [this] { alap_->FormActivate(); });
  activation_.registerWindow(Form2_.get(), [this] { Form2_->FormActivate(); });
  QObject::connect(alap_.get(), &Talap::closed, QCoreApplication::instance(),
                   &QCoreApplication::quit, Qt::QueuedConnection);
  if (regionalSettings_) QCoreApplication::instance()->installEventFilter(this);
}

bool Program::eventFilter(QObject* watched, QEvent* event) {
  // Qt hands the change to the application and to every widget; read once.
  if (event->type() == QEvent::LocaleChange && watched == QCoreApplication::instance()) {
    settings_ = regionalSettings_();
    // The day buttons' captions must be in the new format, or a click on an
    // unmarked day would read as an unmark.
    if (alap_->isVisible()) alap_->valtoz();
  }
  return false;
}

void Program::Start() {
  alap_->show();
  alap_->activateWindow();
}

}  // namespace dorvena
