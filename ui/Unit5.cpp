/*
 * Presents a list of sentences as read-only text in a modal dialog with a fixed layout; a new call
 * replaces the text of the last one and returns once the dialog is closed.
 */
#include "ui/Unit5.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/widgets/application.h"
#include "platform/widgets/controls.h"

namespace dorvena {

TForm5::TForm5(QWidget* parent)
    : QDialog(parent),
      Memo1(new QPlainTextEdit(this)),
      Button1(MakeButton(this, "Ok", 208, 240, 75, 25)) {
  setWindowTitle("Check plan");
  resize(490, 276);
  Memo1->setGeometry(8, 8, 474, 220);
  Memo1->setReadOnly(true);
  Memo1->setAccessibleName("Diagnosis");
  Button1->setAutoDefault(false);
  connect(Button1, &QPushButton::clicked, this, Handler([this] { Button1Click(); }));
}

void TForm5::Button1Click() { accept(); }

void TForm5::showDiagnosis(const std::vector<std::string>& sentences) {
  QStringList paragraphs;
  for (const std::string& sentence : sentences) paragraphs.append(QString::fromStdString(sentence));
  // The empty line between the joined sentences makes each its own paragraph; an empty list clears
  // the memo.
  Memo1->setPlainText(paragraphs.join("\n\n"));
  exec();
}

}  // namespace dorvena
