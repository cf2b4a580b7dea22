#pragma once

#include <QMainWindow>
#include <array>
#include <string>
#include <vector>

#include "platform/widgets/file_dialog.h"
#include "platform/widgets/spin_arrows.h"
#include "ui/calendar.h"
#include "ui/main_window_model.h"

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
class ResultsStore;
class TForm2;
class TForm3;
class TForm4;
class TForm5;

// The main window: the selectors along the top, the month calendar, Generate
// and the menu bar. What it does is MainWindowModel's; the handlers copy the
// controls into the model, run the command and show the model again. The plan
// it edits and the results store it fills belong to the application.
class Talap : public QMainWindow {
  Q_OBJECT
 public:
  // The client area below the menu bar.
  static constexpr int kClientWidth = 539;
  static constexpr int kClientHeight = 406;

  Talap(Plan& plan, ResultsStore& results, const FormatSettings& settings, MessageSink& messages,
        QWidget* parent = nullptr);

  // The other windows, created after this one.
  void setWindows(TForm2* form2, TForm3* form3, TForm4* form4, TForm5* form5);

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
  void CheckPlan1Click();
  void About1Click();
  void Exit1Click();

  void Button4Click();
  void New1Click();
  void Save1Click();
  void Load1Click();

  const std::string& outputFileName() const { return model_.outputFileName; }
  std::int64_t solutionCounter() const { return solutionCounter_; }

  // For the window tests, which drive the real controls.
  EditableDropDown* subjectSelector() const { return tantargybox; }
  EditableDropDown* yearSelector() const { return ComboBox1; }
  EditableDropDown* monthSelector() const { return ComboBox2; }
  QLineEdit* prepDaysBox() const { return Edit1; }
  SpinArrows* prepDaysArrows() const { return UpDown1; }
  QPushButton* previousMonthButton() const { return Button3; }
  QPushButton* nextMonthButton() const { return Button2; }
  QPushButton* generateButton() const { return Button4; }
  DayButton* dayButton(int day) const { return ButtonForDay(day); }
  QLabel* label(int number) const;
  QMenu* fileMenu() const { return File1; }
  QMenu* optionsMenu() const { return Options1; }
  QMenu* helpMenu() const { return Help1; }
  QAction* newAction() const { return New1; }
  QAction* saveAction() const { return Save1; }
  QAction* loadAction() const { return Load1; }
  QAction* exitAction() const { return Exit1; }
  QAction* settingsAction() const { return Settings1; }
  QAction* checkPlanAction() const { return CheckPlan1; }
  QAction* aboutAction() const { return About1; }
  FileDialog& saveDialog() { return SaveDialog1; }
  FileDialog& openDialog() { return OpenDialog1; }

 signals:
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  DayButton* ButtonForDay(int day) const;
  void ShowCaption(DayButton* button, const std::string& caption);
  // Copies the controls into the model, runs the command, and shows the
  // model again, also when the command fails part way.
  template <typename Command>
  void Run(Command command);
  void ReadControls();
  void WriteControls();

  QLabel* Label1;                 // "Tantárgyak/Subjects"
  QLabel* Label2;                 // "Years/év"
  QLabel* Label3;                 // "Month/hónap"
  QLabel* Label4;                 // "Felk. idő": preparation time
  QPushButton* Button3;           // "<<==": previous month
  EditableDropDown* tantargybox;  // the subject selector
  EditableDropDown* ComboBox1;    // the year selector, "2003" ... "2099"
  EditableDropDown* ComboBox2;    // the month selector, "January" ... "December"
  QLineEdit* Edit1;               // the preparation-days box
  SpinArrows* UpDown1;            // the preparation-days spin arrows
  QPushButton* Button2;           // "==>>": next month
  QPushButton* Button4;           // "Generate!"

  QMenu* File1;         // "&File"
  QAction* New1;        // File -> "&New"
  QAction* Save1;       // File -> "&Save"
  QAction* Load1;       // File -> "&Load"
  QAction* Exit1;       // File -> "E&xit"
  QMenu* Options1;      // "&Options"
  QAction* Settings1;   // Options -> "&Settings"
  QAction* CheckPlan1;  // Options -> "Check plan…"
  QMenu* Help1;         // "&Help"
  QAction* About1;      // Help -> "&About"
  QAction* Help2;       // Help -> "&Help", which does nothing

  // dayButtons[column][row], both from 1, as the calendar numbers them.
  std::array<std::array<DayButton*, 6>, 7> dayButtons{};
  DayButton* day31Button;

  FileDialog SaveDialog1{this, FileDialog::Kind::Save};  // File -> Save's dialog
  FileDialog OpenDialog1{this, FileDialog::Kind::Open};  // File -> Load's dialog

  TForm2* Form2 = nullptr;  // the settings window
  TForm3* Form3 = nullptr;  // the About window
  TForm4* Form4 = nullptr;  // the results window
  TForm5* Form5 = nullptr;  // the Check plan window

  ResultsStore& results_;
  const FormatSettings& settings_;
  MainWindowModel model_;
  std::int64_t solutionCounter_ = 0;
  bool generating_ = false;
  bool refreshAfterGenerate_ = false;
};

}  // namespace dorvena
