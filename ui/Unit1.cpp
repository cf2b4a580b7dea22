#include "ui/Unit1.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <cstdint>
#include <optional>

#include "plan/plan.h"
#include "planfile/commands.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/integers.h"
#include "platform/widgets/application.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/day_button.h"
#include "platform/widgets/drop_down.h"
#include "platform/widgets/lines_memo.h"
#include "search/generate.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"

namespace dorvena {

namespace {
constexpr int kDayButtonWidth = 60;
constexpr int kDayButtonHeight = 50;

EditableDropDown* MakeDropDown(QWidget* parent, int left, int width, const QStringList& entries,
                               const QString& text) {
  auto* box = new EditableDropDown(parent);
  box->setGeometry(left, 32, width, 21);
  for (const QString& entry : entries) box->appendItem(entry);
  box->setText(text);
  return box;
}

QStringList YearEntries() {
  QStringList years;
  for (int year = 2003; year <= 2020; ++year) years.append(QString::number(year));
  return years;
}

QString Text(const std::string& text) { return QString::fromStdString(text); }
std::string Text(const QString& text) { return text.toStdString(); }
}  // namespace

Talap::Talap(Plan& plan, const FormatSettings& settings, MessageSink& messages, QWidget* parent)
    : QMainWindow(parent), plan_(plan), settings_(settings), messages_(messages) {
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
  day31Button = new DayButton(31, client);
  // Tab goes through the days in their order, then on to Generate.
  QWidget* before = Button2;
  for (int day = 1; day <= 31; ++day) {
    DayButton* button = ButtonForDay(day);
    button->hide();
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
  connect(About1, &QAction::triggered, this, Handler([this] { About1Click(); }), kAfterwards);

  move(197, 112);
  resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
}

void Talap::SetWindows(TForm2* form2, TForm3* form3, TForm4* form4) {
  Form2 = form2;
  Form3 = form3;
  Form4 = form4;
}

DayButton* Talap::ButtonForDay(int day) const {
  if (day == 31) return day31Button;
  return dayButtons[(day - 1) % 6 + 1][(day - 1) / 6 + 1];
}

ShownMonth Talap::shownMonth() const { return {ComboBox1->itemIndex(), ComboBox2->itemIndex()}; }

void Talap::FormActivate() {
  outputFileName = Text(Form2->Edit1->text());
  if (outputFileName == TForm2::kFileNamePlaceholder) outputFileName = "dorvena.txt";
  ComboBox1->setItemIndex(0);
  ComboBox2->setItemIndex(0);

  const QStringList lines = Form2->Memo1->lines();
  for (qsizetype i = 1; i < lines.size(); ++i) tantargybox->appendItem(lines[i]);

  constexpr ShownMonth kJanuary2003{0, 0};
  for (int column = 1; column <= 6; ++column) {
    for (int row = 1; row <= 5; ++row) {
      dayButtons[column][row]->setGeometry(90 + (column - 1) * kDayButtonWidth,
                                           60 + (row - 1) * kDayButtonHeight, kDayButtonWidth,
                                           kDayButtonHeight);
    }
  }
  day31Button->setGeometry(240, 310, kDayButtonWidth, kDayButtonHeight);
  for (int day = 1; day <= 31; ++day) {
    DayButton* button = ButtonForDay(day);
    button->setEnabled(true);
    button->setCaption(Text(DateToStr(ShownDate(kJanuary2003, day), settings_)));
    button->show();
  }

  // No commit: marks made on the previous subject since its last commit are lost.
  tantargybox->setItemIndex(0);
  plan_.Restore(tantargybox->itemIndex() + 1);
  valtoz();
}

void Talap::valtoz() {
  RefreshCalendar(plan_, shownMonth(), settings_, [this](int day, const DayCell& cell) {
    DayButton* button = ButtonForDay(day);
    button->setCaption(Text(cell.caption));
    button->setAccessibleName(Text(DayName(shownMonth(), day, cell.caption == kMarkedCaption)));
    button->setEnabled(cell.enabled);
  });
}

void Talap::Gombclick(DayButton* button) {
  const std::string caption =
      ClickDay(plan_, shownMonth(), button->day(), Text(button->text()), settings_);
  button->setCaption(Text(caption));
  button->setAccessibleName(Text(DayName(shownMonth(), button->day(), caption == kMarkedCaption)));
}

void Talap::ComboBox1Change() { valtoz(); }

void Talap::ComboBox2Change() { valtoz(); }

void Talap::Button2Click() {
  if (ComboBox2->itemIndex() == 11) {
    ComboBox2->setItemIndex(0);
    ComboBox1->setItemIndex(ComboBox1->itemIndex() + 1);
  } else {
    ComboBox2->setItemIndex(ComboBox2->itemIndex() + 1);
  }
  valtoz();
}

void Talap::Button3Click() {
  if (ComboBox2->itemIndex() == 0) {
    ComboBox2->setItemIndex(11);
    ComboBox1->setItemIndex(ComboBox1->itemIndex() - 1);
  } else {
    ComboBox2->setItemIndex(ComboBox2->itemIndex() - 1);
  }
  valtoz();
}

void Talap::tantargyboxChange() {
  plan_.CommitDates();
  // A text that is no integer ends the handler here, the old subject current.
  plan_.SetPrepDays(plan_.currentSubject(), StrToInt(Text(Edit1->text())));
  plan_.CommitCount();
  plan_.Restore(tantargybox->itemIndex() + 1);
  Edit1->setText(Text(IntToStr(plan_.prepDays(plan_.currentSubject()))));
  valtoz();
}

void Talap::UpDown1ChangingEx(SpinDirection direction) {
  int days = 7;
  try {
    days = StrToInt(Text(Edit1->text()));
  } catch (const EConvertError&) {
    Edit1->setText("7");
  }
  // 32-bit arithmetic that wraps, so the largest value plus one becomes 1 below.
  const auto step = static_cast<std::uint32_t>(direction == SpinDirection::Up ? 1 : -1);
  days = static_cast<int>(static_cast<std::uint32_t>(days) + step);
  if (days <= 0) days = 1;
  Edit1->setText(Text(IntToStr(days)));
}

void Talap::Settings1Click() {
  Form2->setEnabled(true);
  Form2->show();
  Form2->raise();
  Form2->activateWindow();
  hide();
  setEnabled(false);
}

void Talap::About1Click() { Form3->exec(); }

void Talap::Exit1Click() { close(); }

std::vector<std::string> Talap::SubjectNames() const {
  std::vector<std::string> names;
  for (int i = 0; i < tantargybox->count(); ++i) names.push_back(Text(tantargybox->itemText(i)));
  return names;
}

void Talap::Button4Click() {
  GenerateOutcome outcome;
  {
    ResultsModel::Update update(Form4->resultsModel);
    outcome = Generate(plan_, SubjectNames(), Text(Edit1->text()), outputFileName, settings_,
                       messages_, Form4->results);
  }
  solutionCounter = outcome.search.solutionCounter;
  if (outcome.showResults) Form4->ShowResults();
}

// The preparation-days box and the shown month stay as they are.
void Talap::New1Click() {
  plan_.Reset();
  tantargybox->clear();
  tantargybox->setText({});
  valtoz();
}

void Talap::Save1Click() {
  std::optional<std::string> fileName;
  if (SaveDialog1.Execute()) fileName = Text(SaveDialog1.fileName());
  SavePlan(plan_, SubjectNames(), Text(Edit1->text()), fileName, settings_, messages_);
}

// Nothing changes until the whole file has been read.
void Talap::Load1Click() {
  if (!OpenDialog1.Execute()) return;
  std::vector<std::string> names;
  const auto boxText =
      LoadPlan(plan_, names, Text(Edit1->text()), Text(OpenDialog1.fileName()), settings_);
  if (!boxText) return;
  tantargybox->clear();
  tantargybox->setText({});
  for (const std::string& name : names) tantargybox->appendItem(Text(name));
  tantargybox->setItemIndex(0);
  Edit1->setText(Text(*boxText));
  valtoz();
}

void Talap::closeEvent(QCloseEvent* event) {
  event->accept();
  emit closed();
}

}  // namespace dorvena
