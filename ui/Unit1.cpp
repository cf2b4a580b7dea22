/*
 * Builds the main window and turns its clicks, selections and menu commands into calls on the
 * model. Commands that touch the plan go through Run, which copies the controls into model_, runs
 * the command and writes the model back. The day buttons take another path: the callback given to
 * the model in the constructor sets their captions and enabled state directly. setWindows must
 * come before FormActivate and before the handlers that open another window, as the form pointers
 * start out null. The event loop keeps running during Generate, so generating_ makes valtoz put
 * its refresh off until the search is over.
 */
#include "ui/Unit1.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <optional>

#include "platform/widgets/application.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/day_button.h"
#include "platform/widgets/drop_down.h"
#include "platform/widgets/lines_memo.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/progress_window.h"
#include "search/results_store.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"

namespace dorvena {

namespace {
constexpr int kDayButtonWidth = 60;
constexpr int kDayButtonHeight = 50;

// The text is set after the entries and need not be one of them: the month box starts out showing
// "Month", and the subject box has no entries at all.
EditableDropDown* MakeDropDown(QWidget* parent, int left, int width, const QStringList& entries,
                               const QString& text) {
  auto* box = new EditableDropDown(parent);
  box->setGeometry(left, 32, width, 21);
  for (const QString& entry : entries) box->appendItem(entry);
  box->setText(text);
  return box;
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The seconds are cut, not rounded, and the minutes do not roll over into hours: 125.9 gives
// "2:05" and 3661 gives "61:01".
ProgressLines GenerateProgressLines(std::int64_t found, double seconds) {
  const auto whole = static_cast<long long>(seconds);
  return {QString::fromUtf8("Talált megoldások: %1").arg(found),
          QString::fromUtf8("Eltelt idő: %1:%2")
              .arg(whole / 60)
              .arg(whole % 60, 2, 10, QLatin1Char('0'))};
}
// The argument's type picks the direction between the two Text overloads, both by way of UTF-8: a
// QString gives a std::string and the other way round.
std::string Text(const QString& text) { return text.toStdString(); }

QStringList YearEntries() {
  QStringList years;
  for (const std::string& year : MainWindowModel::YearEntries()) years.append(Text(year));
  return years;
}
}  // namespace

Talap::Talap(Plan& plan, ResultsStore& results, const FormatSettings& settings,
             MessageSink& messages, QWidget* parent)
    : QMainWindow(parent),
      results_(results),
      settings_(settings),
      model_(plan, settings, messages, [this](int day, const DayCell& cell) {
        // The callback looks up buttons that the constructor's body makes later, so the model may
        // call it only after they exist.
        ShowCaption(ButtonForDay(day), cell.caption);
        ButtonForDay(day)->setEnabled(cell.enabled);
      }) {
  setWindowTitle("Dorvena");
  auto* client = new QWidget(this);
  setCentralWidget(client);

  Label1 = MakeLabel(client, QString::fromUtf8("Tantárgyak/Subjects"), 104, 8, 13);
  Label2 = MakeLabel(client, QString::fromUtf8("Years/év"), 240, 8, 13);
  Label3 = MakeLabel(client, QString::fromUtf8("Month/hónap"), 304, 8, 13);
  // The month box is wider than designed, so "September" shows whole; what
  // stands right of it moves along.
  Label4 = MakeLabel(client, QString::fromUtf8("Felk. idő"), 410, 8);
  Button3 = MakeButton(client, "<<==", 56, 32, 49, 25);
  tantargybox = MakeDropDown(client, 112, 129, {}, "tantargyak/subject");
  ComboBox1 = MakeDropDown(client, 248, 57, YearEntries(), "2003");
  // The order of the entries matters: the model works with the selected index, January being 0.
  ComboBox2 = MakeDropDown(client, 312, 93,
                           {"January", "February", "March", "April", "May", "June", "July",
                            "August", "September", "October", "November", "December"},
                           "Month");
  Edit1 = MakeEdit(client, "7", 412, 32, 25, 21);
  UpDown1 = new SpinArrows(client);
  UpDown1->setGeometry(436, 32, 17, 25);
  Button2 = MakeButton(client, "==>>", 460, 32, 49, 25);
  Button4 = MakeButton(client, "Generate!", 232, 368, 75, 25);
  // What screen readers call the controls; each label speaks for its control.
  const std::pair<QWidget*, const char*> spoken[] = {
      {Button3, "Previous month"}, {tantargybox, "Subject"},
      {ComboBox1, "Year"},         {ComboBox2, "Month"},
      {Edit1, "Preparation days"}, {UpDown1, "Change preparation days"},
      {Button2, "Next month"}};
  for (const auto& [control, name] : spoken) control->setAccessibleName(name);
  Label1->setBuddy(tantargybox);
  Label2->setBuddy(ComboBox1);
  Label3->setBuddy(ComboBox2);
  Label4->setBuddy(Edit1);

  for (int column = 1; column <= 6; ++column) {
    for (int row = 1; row <= 5; ++row) {
      dayButtons[column][row] = new DayButton(DayNumber(column, row), client);
    }
  }
  // The six by five grid holds days 1 to 30, so the last day has a button outside the array.
  day31Button = new DayButton(31, client);
  // Tab goes through the days in their order, then on to Generate.
  QWidget* before = Button2;
  for (int day = 1; day <= 31; ++day) {
    DayButton* button = ButtonForDay(day);
    // Kept out of sight until FormActivate has placed the button.
    button->hide();
    // button is captured by value, since the local variable is gone by the time a click arrives.
    connect(button, &QPushButton::clicked, this, Handler([this, button] { Gombclick(button); }));
    setTabOrder(before, button);
    before = button;
  }
  setTabOrder(before, Button4);

  File1 = menuBar()->addMenu("&File");
  New1 = File1->addAction("&New");
  Save1 = File1->addAction("&Save");
  Load1 = File1->addAction("&Load");
  Exit1 = File1->addAction("E&xit");
  Options1 = menuBar()->addMenu("&Options");
  Settings1 = Options1->addAction("&Settings");
  CheckPlan1 = Options1->addAction(QString::fromUtf8("&Check plan…"));
  Help1 = menuBar()->addMenu("&Help");
  About1 = Help1->addAction("&About");
  Help2 = Help1->addAction("&Help");

  connect(Button2, &QPushButton::clicked, this, Handler([this] { Button2Click(); }));
  connect(Button3, &QPushButton::clicked, this, Handler([this] { Button3Click(); }));
  connect(Button4, &QPushButton::clicked, this, Handler([this] { Button4Click(); }));
  connect(tantargybox, &EditableDropDown::changed, this, Handler([this] { tantargyboxChange(); }));
  connect(ComboBox1, &EditableDropDown::changed, this, Handler([this] { ComboBox1Change(); }));
  connect(ComboBox2, &EditableDropDown::changed, this, Handler([this] { ComboBox2Change(); }));
  connect(UpDown1, &SpinArrows::changingEx, this,
          Handler<SpinDirection>([this](SpinDirection d) { UpDown1ChangingEx(d); }));
  // Menu commands run once the call that chose them has returned: a screen
  // reader choosing Load must not wait on the file dialog it opens.
  constexpr auto kAfterwards = Qt::QueuedConnection;
  connect(New1, &QAction::triggered, this, Handler([this] { New1Click(); }), kAfterwards);
  connect(Save1, &QAction::triggered, this, Handler([this] { Save1Click(); }), kAfterwards);
  connect(Load1, &QAction::triggered, this, Handler([this] { Load1Click(); }), kAfterwards);
  connect(Exit1, &QAction::triggered, this, Handler([this] { Exit1Click(); }), kAfterwards);
  connect(Settings1, &QAction::triggered, this, Handler([this] { Settings1Click(); }), kAfterwards);
  connect(CheckPlan1, &QAction::triggered, this, Handler([this] { CheckPlan1Click(); }), kAfterwards);
  connect(About1, &QAction::triggered, this, Handler([this] { About1Click(); }), kAfterwards);

  move(197, 112);
  // The window's height includes the menu bar, so the bar's height is added to leave the client
  // area its full 406 pixels.
  resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
}

// Only the pointers are kept, so the windows must stay alive as long as this one may use them.
void Talap::setWindows(TForm2* form2, TForm3* form3, TForm4* form4, TForm5* form5) {
  Form2 = form2;
  Form3 = form3;
  Form4 = form4;
  Form5 = form5;
}

// Days run along the rows, six to a row: day 14 gives 13 % 6 + 1 = 2 and 13 / 6 + 1 = 3, so column
// 2, row 3. Day 31 would come out as row 6, past the end of the array, and is answered first. The
// day must be from 1 to 31; nothing checks it.
DayButton* Talap::ButtonForDay(int day) const {
  if (day == 31) return day31Button;
  return dayButtons[(day - 1) % 6 + 1][(day - 1) / 6 + 1];
}

// A reader hears the day's date also when the caption says "Vizsga".
void Talap::ShowCaption(DayButton* button, const std::string& caption) {
  button->setCaption(Text(caption));
  // The date comes from the model's month, not from the boxes, which get a new month only after
  // the command has run.
  button->setAccessibleName(
      Text(DayName(model_.shownMonth(), button->day(), caption == kMarkedCaption)));
}

// Numbers run from 1 to 4. Any other makes at() throw, 0 too, as it wraps round to a huge index.
QLabel* Talap::label(int number) const {
  const std::array<QLabel*, 4> labels{Label1, Label2, Label3, Label4};
  return labels.at(static_cast<std::size_t>(number - 1));
}

ShownMonth Talap::shownMonth() const { return {ComboBox1->itemIndex(), ComboBox2->itemIndex()}; }

void Talap::ReadControls() {
  model_.yearIndex = ComboBox1->itemIndex();
  model_.monthIndex = ComboBox2->itemIndex();
  DropDownState& subjects = model_.subjects;
  subjects.entries.clear();
  for (int i = 0; i < tantargybox->count(); ++i) {
    subjects.entries.push_back(Text(tantargybox->itemText(i)));
  }
  // Text and index are read separately because the box can be typed into, so its text need not be
  // that of the selected entry.
  subjects.text = Text(tantargybox->text());
  subjects.index = tantargybox->itemIndex();
  model_.prepDaysText = Text(Edit1->text());
}

void Talap::WriteControls() {
  // Set only what changed: setting a selector's index also sets its text.
  if (ComboBox1->itemIndex() != model_.yearIndex) ComboBox1->setItemIndex(model_.yearIndex);
  if (ComboBox2->itemIndex() != model_.monthIndex) ComboBox2->setItemIndex(model_.monthIndex);
  const DropDownState& subjects = model_.subjects;
  const int shown = tantargybox->count();
  // True while the box's entries are the beginning of the model's list, so that only the rest has
  // to be appended. With A, B in the box and A, B, C in the model, only C is added; with A, C in
  // the model, the second entry differs and the box is filled anew. A box with more entries than
  // the model fails at once, which also keeps the index below in range.
  bool prefix = shown <= static_cast<int>(subjects.entries.size());
  for (int i = 0; prefix && i < shown; ++i) {
    prefix = Text(tantargybox->itemText(i)) == subjects.entries[static_cast<std::size_t>(i)];
  }
  if (!prefix) tantargybox->clear();
  for (std::size_t i = prefix ? static_cast<std::size_t>(shown) : 0; i < subjects.entries.size();
       ++i) {
    tantargybox->appendItem(Text(subjects.entries[i]));
  }
  // The index waits until the entries it points at are there, and the text comes last because
  // setting the index would replace it.
  if (tantargybox->itemIndex() != subjects.index) tantargybox->setItemIndex(subjects.index);
  if (Text(tantargybox->text()) != subjects.text) tantargybox->setText(Text(subjects.text));
  if (Text(Edit1->text()) != model_.prepDaysText) Edit1->setText(Text(model_.prepDaysText));
}

template <typename Command>
void Talap::Run(Command command) {
  // This overwrites the model's indexes, subjects and preparation days, so a Run started inside
  // another command would undo changes that have not reached the controls yet. It stands before
  // the guard: if reading fails, nothing is written back.
  ReadControls();
  struct ShowAfterwards {
    Talap& window;
    ~ShowAfterwards() { window.WriteControls(); }
  } show{*this};
  command();
}

// Takes the settings window's present contents on each call and hands them to the model. Form2
// must be set by then.
void Talap::FormActivate() {
  const std::string fileName = Form2->outputFileName();
  const std::vector<std::string> lines = Form2->subjectLines();
  Run([&] {
    // The buttons are placed once the window is first shown; the calendar
    // refresh then gives them their captions.
    for (int column = 1; column <= 6; ++column) {
      for (int row = 1; row <= 5; ++row) {
        // The last button, column 6 and row 5, starts at 90 + 5 * 60 = 390 and 60 + 4 * 50 = 260,
        // so the grid ends at 450 across and 310 down.
        dayButtons[column][row]->setGeometry(90 + (column - 1) * kDayButtonWidth,
                                             60 + (row - 1) * kDayButtonHeight, kDayButtonWidth,
                                             kDayButtonHeight);
      }
    }
    // Directly under the fifth row, and centred: the grid's middle is at 270, and this button
    // reaches from 240 to 300.
    day31Button->setGeometry(240, 310, kDayButtonWidth, kDayButtonHeight);
    constexpr ShownMonth kJanuary2003{0, 0};
    for (int day = 1; day <= 31; ++day) {
      DayButton* button = ButtonForDay(day);
      button->setEnabled(true);
      // January has 31 days, so each button has a valid date to show.
      button->setCaption(Text(DateToStr(ShownDate(kJanuary2003, day), settings_)));
      button->show();
    }
    model_.Activate(lines, fileName);
  });
}

void Talap::valtoz() {
  // A locale change reaches here from the event loop, which runs while a
  // search does; the refresh waits for the search's end.
  if (generating_) {
    // One flag is enough: however many requests come in during a search, Button4Click makes a
    // single refresh for them, from the controls as they are then.
    refreshAfterGenerate_ = true;
    return;
  }
  Run([&] { model_.Refresh(); });
}

void Talap::Gombclick(DayButton* button) {
  // The model is given the button's present caption and returns the new one; if it throws, the
  // button keeps the old caption.
  Run([&] { ShowCaption(button, model_.ClickDay(button->day(), Text(button->text()))); });
}

void Talap::ComboBox1Change() { valtoz(); }

void Talap::ComboBox2Change() { valtoz(); }

void Talap::Button2Click() {
  Run([&] { model_.NextMonth(); });
}

void Talap::Button3Click() {
  Run([&] { model_.PreviousMonth(); });
}

void Talap::tantargyboxChange() {
  Run([&] { model_.SwitchSubject(); });
}

void Talap::UpDown1ChangingEx(SpinDirection direction) {
  // The arrows hold no number themselves: the model steps the text just read from Edit1, and
  // WriteControls puts the result back.
  Run([&] { model_.StepPrepDays(direction == SpinDirection::Up); });
}

// The settings window is shown before this one hides. This window stays hidden and disabled until
// TForm2::FormClose shows and enables it again.
void Talap::Settings1Click() {
  Form2->setEnabled(true);
  Form2->show();
  Form2->raise();
  Form2->activateWindow();
  hide();
  setEnabled(false);
}

// The check runs the search, up to its time limit, on this thread.
void Talap::CheckPlan1Click() {
  std::vector<std::string> sentences;
  {
    // The inner block ends the wait cursor before the Check plan window opens.
    WaitCursor wait;
    Run([&] { sentences = model_.CheckPlan(); });
  }
  Form5->showDiagnosis(sentences);
}

void Talap::About1Click() { Form3->exec(); }

// close() leads to closeEvent, so leaving by the menu emits closed() too.
void Talap::Exit1Click() { close(); }

void Talap::Button4Click() {
  GenerateOutcome outcome;
  {
    // Made first and destroyed last in this block, so it encloses everything Generate does to the
    // results store and is over before Form4 shows the results.
    ResultsModel::Update update(Form4->resultsModel());
    // The search runs beside the event loop; the window shows its progress.
    auto beside = [this](const std::function<void()>& generate,
                         MainWindowModel::Progress& progress) {
      RunWithProgress(
          this, QString::fromUtf8(kApplicationTitle), generate,
          [&progress](double seconds) {
            // Relaxed order will do, as the count is only displayed and no other data is read on
            // the strength of it.
            return GenerateProgressLines(progress.found.load(std::memory_order_relaxed), seconds);
          },
          [&progress] { progress.stop.store(true); });
    };
    // Reset by done also when the search throws; a flag left set would make valtoz put off every
    // later refresh. done outlives Run, so the flag still holds while the controls are written
    // back.
    generating_ = true;
    struct Done {
      bool& flag;
      ~Done() { flag = false; }
    } done{generating_};
    Run([&] { outcome = model_.Generate(&results_, beside); });
  }
  if (refreshAfterGenerate_) {
    // This has to follow the block above: with generating_ still true, valtoz would only set the
    // flag again.
    refreshAfterGenerate_ = false;
    valtoz();
  }
  // Stored first, because showResults returns only when the results window is closed.
  solutionCounter_ = outcome.search.solutionCounter;
  if (outcome.showResults) Form4->showResults();
}

void Talap::New1Click() {
  Run([&] { model_.New(); });
}

void Talap::Save1Click() {
  std::optional<std::string> fileName;
  // After a cancelled dialog fileName stays empty, yet Save is still called and told so;
  // Load1Click returns at once instead.
  if (SaveDialog1.Execute()) fileName = Text(SaveDialog1.fileName());
  Run([&] { model_.Save(fileName); });
}

void Talap::Load1Click() {
  // The dialog runs outside Run, so the controls are read only once it has closed.
  if (!OpenDialog1.Execute()) return;
  const std::string fileName = Text(OpenDialog1.fileName());
  Run([&] { model_.Load(fileName); });
}

void Talap::closeEvent(QCloseEvent* event) {
  event->accept();
  emit closed();
}

}  // namespace dorvena
