#include "ui/print_choice_window.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "printing/schedule_prints.h"

namespace dorvena {

PrintChoiceWindow::PrintChoiceWindow(QWidget* parent)
    : QDialog(parent),
      scheduleChoice_(new QRadioButton(tr("A &kijelölt megoldás, napokkal"), this)),
      tableChoice_(new QRadioButton(tr("&Táblázat az első"), this)),
      tableRowsBox_(new QSpinBox(this)),
      okButton_(new QPushButton(tr("OK"), this)),
      cancelButton_(new QPushButton(tr("Mégse"), this)) {
  setWindowTitle(tr("Mi kerüljön a lapra?"));
  scheduleChoice_->setChecked(true);
  tableRowsBox_->setAccessibleName(tr("A táblázat megoldásainak száma"));
  tableRowsBox_->setEnabled(false);
  auto* rowsLabel = new QLabel(tr("megoldásról"), this);
  connect(tableChoice_, &QRadioButton::toggled, tableRowsBox_, &QSpinBox::setEnabled);

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(okButton_, QDialogButtonBox::AcceptRole);
  buttons->addButton(cancelButton_, QDialogButtonBox::RejectRole);
  okButton_->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* tableRow = new QHBoxLayout;
  tableRow->addWidget(tableChoice_);
  tableRow->addWidget(tableRowsBox_);
  tableRow->addWidget(rowsLabel);
  tableRow->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scheduleChoice_);
  layout->addLayout(tableRow);
  layout->addWidget(buttons);

  const std::pair<QObject*, const char*> named[] = {{scheduleChoice_, "scheduleChoice"},
                                                    {tableChoice_, "tableChoice"},
                                                    {tableRowsBox_, "tableRowsBox"},
                                                    {rowsLabel, "tableRowsLabel"},
                                                    {okButton_, "okButton"},
                                                    {cancelButton_, "cancelButton"}};
  for (const auto& [control, name] : named) control->setObjectName(name);
  setObjectName("printChoiceWindow");
}

bool PrintChoiceWindow::Execute(std::int64_t schedules) {
  const int most = static_cast<int>(std::clamp<std::int64_t>(schedules, 1, kMostPrintedSchedules));
  tableRowsBox_->setRange(1, most);
  // At first a page's worth, later the number chosen last (within the range).
  if (!offered_) tableRowsBox_->setValue(std::min(most, 40));
  offered_ = true;
  (scheduleChoice_->isChecked() ? scheduleChoice_ : tableChoice_)->setFocus();
  return exec() == QDialog::Accepted;
}

bool PrintChoiceWindow::tableChosen() const { return tableChoice_->isChecked(); }

int PrintChoiceWindow::tableRows() const { return tableRowsBox_->value(); }

}  // namespace dorvena
