#include "ui/results_window.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <algorithm>

#include "platform/widgets/application.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/drop_down.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/text_grid.h"
#include "printing/schedule_prints.h"
#include "printing/table_painter.h"
#include "results/results_store.h"
#include "search/prep_days_rule.h"
#include "spreadsheet/results_csv.h"
#include "ui/overview_window.h"
#include "ui/print_choice_window.h"
#include "ui/results_layout.h"
#include "ui/timeline_widget.h"

namespace dorvena {

namespace {

// The page heading's plan, order and fixed dates, the latter as the fix bar
// names them.
PrintContext PrintContextOf(const ResultsStore& results, const ResultsView& view,
                            const QString& orderName, std::string planFileName) {
  PrintContext context{std::move(planFileName), orderName.toStdString(), {}};
  for (const DateFix& fix : view.fixes()) {
    const auto& dates = results.CandidateTexts(fix.column);
    if (fix.choice < 1 || fix.choice > static_cast<int>(dates.size())) continue;
    context.fixedDates.push_back(results.Name(fix.column) + ": " + dates[fix.choice - 1]);
  }
  return context;
}

// The window as designed: its place on the screen and its controls' in a
// client area of kResultsClientWidth by kResultsClientHeight. LayOut moves
// the grid and the buttons as the schedules and the window's size ask.
struct ResultsWindowDesign {
  QPoint window{199, 140};
  QRect grid{104, 80, 329, 129};
  // The order's label, selector and days, left to right in one row.
  QRect orderRow{104, 48, 0, 24};
  int orderSelectorWidth = 160;
  int crowdWindowBoxWidth = 48;
  QPoint retakeNote{104, 213};
  // Above the order row, where a stopped Generate says its list is not whole.
  QPoint incompleteNote{104, 20};
  QRect okButton{224, 240, 75, 25};
  QRect exportButton{304, 240, 75, 25};
  QRect printButton{224, 270, 75, 25};
  QRect pdfButton{304, 270, 75, 25};
  QRect csvButton{384, 270, 75, 25};
  // Right of Exportálás…, above CSV…, as wide as its caption needs.
  QRect compareButton{384, 240, 75, 25};
};
constexpr ResultsWindowDesign kDesign;

QPushButton* MakeButton(QWidget* parent, const QString& text, const QRect& place) {
  return dorvena::MakeButton(parent, text, place.x(), place.y(), place.width(), place.height());
}
}  // namespace

ResultsWindow::ResultsWindow(const ResultsStore& results, QWidget* parent)
    : QDialog(parent),
      results_(results),
      view_(results),
      resultsModel_(new ResultsModel(results, view_, this)),
      grid_(new TextGrid(this)),
      okButton_(MakeButton(this, "Ok", kDesign.okButton)),
      orderLabel_(MakeLabel(this, tr("&Sorrend:"), 0, 0)),
      orderSelector_(new DropDownList(this)),
      crowdWindowLabel_(MakeLabel(this, tr("&Napok:"), 0, 0)),
      crowdWindowBox_(new QSpinBox(this)),
      retakeNote_(MakeLabel(this, QString(), kDesign.retakeNote.x(), kDesign.retakeNote.y())),
      incompleteNote_(
          MakeLabel(this, QString(), kDesign.incompleteNote.x(), kDesign.incompleteNote.y())),
      exportButton_(MakeButton(this, tr("Exportálás…"), kDesign.exportButton)),
      fixBar_(new QWidget(this)),
      shownCountLabel_(new QLabel(fixBar_)),
      cellMenu_(new QMenu(this)),
      fixDateAction_(cellMenu_->addAction(tr("Csak ezzel a dátummal"))),
      printButton_(MakeButton(this, tr("Nyomtatás…"), kDesign.printButton)),
      pdfButton_(MakeButton(this, tr("PDF…"), kDesign.pdfButton)),
      csvButton_(MakeButton(this, tr("CSV…"), kDesign.csvButton)),
      compareButton_(MakeButton(this, tr("Össze&hasonlítás"), kDesign.compareButton)),
      printChoice_(new PrintChoiceWindow(this)) {
  setWindowTitle("Kimenet");
  // Many subjects or long dates need more room than the designed size gives.
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  setSizeGripEnabled(true);
  setMinimumSize(kResultsClientWidth, kResultsClientHeight);
  move(kDesign.window);
  resize(kResultsClientWidth, kResultsClientHeight);
  fittedWidth_ = width();
  SetUpGrid();
  SetUpOrder();
  SetUpButtons();
  SetUpFixes();
  SetUpTimeline();
  SetTabOrder();
  ConnectHandlers();
}

void ResultsWindow::SetUpTimeline() {
  timelineArea_ = new QScrollArea(this);
  timelineArea_->setObjectName("timelineArea");
  timelineArea_->setAccessibleName(tr("Idővonal"));
  timelineArea_->setFrameShape(QFrame::NoFrame);
  timelineArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  timelineArea_->setFocusPolicy(Qt::NoFocus);
  today_ = SystemToday;
  timeline_ = new TimelineWidget;
  timelineArea_->setWidget(timeline_);
  connect(this, &ResultsWindow::selectionShown, this, [this] { ShowTimeline(); });
  compareButton_->setObjectName("compareButton");
  compareButton_->setAccessibleName(tr("Összehasonlítás"));
  compareButton_->setAccessibleDescription(
      tr("Rögzíti a kijelölt megoldást az idővonalon, hogy a többi mellett látszódjon, "
         "legfeljebb hármat"));
  compareButton_->setCheckable(true);
  compareButton_->setAutoDefault(false);
  compareButton_->resize(
      std::max(kDesign.compareButton.width(), compareButton_->sizeHint().width()),
      kDesign.compareButton.height());
  compareButton_->setEnabled(false);
}

void ResultsWindow::SetUpGrid() {
  grid_->setGeometry(kDesign.grid);
  grid_->setAccessibleName(tr("Megoldások"));
  grid_->setObjectName("grid");
  // Export writes the row the user picked, whichever cell of it was clicked;
  // the first subject's date is one to pick and fix as the others are.
  grid_->selectWholeRows();
  grid_->setFixedFirstColumn(false);
}

void ResultsWindow::SetUpOrder() {
  // Above the grid, clear of its top and of the Ok row however they move.
  const int rowTop = kDesign.orderRow.top(), rowHeight = kDesign.orderRow.height();
  orderLabel_->move(kDesign.orderRow.left(), rowTop + (rowHeight - orderLabel_->height()) / 2);
  orderSelector_->setGeometry(orderLabel_->geometry().right() + 7, rowTop,
                              kDesign.orderSelectorWidth, rowHeight);
  orderSelector_->setAccessibleName(tr("Sorrend"));
  orderLabel_->setBuddy(orderSelector_);
  orderLabel_->setObjectName("orderLabel");
  orderSelector_->setObjectName("orderSelector");
  for (const char* name : ResultsView::kOrderNames) {
    orderSelector_->addItem(QCoreApplication::translate("ResultsView", name));
  }
  // Wide enough for its longest entry in whatever language.
  orderSelector_->resize(std::max(orderSelector_->width(), orderSelector_->sizeHint().width()),
                         orderSelector_->height());
  // Beside the selector, for the one order that reads it.
  const int besideSelector = orderSelector_->geometry().right() + 13;
  crowdWindowLabel_->move(besideSelector, orderLabel_->y());
  crowdWindowBox_->setGeometry(crowdWindowLabel_->geometry().right() + 7, rowTop,
                               kDesign.crowdWindowBoxWidth, rowHeight);
  crowdWindowBox_->setRange(kShortestCrowdWindow, kLongestCrowdWindow);
  crowdWindowBox_->setValue(kDefaultCrowdWindow);
  // Typing 1 on the way to 12 must not sort millions of rows.
  crowdWindowBox_->setKeyboardTracking(false);
  crowdWindowBox_->setAccessibleName(tr("Egymást követő napok"));
  // The crowding column reads it in every order.
  crowdWindowBox_->setToolTip(
      tr("A legkevésbé zsúfolt sorrend és a legzsúfoltabb napok oszlopa "
         "ennyi egymást követő napon számolja a vizsgákat"));
  crowdWindowLabel_->setBuddy(crowdWindowBox_);
  crowdWindowLabel_->setObjectName("crowdWindowLabel");
  crowdWindowBox_->setObjectName("crowdWindowBox");
  retakeNote_->setObjectName("retakeNote");
  incompleteNote_->setObjectName("incompleteNote");
  incompleteNote_->hide();
}

void ResultsWindow::setIncompleteNote(const QString& note) {
  incompleteNote_->setText(note);
  incompleteNote_->setAccessibleName(note);
  incompleteNote_->adjustSize();
  incompleteNote_->setVisible(!note.isEmpty());
}

void ResultsWindow::SetUpButtons() {
  okButton_->setObjectName("okButton");
  okButton_->setAutoDefault(false);
  exportButton_->setObjectName("exportButton");
  exportButton_->setAccessibleName(exportButton_->text());
  exportButton_->setAutoDefault(false);
  exportDialog_.setFileType(tr("iCalendar (*.ics)"), "ics");
  exportDialog_.KeepCurrentDirectory();
  const std::pair<QPushButton*, const char*> fileButtons[] = {
      {printButton_, "printButton"}, {pdfButton_, "pdfButton"}, {csvButton_, "csvButton"}};
  for (const auto& [button, name] : fileButtons) {
    button->setObjectName(name);
    button->setAccessibleName(button->text());
    button->setAutoDefault(false);
  }
  pdfButton_->setAccessibleDescription(tr("PDF-fájlba írja, ami a lapra kerülne"));
  csvButton_->setAccessibleDescription(tr("A megoldások táblázata táblázatkezelőnek"));
  pdfDialog_.setFileType(tr("PDF-dokumentum (*.pdf)"), "pdf");
  pdfDialog_.KeepCurrentDirectory();
  csvDialog_.setFileType(tr("CSV-táblázat (*.csv)"), "csv");
  csvDialog_.KeepCurrentDirectory();
}

void ResultsWindow::SetUpFixes() {
  fixBar_->setObjectName("fixBar");
  fixBar_->hide();
  shownCountLabel_->setObjectName("shownCountLabel");
  cellMenu_->setObjectName("cellMenu");
  fixDateAction_->setObjectName("fixDateAction");
}

void ResultsWindow::SetTabOrder() {
  // Tab goes the way the window reads: order, its days, schedules, Export…,
  // the row below it, Összehasonlítás and the timeline it fills, Ok.
  setTabOrder(orderSelector_, crowdWindowBox_);
  setTabOrder(crowdWindowBox_, grid_);
  setTabOrder(grid_, exportButton_);
  setTabOrder(exportButton_, printButton_);
  setTabOrder(printButton_, pdfButton_);
  setTabOrder(pdfButton_, csvButton_);
  setTabOrder(csvButton_, compareButton_);
  setTabOrder(compareButton_, timeline_);
  setTabOrder(timeline_, okButton_);
}

void ResultsWindow::ConnectHandlers() {
  connect(okButton_, &QPushButton::clicked, this, Handler([this] { Accept(); }));
  connect(orderSelector_, &QComboBox::activated, this, Handler([this] { ChangeOrder(); }));
  connect(crowdWindowBox_, &QSpinBox::valueChanged, this, Handler([this] { ChangeCrowdWindow(); }));
  connect(exportButton_, &QPushButton::clicked, this, Handler([this] { Export(); }));

  connect(fixDateAction_, &QAction::triggered, this, Handler([this] { FixDate(); }));
  // The Menu key reaches the grid as a context menu event; Shift+F10 as a key.
  grid_->installEventFilter(this);
  grid_->viewport()->installEventFilter(this);
  auto* menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), grid_);
  menuKey->setContext(Qt::WidgetShortcut);
  connect(menuKey, &QShortcut::activated, this, [this] { ShowCurrentCellMenu(); });
  connect(printButton_, &QPushButton::clicked, this, Handler([this] { Print(); }));
  connect(pdfButton_, &QPushButton::clicked, this, Handler([this] { SavePdf(); }));
  connect(csvButton_, &QPushButton::clicked, this, Handler([this] { SaveCsv(); }));
  connect(compareButton_, &QPushButton::clicked, this, Handler([this] { Compare(); }));
  connect(timeline_, &TimelineWidget::unpinRequested, this,
          Handler<int>([this](int row) { Unpin(row); }));
  // A new order or a new Generate clears the selection without saying so.
  connect(resultsModel_, &QAbstractItemModel::modelReset, this, Handler([this] {
            ShowRetakeNote();
            emit selectionShown();
          }));
}

void ResultsWindow::Accept() { accept(); }

void ResultsWindow::ChangeOrder() {
  WaitCursor wait;
  // An order without the memory it needs leaves found order; the selector
  // follows, and the bar shows the fixes the order kept.
  try {
    resultsModel_->Reorder([this] {
      view_.setCrowdWindow(crowdWindowBox_->value());
      view_.setOrder(static_cast<ScheduleOrder>(orderSelector_->currentIndex()));
    });
  } catch (...) {
    ShowOrder();
    throw;
  }
  ShowOrder();
}

void ResultsWindow::ShowOrder() noexcept {
  orderSelector_->setCurrentIndex(static_cast<int>(view_.order()));
  RefreshFixBar();
}

void ResultsWindow::ChangeCrowdWindow() {
  view_.setCrowdWindow(crowdWindowBox_->value());
  if (grid_->model() != resultsModel_) return;
  // The column's name names the days: it may need more room.
  FitMeasureColumns();
  if (view_.order() == ScheduleOrder::LeastCrowded) {
    ChangeOrder();
  } else {
    resultsModel_->RefreshMeasures();
  }
}

void ResultsWindow::SortByMeasure(ResultsView::Measure measure) {
  orderSelector_->setCurrentIndex(
      static_cast<int>(ResultsView::kMeasureOrders[static_cast<std::size_t>(measure)]));
  ChangeOrder();
}

void ResultsWindow::FitMeasureColumns() {
  for (int column = resultsModel_->subjectColumnCount(); column < resultsModel_->columnCount();
       ++column) {
    grid_->fitColumnToTexts(column, resultsModel_->columnTexts(column));
  }
}

void ResultsWindow::ShowRetakeNote() {
  const QString note = QString::fromStdString(view_.RetakeNote(SelectedRow()));
  // A long list of names is cut at the window's edge; the tooltip and a
  // screen reader have all of it.
  retakeNote_->setText(
      retakeNote_->fontMetrics().elidedText(note, Qt::ElideRight, retakeNote_->width()));
  retakeNote_->setToolTip(note);
  retakeNote_->setAccessibleName(note);
}

// The selected schedule first, then the pinned ones, oldest first, each
// compared with it.
void ResultsWindow::ShowTimeline() {
  std::vector<TimelineSchedule> schedules;
  timelineRows_.clear();
  const std::vector<int>& prepDays = results_.prepDays();
  if (view_.shownSchedules() > 0 && results_.ColumnCount() > 0) {
    const std::int64_t row = SelectedRow();
    schedules.push_back(ScheduleOnTimeline(row, view_.ExamsOf(row), prepDays));
    schedules.back().selected = true;
    schedules.back().pinned = view_.IsPinned(view_.StoreRow(row));
    timelineRows_.push_back(view_.StoreRow(row));
  }
  for (std::size_t i = 0; i < view_.pins().size(); ++i) {
    const std::int64_t stored = view_.pins()[i];
    if (!timelineRows_.empty() && timelineRows_.front() == stored) continue;
    schedules.push_back(
        ScheduleOnTimeline(view_.PinnedRow(i), view_.StoredExams(stored), prepDays));
    schedules.back().pinned = true;
    timelineRows_.push_back(stored);
  }
  const bool pinned = !schedules.empty() && schedules.front().selected && schedules.front().pinned;
  compareButton_->setChecked(pinned);
  compareButton_->setEnabled(view_.shownSchedules() > 0 && results_.ColumnCount() > 0);
  const int height = TimelineHeight();
  timeline_->setTimeline(schedules.empty() ? Timeline{} : LayOutTimeline(schedules, today_()));
  // A row more or less moves the controls above it.
  if (TimelineHeight() != height && grid_->model() == resultsModel_) {
    LayOut();
  } else {
    LayOutTimelineArea();
  }
}

void ResultsWindow::Compare() {
  const std::int64_t row = SelectedRow();
  const std::int64_t stored = view_.StoreRow(row);
  if (view_.shownSchedules() > 0 && view_.IsPinned(stored)) {
    view_.Unpin(stored);
  } else if (!view_.Pin(row)) {
    ShowTimeline();  // the button's check back off
    MessageBoxes().ShowMessage(
        tr("Legfeljebb %1 megoldás rögzíthető az összehasonlításhoz. Előbb vegyen le egyet: "
           "kattintson a címkéjére az idővonalon, vagy ott nyomja meg a Delete billentyűt.")
            .arg(ResultsView::kMostPins)
            .toStdString());
    return;
  }
  ShowTimeline();
}

void ResultsWindow::Unpin(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= timelineRows_.size()) return;
  view_.Unpin(timelineRows_[static_cast<std::size_t>(row)]);
  ShowTimeline();
}

void ResultsWindow::Export() {
  const std::int64_t row = SelectedRow();
  if (!exportDialog_.Execute()) return;
  view_.Export(row, exportDialog_.fileName().toStdString(), planFileName_ ? planFileName_() : "");
}

void ResultsWindow::FixDate() {
  WaitCursor wait;
  resultsModel_->Reorder([this] { view_.AddFix(menuFix_); });
  RefreshFixBar();
}

void ResultsWindow::RemoveFix(DateFix fix) {
  const auto& fixes = view_.fixes();
  const auto at =
      static_cast<std::size_t>(std::find(fixes.begin(), fixes.end(), fix) - fixes.begin());
  const bool hadFocus = at < removeFixButtons_.size() && removeFixButtons_[at]->hasFocus();
  WaitCursor wait;
  resultsModel_->Reorder([this, fix] { view_.RemoveFix(fix); });
  RefreshFixBar();
  // The focus goes to the next fix's button, or back to the schedules.
  if (!hadFocus) return;
  if (removeFixButtons_.empty()) {
    grid_->setFocus();
  } else {
    removeFixButtons_[std::min(at, removeFixButtons_.size() - 1)]->setFocus();
  }
}

bool ResultsWindow::eventFilter(QObject* watched, QEvent* event) {
  // A measure's name in the names' row picks its order: a fixed cell takes
  // no click of its own.
  if (event->type() == QEvent::MouseButtonRelease && watched == grid_->viewport() &&
      grid_->model() == resultsModel_) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QModelIndex cell = grid_->indexAt(mouse->position().toPoint());
    const auto measure = cell.isValid() && cell.row() == 0 && mouse->button() == Qt::LeftButton
                             ? resultsModel_->measureOf(cell.column())
                             : std::nullopt;
    if (measure) {
      Application::RunHandler([this, measure] { SortByMeasure(*measure); });
      return true;
    }
  }
  if (event->type() != QEvent::ContextMenu || (watched != grid_ && watched != grid_->viewport())) {
    return QDialog::eventFilter(watched, event);
  }
  const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
  if (menuEvent->reason() == QContextMenuEvent::Mouse) {
    const QPoint inViewport =
        watched == grid_ ? grid_->viewport()->mapFrom(grid_, menuEvent->pos()) : menuEvent->pos();
    ShowCellMenu(grid_->indexAt(inViewport), menuEvent->globalPos());
  } else {
    ShowCurrentCellMenu();
  }
  return true;
}

void ResultsWindow::ShowCurrentCellMenu() {
  const QModelIndex cell = grid_->currentIndex();
  if (!cell.isValid()) return;
  grid_->scrollTo(cell);
  ShowCellMenu(cell, grid_->viewport()->mapToGlobal(grid_->visualRect(cell).center()));
}

// Only a schedule's date has a date to fix; the names' row and the measures
// have none.
void ResultsWindow::ShowCellMenu(const QModelIndex& cell, const QPoint& globalPos) {
  if (grid_->model() != resultsModel_ || !cell.isValid() || cell.row() < 1 ||
      cell.column() >= resultsModel_->subjectColumnCount()) {
    return;
  }
  menuFix_ = view_.FixOf(cell.column(), cell.row());
  // A menu takes an & in a date for a shortcut's mark.
  QString date = FixedDateText(menuFix_);
  fixDateAction_->setText(tr("Csak ezzel a dátummal: %1").arg(date.replace('&', "&&")));
  const auto& fixes = view_.fixes();
  fixDateAction_->setEnabled(std::find(fixes.begin(), fixes.end(), menuFix_) == fixes.end());
  cellMenu_->popup(globalPos);
}

QString ResultsWindow::FixedDateText(const DateFix& fix) const {
  const auto& dates = results_.CandidateTexts(fix.column);
  return fix.choice >= 1 && fix.choice <= static_cast<int>(dates.size())
             ? QString::fromStdString(dates[fix.choice - 1])
             : QString();
}

void ResultsWindow::RefreshFixBar() {
  for (QPushButton* button : removeFixButtons_) {
    button->hide();
    button->deleteLater();
  }
  removeFixButtons_.clear();
  // Tab reaches the fixes between the order and the schedules.
  QWidget* previous = crowdWindowBox_;
  for (const DateFix& fix : view_.fixes()) {
    const QString subject = QString::fromStdString(results_.Name(fix.column));
    const QString date = FixedDateText(fix);
    // A button would take an & in a name for a shortcut's mark.
    QString caption = tr("%1: %2 ×").arg(subject, date);
    auto* button = new QPushButton(caption.replace('&', "&&"), fixBar_);
    button->setObjectName("removeFixButton");
    button->setAccessibleName(tr("Szűrés törlése: %1 %2").arg(subject, date));
    button->setToolTip(tr("Szűrés törlése"));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, Handler([this, fix] { RemoveFix(fix); }));
    button->show();
    setTabOrder(previous, button);
    previous = button;
    removeFixButtons_.push_back(button);
  }
  setTabOrder(previous, grid_);
  // Always, with the digits grouped as the locale groups them.
  const std::int64_t shown = view_.shownSchedules();
  const QLocale locale;
  const QString all = locale.toString(static_cast<qlonglong>(results_.ScheduleCount()));
  if (shown == 0) {
    shownCountLabel_->setText(tr("Nincs ilyen megoldás"));
  } else if (view_.fixes().empty()) {
    shownCountLabel_->setText(tr("%1 megoldás").arg(all));
  } else {
    shownCountLabel_->setText(
        tr("%1 / %2 megoldás").arg(locale.toString(static_cast<qlonglong>(shown)), all));
  }
  shownCountLabel_->setAccessibleName(shownCountLabel_->text());
  fixBar_->setVisible(grid_->model() == resultsModel_);
  LayOut();
}

int ResultsWindow::LayOutFixBar(int width) {
  constexpr int kLineHeight = 24, kSpacing = 6;
  int left = 0, top = 0;
  auto place = [&](QWidget* widget) {
    const int wide = std::min(widget->sizeHint().width(), width);
    if (left > 0 && left + wide > width) {
      left = 0;
      top += kLineHeight + kResultsBarGap;
    }
    widget->setGeometry(left, top, wide, kLineHeight);
    left += wide + kSpacing;
  };
  for (QPushButton* button : removeFixButtons_) place(button);
  place(shownCountLabel_);
  return top + kLineHeight;
}

std::int64_t ResultsWindow::SelectedRow() const {
  const QModelIndexList picked = grid_->selectionModel()->selectedIndexes();
  return picked.isEmpty() || picked.first().row() < 1 ? 1 : picked.first().row();
}

std::optional<PrintTable> ResultsWindow::AskWhatToPrint() {
  // Refused as Export refuses it, before the choice asks about nothing.
  if (view_.shownSchedules() == 0) {
    throw Exception(
        QCoreApplication::translate("ResultsView", "Nincs exportálható megoldás").toStdString());
  }
  if (!printChoice_->Execute(view_.shownSchedules())) return std::nullopt;
  PrintTable table;
  if (!printChoice_->tableChosen()) {
    const std::int64_t row = SelectedRow();
    table = SchedulePrint(view_.ExamsOf(row), row);
    // The timeline as the window draws it, the pinned schedules too.
    table.timeline = timeline_->timeline();
  } else {
    std::vector<std::int64_t> rows;
    const std::int64_t count =
        std::min<std::int64_t>(printChoice_->tableRows(), view_.shownSchedules());
    for (std::int64_t row = 1; row <= count; ++row) rows.push_back(view_.StoreRow(row));
    table = ScheduleTablePrint(results_, rows);
  }
  table.heading = PrintHeading(PrintContextOf(results_, view_, orderSelector_->currentText(),
                                              planFileName_ ? planFileName_() : ""));
  return table;
}

void ResultsWindow::Print() {
  const std::optional<PrintTable> table = AskWhatToPrint();
  if (!table) return;
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(LocalePageSize(QLocale()));
  printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
  printer.setDocName(QString::fromStdString(table->title));
  QPrintDialog dialog(&printer, this);
  dialog.setObjectName("printDialog");
  if (dialog.exec() != QDialog::Accepted) return;
  WaitCursor wait;
  if (!PaintTable(printer, *table)) {
    throw Exception(tr("A nyomtató nem fogadta a lapokat.").toStdString());
  }
}

void ResultsWindow::SavePdf() {
  const std::optional<PrintTable> table = AskWhatToPrint();
  if (!table || !pdfDialog_.Execute()) return;
  WaitCursor wait;
  SavePdfFile(pdfDialog_.fileName().toStdString(), PdfBytes(*table, LocalePageSize(QLocale())),
              planFileName_ ? planFileName_() : "");
}

void ResultsWindow::SaveCsv() {
  if (!csvDialog_.Execute()) return;
  WaitCursor wait;
  SaveResultsCsv(csvDialog_.fileName().toStdString(), results_,
                 {view_.shownSchedules(), [this](std::int64_t row) { return view_.StoreRow(row); }},
                 planFileName_ ? planFileName_() : "",
                 CsvDialectFor(QLocale().decimalPoint().toStdString()));
}

void ResultsWindow::showPrepDaysRule(PrepDaysRule rule) {
  setWindowTitle(QString::fromUtf8("Kimenet – ") + QString::fromStdString(PrepDaysRuleLine(rule)));
}

void ResultsWindow::showResults() {
  // Until the first Generate the grid shows its own empty cells.
  if (grid_->model() != resultsModel_) {
    grid_->setModel(resultsModel_);
    connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this, Handler([this] {
              ShowRetakeNote();
              emit selectionShown();
            }));
  }
  // A new Generate starts in found order; the selector's choice comes back.
  if (orderSelector_->currentIndex() > 0) Application::RunHandler([this] { ChangeOrder(); });
  // ... and no date fixed.
  RefreshFixBar();
  for (int column = 0; column < resultsModel_->columnCount(); ++column) {
    grid_->fitColumnToTexts(column, resultsModel_->columnTexts(column));
  }
  LayOut();
  FitWidthToColumns();
  MoveOntoScreen(*this);
  if (resultsModel_->rowsCutForMemory()) Application::ShowError(kRowsOutOfMemoryMessage);
  open_ = true;
  emit selectionShown();
  exec();
  open_ = false;
  emit selectionShown();
}

std::vector<DaySerial> ResultsWindow::selectedDates() const {
  if (!open_ || view_.shownSchedules() == 0 || results_.ColumnCount() == 0) return {};
  std::vector<DaySerial> dates;
  for (const CalendarExam& exam : view_.ExamsOf(SelectedRow())) dates.push_back(exam.date);
  return dates;
}

// Wide enough for every column, up to the screen's width; a size the user
// gave the window stays for the runs after.
void ResultsWindow::FitWidthToColumns() {
  if (width() != fittedWidth_) return;
  int wanted =
      LayOutResults(width(), height(), results_.Width(), grid_->widthForAllColumns()).gridLeft +
      grid_->widthForAllColumns() + kResultsRightMargin;
  if (const QScreen* screen = this->screen()) {
    const int frame = frameGeometry().width() - width();
    wanted = std::min(wanted, screen->availableGeometry().width() - frame);
  }
  wanted = std::max(wanted, minimumWidth());
  fittedWidth_ = wanted;
  if (wanted != width()) resize(wanted, height());
}

void ResultsWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (grid_->model() == resultsModel_) LayOut();
}

void ResultsWindow::LayOutTimelineArea() {
  if (timeline_->timeline().days.empty()) {
    timelineArea_->hide();
    return;
  }
  // Below the file buttons, as wide as the window lets it be.
  const int top = csvButton_->geometry().bottom() + 8;
  timelineArea_->setGeometry(retakeNote_->x(), top, std::max(1, width() - retakeNote_->x() - 8),
                             TimelineHeight());
  timelineArea_->show();
}

int ResultsWindow::TimelineHeight() const {
  if (timeline_->timeline().days.empty()) return 0;
  return timeline_->sizeHint().height() +
         timelineArea_->horizontalScrollBar()->sizeHint().height() + 2;
}

void ResultsWindow::LayOut() {
  const int noteHeight = retakeNote_->fontMetrics().height();
  // The timeline takes its height at the bottom; the rest is laid out as
  // the window would be without it.
  const int timelineBlock = TimelineHeight() > 0 ? TimelineHeight() + 8 : 0;
  const int above = height() - timelineBlock;
  ResultsLayout layout = LayOutResults(width(), above, results_.Width(), 0);
  const int barHeight = LayOutFixBar(layout.barWidth);
  layout = LayOutResults(width(), above, results_.Width(), 0, barHeight, noteHeight);
  // A tall bar needs a taller window; laid out as that already, whenever the
  // window system resizes it.
  setMinimumHeight(layout.leastClientHeight + timelineBlock);
  const int clientHeight = std::max(above, layout.leastClientHeight);
  layout = LayOutResults(width(), clientHeight, results_.Width(), 0, barHeight, noteHeight);
  // Whether the rows need a vertical scroll bar depends on the grid's height.
  grid_->resize(grid_->width(), layout.gridHeight);
  layout = LayOutResults(width(), clientHeight, results_.Width(), grid_->widthForAllColumns(),
                         barHeight, noteHeight);
  fixBar_->setGeometry(layout.barLeft, layout.barTop, layout.barWidth, barHeight);
  grid_->setGeometry(layout.gridLeft, layout.gridTop, layout.gridWidth, layout.gridHeight);
  okButton_->move(layout.okLeft, layout.okTop);
  exportButton_->move(layout.okLeft + 80, layout.okTop);
  // The file buttons in a row below, from under Ok.
  printButton_->move(layout.okLeft, layout.okTop + 30);
  pdfButton_->move(layout.okLeft + 80, layout.okTop + 30);
  csvButton_->move(layout.okLeft + 160, layout.okTop + 30);
  compareButton_->move(layout.okLeft + 160, layout.okTop);
  // Under the grid, as wide as the window lets it be.
  retakeNote_->setGeometry(layout.gridLeft, layout.noteTop,
                           std::max(1, width() - layout.gridLeft - 8),
                           retakeNote_->fontMetrics().height());
  ShowRetakeNote();
  LayOutTimelineArea();
}

}  // namespace dorvena
