#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/widgets/file_dialog.h"
#include "printing/print_table.h"
#include "search/search.h"
#include "ui/results_model.h"
#include "ui/results_view.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QModelIndex;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace dorvena {

class PrintChoiceWindow;
class ResultsStore;
class TextGrid;
class TimelineWidget;

// The results window, shown modally after a Generate that found schedules.
// Its grid shows the store it is given, which the last Generate filled.
class ResultsWindow : public QDialog {
  Q_OBJECT
 public:
  explicit ResultsWindow(const ResultsStore& results, QWidget* parent = nullptr);

  void Accept();
  // The order selector's choice, and the crowd order's days beside it.
  void ChangeOrder();
  void ChangeCrowdWindow();
  // A click on a measure's name: the order that ranks by it.
  void SortByMeasure(ResultsView::Measure measure);
  void Export();
  // The cell menu's "Csak ezzel a dátummal": only the schedules with the
  // menu's cell's date for its subject, the fixes so far still holding.
  void FixDate();
  // A bar button's: the schedules without this fix again.
  void RemoveFix(DateFix fix);
  // What the print choice asks for, through the print dialog or into a PDF
  // file; the shown schedules in the shown order as a CSV file.
  void Print();
  void SavePdf();
  void SaveCsv();
  // "Összehasonlítás": pins the selected schedule for the timeline to draw
  // beside the next ones selected, or unpins it when it is pinned.
  void Compare();
  // The timeline's row `row` comes off.
  void Unpin(int row);
  // Each column as wide as its texts, the grid as wide as they need and the
  // window allows.
  void showResults();
  // The rule the schedules were found by, named in the title.
  void showPrepDaysRule(PrepDaysRule rule);
  // Over the grid: what a stopped Generate left ("Leállítva: az első N
  // megoldás"); empty for a whole list.
  void setIncompleteNote(const QString& note);
  // The plan file, which Export refuses to overwrite.
  void setPlanFileName(std::function<std::string()> planFileName) {
    planFileName_ = std::move(planFileName);
  }

  // Brackets every change of the store.
  ResultsModel& resultsModel() { return *resultsModel_; }

  // Subject k + 1's date in the selected schedule (the first when none is);
  // none while the window is closed.
  std::vector<DaySerial> selectedDates() const;
  // What "today" is for the timeline; the system's date unless a test sets it.
  void setToday(std::function<DaySerial()> today) { today_ = std::move(today); }

 signals:
  // The window opened or closed, or its selected schedule changed.
  void selectionShown();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // A schedule cell's context menu, from a right-click or the keyboard.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The building steps, in order.
  void SetUpGrid();
  void SetUpOrder();
  void SetUpButtons();
  void SetUpFixes();
  void SetTabOrder();
  void ConnectHandlers();

  void LayOut();
  void FitMeasureColumns();
  void FitWidthToColumns();
  // The fix's date as its cells show it.
  QString FixedDateText(const DateFix& fix) const;
  // The order the view has, which may not be the one asked for.
  void ShowOrder() noexcept;
  void ShowCellMenu(const QModelIndex& cell, const QPoint& globalPos);
  void ShowCurrentCellMenu();
  // The bar lists the fixes and the shown count; hidden without a fix.
  void RefreshFixBar();
  // Lays the bar's buttons out in lines of this width; its height.
  int LayOutFixBar(int width);
  // The grid's selected schedule, 1 when none is.
  std::int64_t SelectedRow() const;
  // Nothing when the user cancels.
  std::optional<PrintTable> AskWhatToPrint();
  void ShowRetakeNote();
  void ShowTimeline();
  void SetUpTimeline();
  void LayOutTimelineArea();
  int TimelineHeight() const;

  const ResultsStore& results_;
  ResultsView view_;
  ResultsModel* resultsModel_;
  TextGrid* grid_;
  QPushButton* okButton_;
  QLabel* orderLabel_;
  QComboBox* orderSelector_;
  QLabel* crowdWindowLabel_;
  QSpinBox* crowdWindowBox_;
  QLabel* retakeNote_;
  QLabel* incompleteNote_;
  // Below the file buttons, the selected schedule over the exam period and
  // under it the pinned ones.
  QScrollArea* timelineArea_;
  TimelineWidget* timeline_;
  // The store row of each of the timeline's rows.
  std::vector<std::int64_t> timelineRows_;
  QPushButton* exportButton_;
  QWidget* fixBar_;
  QLabel* shownCountLabel_;
  std::vector<QPushButton*> removeFixButtons_;
  QMenu* cellMenu_;
  QAction* fixDateAction_;
  DateFix menuFix_;  // what the menu's action fixes
  QPushButton* printButton_;
  QPushButton* pdfButton_;
  QPushButton* csvButton_;
  QPushButton* compareButton_;  // pins the selected schedule on the timeline
  PrintChoiceWindow* printChoice_;
  FileDialog exportDialog_{this, FileDialog::Kind::Save};
  FileDialog pdfDialog_{this, FileDialog::Kind::Save};
  FileDialog csvDialog_{this, FileDialog::Kind::Save};
  std::function<std::string()> planFileName_;
  bool open_ = false;
  std::function<DaySerial()> today_;
  // The width FitWidthToColumns last gave; any other is the user's.
  int fittedWidth_ = 0;
};

}  // namespace dorvena
