#include "ui/check_plan_window.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/widgets/application.h"
#include "platform/widgets/controls.h"

namespace dorvena {

CheckPlanWindow::CheckPlanWindow(QWidget* parent)
    : QDialog(parent),
      diagnosisText_(new QPlainTextEdit(this)),
      okButton_(MakeButton(this, "Ok", 208, 240, 75, 25)) {
  setWindowTitle(tr("Terv ellenőrzése"));
  resize(490, 276);
  diagnosisText_->setGeometry(8, 8, 474, 220);
  diagnosisText_->setReadOnly(true);
  diagnosisText_->setAccessibleName(tr("Az ellenőrzés eredménye"));
  diagnosisText_->setObjectName("diagnosisText");
  okButton_->setObjectName("okButton");
  okButton_->setAutoDefault(false);
  connect(okButton_, &QPushButton::clicked, this, Handler([this] { Accept(); }));
}

void CheckPlanWindow::Accept() { accept(); }

void CheckPlanWindow::showDiagnosis(const std::vector<std::string>& sentences) {
  QStringList paragraphs;
  for (const std::string& sentence : sentences) paragraphs.append(QString::fromStdString(sentence));
  diagnosisText_->setPlainText(paragraphs.join("\n\n"));
  exec();
}

}  // namespace dorvena
