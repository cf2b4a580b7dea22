#include "platform/widgets/message_box.h"

#include <QMessageBox>

namespace dorvena {

namespace {
void ShowModalBox(QMessageBox::Icon icon, const QString& text) {
  // Without a parent the box is application-modal and centred on the screen.
  QMessageBox box(icon, QString::fromUtf8(kApplicationTitle), text, QMessageBox::Ok);
  box.exec();
}
}  // namespace

void MessageBoxes::ShowMessage(const std::string& text) {
  ShowModalBox(QMessageBox::NoIcon, QString::fromStdString(text));
}

void ShowErrorBox(const QString& text) { ShowModalBox(QMessageBox::Critical, text); }

}  // namespace dorvena
