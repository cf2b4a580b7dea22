/*
 * Presents the result of a plan check as a summary, a scrolling list of numbered offers with a
 * button each, and a read-only explanation. showDiagnosis rebuilds the offers, runs the dialog
 * modally and returns chosen_, which ChooseOffer sets just before it closes the dialog. Closing it
 * another way leaves chosen_ empty.
 */
#include "ui/check_plan_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/widgets/application.h"

namespace dorvena {

namespace {
QString Paragraphs(const std::vector<std::string>& sentences) {
  QStringList paragraphs;
  for (const std::string& sentence : sentences) paragraphs.append(QString::fromStdString(sentence));
  return paragraphs.join("\n\n");
}
}  // namespace

CheckPlanWindow::CheckPlanWindow(QWidget* parent)
    : QDialog(parent),
      summaryLabel_(new QLabel(this)),
      offersArea_(new QScrollArea(this)),
      diagnosisText_(new QPlainTextEdit(this)),
      okButton_(new QPushButton("Ok", this)) {
  setWindowTitle(tr("Terv ellenőrzése"));
  resize(560, 420);
  summaryLabel_->setWordWrap(true);
  summaryLabel_->setObjectName("summaryLabel");
  offersArea_->setWidgetResizable(true);
  offersArea_->setObjectName("offersArea");
  offersArea_->setAccessibleName(tr("Javaslatok"));
  diagnosisText_->setReadOnly(true);
  diagnosisText_->setAccessibleName(tr("Az ellenőrzés eredménye"));
  diagnosisText_->setObjectName("diagnosisText");
  okButton_->setObjectName("okButton");
  // Enter anywhere but on an Alkalmazás button closes the window.
  okButton_->setDefault(true);
  connect(okButton_, &QPushButton::clicked, this, Handler([this] { Accept(); }));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okButton_);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(summaryLabel_);
  layout->addWidget(offersArea_, 2);
  layout->addWidget(diagnosisText_, 1);
  layout->addLayout(buttons);
}

void CheckPlanWindow::Accept() { accept(); }

// The offer is stored before accept() ends the event loop in showDiagnosis, which then returns it.
void CheckPlanWindow::ChooseOffer(std::size_t offer) {
  chosen_ = offer;
  accept();
}

std::optional<std::size_t> CheckPlanWindow::showDiagnosis(const DiagnosisSentences& sentences) {
  // The window can be shown repeatedly; without this, Ok would return the offer chosen the last
  // time.
  chosen_.reset();
  summaryLabel_->setText(Paragraphs(sentences.before));
  // Made without a parent, because setWidget below hands it to the scroll area, which owns it from
  // then on.
  auto* offers = new QWidget;
  auto* grid = new QGridLayout(offers);
  for (std::size_t i = 0; i < sentences.offers.size(); ++i) {
    const int row = static_cast<int>(i);
    const QString text = QString::fromStdString(sentences.offers[i]);
    auto* label = new QLabel(tr("%1. %2").arg(row + 1).arg(text), offers);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setObjectName(QString("offerText%1").arg(row + 1));
    auto* apply = new QPushButton(tr("Alkalmazás"), offers);
    apply->setObjectName(QString("applyButton%1").arg(row + 1));
    apply->setAccessibleName(tr("%1. javaslat alkalmazása").arg(row + 1));
    apply->setAccessibleDescription(text);
    // An auto-default button would take the default role from Ok as soon as it got the focus.
    apply->setAutoDefault(false);
    // The index is captured by value, so each button keeps its own offer after the loop has moved
    // on.
    connect(apply, &QPushButton::clicked, this, Handler([this, i] { ChooseOffer(i); }));
    grid->addWidget(label, row, 0);
    grid->addWidget(apply, row, 1, Qt::AlignTop);
  }
  grid->setColumnStretch(0, 1);
  // The empty row below the offers takes the spare height: with three offers in rows 0 to 2, row 3
  // stretches and the offers stay together at the top.
  grid->setRowStretch(static_cast<int>(sentences.offers.size()), 1);
  offersArea_->setWidget(offers);  // the rows of the last check go with their widget
  // A part without sentences is hidden, so the layout gives its space to the rest.
  offersArea_->setVisible(!sentences.offers.empty());
  diagnosisText_->setPlainText(Paragraphs(sentences.after));
  diagnosisText_->setVisible(!sentences.after.empty());
  okButton_->setFocus();
  exec();
  return chosen_;
}

}  // namespace dorvena
