/*
 * Lays out the settings window and hands over to the main window when it is done. Ok closes it
 * only if AcceptSettings agrees, while Cancel and the window's own close button go straight to
 * FormClose. Nothing is copied out on closing: the widgets keep the text, and subjectLines and
 * outputFileName read it from them when called.
 */
#include "ui/Unit2.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>

#include "platform/runtime/messages.h"
#include "platform/widgets/application.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/lines_memo.h"
#include "ui/settings_model.h"

namespace dorvena {

// Without a Qt parent this is a window of its own, which stays visible when the main window hides;
// its creator owns it. mainWindow is kept only for FormClose to bring back.
TForm2::TForm2(QWidget* mainWindow, MessageSink& messages)
    : QWidget(nullptr),
      Memo1(new LinesMemo(this)),
      Edit1(MakeEdit(this, QString::fromUtf8(kOutputFileNamePlaceholder), 48, 200, 121, 21)),
      Button3(MakeButton(this, "Browse", 176, 200, 75, 25)),
      Button1(MakeButton(this, "Ok", 64, 240, 75, 25)),
      Button2(MakeButton(this, "Cancel", 160, 240, 75, 25)),
      OpenDialog1(this, FileDialog::Kind::Open),
      mainWindow_(mainWindow),
      messages_(messages) {
  setWindowTitle("Settings");
  move(279, 143);
  resize(298, 277);
  Memo1->setGeometry(48, 16, 201, 169);
  Memo1->setPlainText(QString::fromUtf8("Tantárgynevek/Subjects"));
  Memo1->setAccessibleName("Subject names");
  Memo1->setAccessibleDescription("One subject per line, after the first line");
  Edit1->setAccessibleName("Output file name");
  connect(Button1, &QPushButton::clicked, this, Handler([this] { Button1Click(); }));
  connect(Button2, &QPushButton::clicked, this, Handler([this] { Button2Click(); }));
  connect(Button3, &QPushButton::clicked, this, Handler([this] { Button3Click(); }));
}

std::vector<std::string> TForm2::subjectLines() const {
  std::vector<std::string> lines;
  for (const QString& line : Memo1->lines()) lines.push_back(line.toStdString());
  return lines;
}

std::string TForm2::outputFileName() const { return Edit1->text().toStdString(); }

void TForm2::FormActivate() { Memo1->keepFirstLine(); }

void TForm2::Button1Click() {
  // If the settings are refused, the window stays open with the text as typed.
  if (AcceptSettings(outputFileName(), messages_)) FormClose();
}

void TForm2::Button2Click() { FormClose(); }

void TForm2::Button3Click() {
  // Only a chosen file replaces the name: a cancelled dialog must not wipe a
  // name the user typed.
  if (OpenDialog1.Execute()) Edit1->setText(OpenDialog1.fileName());
}

void TForm2::FormClose() {
  setEnabled(false);
  hide();
  // Undoes what Talap::Settings1Click did. Enabling comes before activating, since a disabled
  // window takes no input.
  mainWindow_->setEnabled(true);
  mainWindow_->show();
  mainWindow_->activateWindow();
}

void TForm2::closeEvent(QCloseEvent* event) {
  // Closing only hides the window, and the main window takes over.
  event->ignore();
  FormClose();
}

}  // namespace dorvena
