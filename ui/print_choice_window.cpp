/*
 * Builds and runs the dialog that chooses between printing one schedule and a table of the first
 * ones. Execute sets the limit and the offered count, then blocks until the dialog closes;
 * tableChosen and tableRows read the answer straight from the controls. The limit is kept both
 * here, for the check on OK, and in the count box, for its arrows. Because the controls live as
 * long as the window, their state carries over to the next Execute.
 */
#include "ui/print_choice_window.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/widgets/message_box.h"
#include "printing/schedule_prints.h"

namespace dorvena {

namespace {

// A count past the limit must be typable, so that OK can refuse it by name
// rather than the box cutting it back unseen; the arrows stop at the limit.
class RowCountBox : public QSpinBox {
 public:
  explicit RowCountBox(QWidget* parent) : QSpinBox(parent) { setRange(1, kLargestTyped); }
  void setLimit(int limit) { limit_ = limit; }
  void stepBy(int steps) override {
    // The upper bound is the typed value when that is past the limit: with a limit of 40, stepping
    // down from 500 gives 499 rather than a jump to 40, and stepping up leaves 500.
    setValue(std::clamp(value() + steps, 1, std::max(limit_, value())));
    selectAll();
  }

 protected:
  StepEnabled stepEnabled() const override {
    StepEnabled enabled = StepNone;
    if (value() > 1) enabled |= StepDownEnabled;
    // Past the limit just the down arrow works, which leads back into the range.
    if (value() < limit_) enabled |= StepUpEnabled;
    return enabled;
  }

 private:
  static constexpr int kLargestTyped = 999'999'999;
  int limit_ = 1;
};

}  // namespace

PrintChoiceWindow::PrintChoiceWindow(QWidget* parent)
    : QDialog(parent),
      scheduleChoice_(new QRadioButton(tr("A &kijelölt megoldás, napokkal"), this)),
      tableChoice_(new QRadioButton(tr("&Táblázat az első"), this)),
      tableRowsBox_(new RowCountBox(this)),
      okButton_(new QPushButton(tr("OK"), this)),
      cancelButton_(new QPushButton(tr("Mégse"), this)) {
  setWindowTitle(tr("Mi kerüljön a lapra?"));
  scheduleChoice_->setChecked(true);
  tableRowsBox_->setAccessibleName(tr("A táblázat megoldásainak száma"));
  // The table choice starts unchecked and so sends no toggled signal; the box has to be disabled
  // by hand to match it.
  tableRowsBox_->setEnabled(false);
  auto* rowsLabel = new QLabel(tr("megoldásról"), this);
  connect(tableChoice_, &QRadioButton::toggled, tableRowsBox_, &QSpinBox::setEnabled);

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(okButton_, QDialogButtonBox::AcceptRole);
  buttons->addButton(cancelButton_, QDialogButtonBox::RejectRole);
  okButton_->setDefault(true);
  // OK goes through the count check instead of straight to accept, so a refused count leaves the
  // dialog open.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { AcceptIfTheCountFits(); });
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
  // Clamped while still 64 bits wide, so a huge count cannot wrap in the narrowing. No schedules
  // at all still gives a limit of 1, the least the box can hold.
  limit_ = static_cast<int>(std::clamp<std::int64_t>(schedules, 1, kMostPrintedSchedules));
  // The member is declared as a plain QSpinBox, since RowCountBox is known in this file alone; the
  // constructor is what makes this cast valid.
  static_cast<RowCountBox*>(tableRowsBox_)->setLimit(limit_);
  // At first a page's worth, later the number chosen last (within the limit).
  tableRowsBox_->setValue(offered_ ? std::min(limit_, tableRowsBox_->value())
                                   : std::min(limit_, 40));
  // From here on the box's own value is carried over. A run with 12 schedules therefore leaves 12,
  // even if the next one offers 500.
  offered_ = true;
  (scheduleChoice_->isChecked() ? scheduleChoice_ : tableChoice_)->setFocus();
  return exec() == QDialog::Accepted;
}

void PrintChoiceWindow::AcceptIfTheCountFits() {
  // A count past the limit matters just for the table; with the single schedule chosen it does not
  // hold up OK.
  if (tableChoice_->isChecked() && tableRowsBox_->value() > limit_) {
    MessageBoxes().ShowMessage(
        tr("Legfeljebb %1 megoldás kerülhet a táblázatba.").arg(limit_).toStdString());
    tableRowsBox_->setFocus();
    tableRowsBox_->selectAll();
    return;
  }
  accept();
}

bool PrintChoiceWindow::tableChosen() const { return tableChoice_->isChecked(); }

int PrintChoiceWindow::tableRows() const { return tableRowsBox_->value(); }

}  // namespace dorvena
