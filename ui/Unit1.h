#pragma once

#include <QMainWindow>
#include <array>
#include <string>
#include <vector>

#include "platform/widgets/file_dialog.h"
#include "platform/widgets/spin_arrows.h"
#include "ui/calendar.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace dorvena {

class DayButton;
class EditableDropDown;
class MessageSink;
class Plan;
class TForm2;
class TForm3;
class TForm4;

// The main window: the selectors along the top, the month calendar, Generate
// and the menu bar. The plan it edits belongs to the application.
class Talap : public QMainWindow {
  Q_OBJECT
 public:
  // The client area below the menu bar.
  static constexpr int kClientWidth = 539;
  static constexpr int kClientHeight = 406;

  Talap(Plan& plan, const FormatSettings& settings, MessageSink& messages,
        QWidget* parent = nullptr);

  // The other three windows, created after this one.
  void SetWindows(TForm2* form2, TForm3* form3, TForm4* form4);

  void FormActivate();
  void valtoz();
  void Gombclick(DayButton* button);
  ShownMonth shownMonth() const;

  void ComboBox1Change();
  void ComboBox2Change();
  void Button2Click();
  void Button3Click();
  void tantargyboxChange();
  void UpDown1ChangingEx(SpinDirection direction);
  void Settings1Click();
  void About1Click();
  void Exit1Click();

  void Button4Click();
  void New1Click();
  void Save1Click();
  void Load1Click();

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QPushButton* Button3;
  EditableDropDown* tantargybox;
  EditableDropDown* ComboBox1;
  EditableDropDown* ComboBox2;
  QLineEdit* Edit1;
  SpinArrows* UpDown1;
  QPushButton* Button2;
  QPushButton* Button4;

  QMenu* File1;
  QAction* New1;
  QAction* Save1;
  QAction* Load1;
  QAction* Exit1;
  QMenu* Options1;
  QAction* Settings1;
  QMenu* Help1;
  QAction* About1;
  QAction* Help2;

  // dayButtons[column][row], both from 1, as the calendar numbers them.
  std::array<std::array<DayButton*, 6>, 7> dayButtons{};
  DayButton* day31Button;

  FileDialog SaveDialog1{this, FileDialog::Kind::Save};
  FileDialog OpenDialog1{this, FileDialog::Kind::Open};

  std::string outputFileName;
  int solutionCounter = 0;

  TForm2* Form2 = nullptr;
  TForm3* Form3 = nullptr;
  TForm4* Form4 = nullptr;

 signals:
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  DayButton* ButtonForDay(int day) const;
  std::vector<std::string> SubjectNames() const;

  Plan& plan_;
  const FormatSettings& settings_;
  MessageSink& messages_;
};

}  // namespace dorvena
