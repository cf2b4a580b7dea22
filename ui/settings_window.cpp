/*
 * Lays out the settings controls at fixed positions and hands their contents to AcceptSettings
 * when Ok is pressed. An accepted Ok, Cancel and the window's close button all end in
 * ReturnToMainWindow, which hides this window and hands control back to the main one. Nothing here
 * clears the boxes on the way out, not even Cancel.
 */
#include "ui/settings_window.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include "platform/runtime/messages.h"
#include "platform/widgets/accessibility.h"
#include "platform/widgets/application.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/lines_memo.h"
#include "ui/settings_model.h"

namespace dorvena {

// The window has no Qt parent, so the main window does not delete it. mainWindow and messages are
// only referred to and must outlive it. The file-name box starts with the placeholder, which
// AcceptSettings refuses, so Ok cannot succeed until that text changes.
SettingsWindow::SettingsWindow(QWidget* mainWindow, MessageSink& messages)
    : QWidget(nullptr),
      namesBox_(new LinesMemo(this)),
      fileNameBox_(MakeEdit(this, QString::fromUtf8(kOutputFileNamePlaceholder), 48, 200, 121, 21)),
      browseButton_(MakeButton(this, "Browse", 176, 200, 75, 25)),
      okButton_(MakeButton(this, "Ok", 64, 240, 75, 25)),
      cancelButton_(MakeButton(this, "Cancel", 160, 240, 75, 25)),
      browseDialog_(this, FileDialog::Kind::Open),
      mainWindow_(mainWindow),
      messages_(messages) {
  setWindowTitle("Settings");
  ShowAsDialogToScreenReaders(*this);
  move(279, 143);
  resize(298, 277);
  namesBox_->setGeometry(48, 16, 201, 169);
  namesBox_->setPlainText(QString::fromUtf8("Tantárgynevek/Subjects"));
  namesBox_->setAccessibleName(tr("Tantárgynevek"));
  namesBox_->setAccessibleDescription(tr("Soronként egy tantárgy, az első sor után"));
  fileNameBox_->setAccessibleName(tr("A kimeneti fájl neve"));
  // Tests and automation find the controls by these names.
  namesBox_->setObjectName("namesBox");
  fileNameBox_->setObjectName("fileNameBox");
  browseButton_->setObjectName("browseButton");
  okButton_->setObjectName("okButton");
  cancelButton_->setObjectName("cancelButton");
  connect(okButton_, &QPushButton::clicked, this, Handler([this] { Accept(); }));
  connect(cancelButton_, &QPushButton::clicked, this, Handler([this] { Cancel(); }));
  connect(browseButton_, &QPushButton::clicked, this, Handler([this] { Browse(); }));
  // Enter in the file-name box presses Ok, as in a dialog.
  connect(fileNameBox_, &QLineEdit::returnPressed, okButton_, &QPushButton::click);
  // Escape is Cancel, as in a dialog.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setObjectName("escapeShortcut");
  connect(escape, &QShortcut::activated, cancelButton_, &QPushButton::click);
}

std::vector<std::string> SettingsWindow::subjectLines() const {
  std::vector<std::string> lines;
  // No line is dropped, empty ones included, so the header keeps index 0, the one AcceptSettings
  // skips.
  for (const QString& line : namesBox_->lines()) lines.push_back(line.toStdString());
  return lines;
}

std::string SettingsWindow::outputFileName() const { return fileNameBox_->text().toStdString(); }

void SettingsWindow::Activate() { namesBox_->keepFirstLine(); }

void SettingsWindow::Accept() {
  // Without a subjects_ callback the list is empty, and only repeats within the box itself count
  // as duplicates.
  const std::vector<std::string> subjects = subjects_ ? subjects_() : std::vector<std::string>{};
  if (AcceptSettings(outputFileName(), subjectLines(), subjects, messages_)) ReturnToMainWindow();
}

void SettingsWindow::Cancel() { ReturnToMainWindow(); }

void SettingsWindow::Browse() {
  // Only a chosen file replaces the name: a cancelled dialog must not wipe a
  // name the user typed.
  if (browseDialog_.Execute()) fileNameBox_->setText(browseDialog_.fileName());
}

void SettingsWindow::ReturnToMainWindow() {
  // The window stays disabled while hidden, so whoever opens it again has to enable it as well as
  // show it.
  setEnabled(false);
  hide();
  // If the main window was disabled while this one was open, showing it would not be enough: it
  // would appear but take no input.
  mainWindow_->setEnabled(true);
  mainWindow_->show();
  mainWindow_->activateWindow();
}

void SettingsWindow::closeEvent(QCloseEvent* event) {
  // Closing only hides the window, and the main window takes over.
  event->ignore();
  // As the event is ignored, QWidget::close() returns false even though the window is now hidden,
  // so that result does not tell whether it is still on screen.
  ReturnToMainWindow();
}

}  // namespace dorvena
