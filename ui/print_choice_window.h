#pragma once

#include <QDialog>
#include <cstdint>

class QPushButton;
class QRadioButton;
class QSpinBox;

namespace dorvena {

// Asks what Nyomtatás… and PDF… put on paper: the selected schedule, or the
// first schedules in the shown order as a table. OK goes on, unless the
// count typed is past the limit, which it names; Mégse and Escape cancel; the
// choice stays for the next time.
class PrintChoiceWindow : public QDialog {
  Q_OBJECT

 public:
  explicit PrintChoiceWindow(QWidget* parent = nullptr);

  // Offers up to this many schedules for the table; false when cancelled.
  bool Execute(std::int64_t schedules);
  bool tableChosen() const;
  int tableRows() const;

 private:
  void AcceptIfTheCountFits();

  QRadioButton* scheduleChoice_;
  QRadioButton* tableChoice_;
  QSpinBox* tableRowsBox_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;
  bool offered_ = false;
  int limit_ = 1;  // the schedules offered, at most kMostPrintedSchedules
};

}  // namespace dorvena
