#include "platform/widgets/message_box.h"

#include <QLabel>
#include <QMessageBox>

namespace dorvena {

namespace {
void ShowModalBox(QMessageBox::Icon icon, const QString& text, const QString& note = {}) {
  // Without a parent the box is application-modal and centred on the screen.
  QMessageBox box(icon, QString::fromUtf8(kApplicationTitle), text, QMessageBox::Ok);
  // A screen reader gets its texts as C strings, which a NUL would cut short
  // (a date read from a file may hold one): it hears the NUL as a sign.
  if (text.contains(QChar(0))) {
    QString spoken = text;
    spoken.replace(QChar(0), QChar(0x2400));
    if (auto* label = box.findChild<QLabel*>("qt_msgbox_label")) label->setAccessibleName(spoken);
    box.setAccessibleDescription(spoken);
  }
  if (!note.isEmpty()) {
    box.setInformativeText(note);
    // A path wrapped at its slashes reads as two; the note stays one line.
    if (auto* label = box.findChild<QLabel*>("qt_msgbox_informativelabel"))
      label->setWordWrap(false);
  }
  box.exec();
}
}  // namespace

void MessageBoxes::ShowMessage(const std::string& text) {
  ShowModalBox(QMessageBox::NoIcon, QString::fromStdString(text));
}

void MessageBoxes::ShowMessageWithNote(const std::string& text, const std::string& note) {
  ShowModalBox(QMessageBox::NoIcon, QString::fromStdString(text), QString::fromStdString(note));
}

void ShowErrorBox(const QString& text) { ShowModalBox(QMessageBox::Critical, text); }

}  // namespace dorvena
