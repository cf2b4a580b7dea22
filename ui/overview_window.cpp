/*
 * Shows the month that LayOutOverview describes as 42 day cells with a button for each subject on
 * a day. ShowMonth is the one path to the screen: it asks the subjects_ callback for fresh data,
 * combines it with the stored counts_ and outlined_, and hands each cell its day, which rebuilds
 * that cell's chips. Choosing a chip by mouse or keyboard ends in the cell's chipChosen signal,
 * which the window passes on. The cells never move focus or change month themselves; they emit
 * moveRequested and the window's MoveFocus does both. Open must lay out a month before Refresh has
 * one to repeat.
 */
#include "ui/overview_window.h"

#include <QAccessible>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/runtime/spelled_dates.h"
#include "platform/widgets/application.h"
#include "timeline/subject_colours.h"

namespace dorvena {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The palette's own base colour decides, so the subject colours follow the palette the widget
// really has.
bool DarkPalette(const QPalette& palette) {
  return palette.color(QPalette::Base).lightness() < 128;
}

QColor ColourOf(Rgb rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

// Slots count from 1, while SubjectColour is given an index from 0. Chips and legend both come
// through here, so a subject has the same colour in both.
QColor SubjectQColour(int slot, const QPalette& palette) {
  return ColourOf(SubjectColour(slot - 1, DarkPalette(palette)));
}

// A tint of the base colour towards the text colour, for weekends.
QColor Tinted(const QPalette& palette, double share) {
  const QColor base = palette.color(QPalette::Base);
  const QColor text = palette.color(QPalette::Text);
  // Each channel moves by share of the way from base to text: from a white base (255) towards
  // black text (0), a share of 0.08 gives 234.6, cut to 234. On a dark palette the same sum
  // lightens.
  const auto mix = [share](int a, int b) { return static_cast<int>(a + (b - a) * share); };
  return QColor(mix(base.red(), text.red()), mix(base.green(), text.green()),
                mix(base.blue(), text.blue()));
}

// sizeHint and paintEvent both use these two, so that the room asked for is the room the drawing
// needs.
constexpr int kChipPadding = 3;
constexpr int kBarHeight = 2;

}  // namespace

DaySerial SystemToday() {
  const QDate today = QDate::currentDate();
  return EncodeDate(today.year(), today.month(), today.day());
}

// Keeps its own copy of the chip. The button takes no focus: keyboard focus stays on the day cell,
// which clicks the button itself.
OverviewChipButton::OverviewChipButton(const OverviewChip& chip, DaySerial date,
                                       std::int64_t schedules, QWidget* parent)
    : QPushButton(parent), chip_(chip), date_(date), schedules_(schedules) {
  setObjectName("overviewChip");
  setFocusPolicy(Qt::NoFocus);
  setFlat(true);
  setCursor(Qt::PointingHandCursor);
  const QString name = Text(chip.name);
  // paintEvent draws from chip_ and not from this text, which serves sizeHint for the width.
  setText(chip.count ? QString("%1 %2").arg(name).arg(*chip.count) : name);
  const QString spoken = Text(OverviewChipName(chip));
  setAccessibleName(spoken);
  setAccessibleDescription(OverviewWindow::tr("Megmutatja a tantárgyat és a hónapot a főablakban"));
  setToolTip(spoken);
}

// With text 50 wide and 16 high the hint is 58 by 24: padding of 3 on each side, 2 more across for
// the box's inset, and 2 more down for the bar.
QSize OverviewChipButton::sizeHint() const {
  const QFontMetrics metrics = fontMetrics();
  return {metrics.horizontalAdvance(text()) + 2 * kChipPadding + 2,
          metrics.height() + 2 * kChipPadding + kBarHeight};
}

void OverviewChipButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor colour = SubjectQColour(chip_.subject, palette());
  const Rgb rgb{colour.red(), colour.green(), colour.blue()};
  // Inset by one pixel so that the antialiased edge and the outline are not cut off at the
  // widget's border.
  QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawRoundedRect(box, 3, 3);
  if (chip_.outlined) {
    // Outlined in the text colour, so it shows on any subject's colour.
    painter.setPen(QPen(palette().color(QPalette::Text), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
  }
  QFont font = this->font();
  font.setStrikeOut(chip_.struck);
  painter.setFont(font);
  painter.setPen(ColourOf(TextColourOn(rgb)));
  // In a chip 24 high this leaves rows 3 to 18 for the text; the bar then takes 19 and 20, with 3
  // pixels of padding under it.
  const QRect textRect =
      rect().adjusted(kChipPadding, kChipPadding, -kChipPadding, -kChipPadding - kBarHeight);
  const QString name = Text(chip_.name);
  // The count keeps its full width at the right and the name is shortened to what remains, so a
  // narrow cell loses letters of the name before digits of the count.
  if (chip_.count) {
    const QString count = QString::number(*chip_.count);
    const int countWidth = fontMetrics().horizontalAdvance(count);
    painter.drawText(textRect, Qt::AlignRight | Qt::AlignVCenter, count);
    painter.drawText(textRect.adjusted(0, 0, -countWidth - kChipPadding, 0),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(name, Qt::ElideRight,
                                              textRect.width() - countWidth - kChipPadding));
    // The share of the schedules that take the date, as a thin bar.
    const double share = schedules_ > 0 ? static_cast<double>(*chip_.count) / schedules_ : 0;
    const QRectF track(textRect.left(), textRect.bottom() + 1, textRect.width(), kBarHeight);
    painter.fillRect(QRectF(track.left(), track.top(), track.width() * std::clamp(share, 0.0, 1.0),
                            track.height()),
                     ColourOf(TextColourOn(rgb)));
  } else {
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(name, Qt::ElideRight, textRect.width()));
  }
}

// The top margin leaves a line free for the day number, which paintEvent draws directly. The
// layout always ends in a stretch that pushes the chips up; setDay relies on it being there.
OverviewDayCell::OverviewDayCell(QWidget* parent)
    : QWidget(parent), chipsLayout_(new QVBoxLayout(this)) {
  setObjectName("overviewDay");
  setFocusPolicy(Qt::ClickFocus);
  setAutoFillBackground(false);
  const int top = fontMetrics().height() + 4;
  chipsLayout_->setContentsMargins(2, top, 2, 2);
  chipsLayout_->setSpacing(1);
  chipsLayout_->addStretch();
  setMinimumSize(fontMetrics().horizontalAdvance("M") * 8, top * 2);
}

// Replaces the cell's whole content, and is also called when only counts or the outline changed.
// The cell itself stays, so focus on it survives a change of month.
void OverviewDayCell::setDay(const OverviewDay& day, std::int64_t schedules) {
  day_ = day;
  // Hidden now: deleted only once the event loop runs, they would still be drawn.
  for (OverviewChipButton* chip : chips_) {
    chip->hide();
    // deleteLater, because this call may come from within the click of one of these very buttons,
    // which must outlive its own signal.
    chip->deleteLater();
  }
  chips_.clear();
  // Deleting a layout item does not delete the widget in it; the buttons were dealt with above.
  // Taking the items out leaves the layout empty, so the new chips start at the top.
  delete chipsLayout_->takeAt(chipsLayout_->count() - 1);  // the stretch
  while (QLayoutItem* item = chipsLayout_->takeAt(0)) delete item;
  for (const OverviewChip& chip : day.chips) {
    auto* button = new OverviewChipButton(chip, day.date, schedules, this);
    // The button is asked for its subject and date at the click, and it keeps both unchanged for
    // as long as it lives.
    connect(button, &QPushButton::clicked, this,
            Handler([this, button] { emit chipChosen(button->chip().subject, button->date()); }));
    chipsLayout_->addWidget(button);
    chips_.push_back(button);
  }
  chipsLayout_->addStretch();
  setAccessibleName(Text(day.accessibleName));
  setToolTip(Text(day.accessibleName));
  update();
  // The focus stays put while the day under it changes, so no focus event tells a screen reader of
  // the new date; this one does.
  if (hasFocus()) {
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
  }
}

// The order matters: the background first, then the grid line, today's frame over it, and the
// focus rectangle last so that nothing covers it. The chips are child widgets and paint themselves
// on top.
void OverviewDayCell::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& colours = palette();
  const QColor background = !day_.inMonth  ? colours.color(QPalette::Window)
                            : day_.weekend ? Tinted(colours, 0.08)
                                           : colours.color(QPalette::Base);
  painter.fillRect(rect(), background);
  painter.setPen(Tinted(colours, 0.25));
  // One pixel less, as drawRect draws its right and bottom lines just outside the given size,
  // where they would be clipped.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  if (day_.today) {
    painter.setPen(QPen(colours.color(QPalette::Highlight), 2));
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
  }
  QFont font = this->font();
  font.setBold(day_.today);
  painter.setFont(font);
  painter.setPen(
      colours.color(day_.inMonth ? QPalette::Active : QPalette::Disabled, QPalette::Text));
  painter.drawText(rect().adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop,
                   QString::number(day_.day));
  if (hasFocus()) {
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect().adjusted(2, 2, -2, -2);
    option.backgroundColor = background;
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
  }
}

// Left and right step by a day, up and down by a week, which is one row of the grid. Other keys go
// to QWidget, which leaves them unaccepted so that a parent can use them.
void OverviewDayCell::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
      emit moveRequested(-1);
      return;
    case Qt::Key_Right:
      emit moveRequested(1);
      return;
    case Qt::Key_Up:
      emit moveRequested(-7);
      return;
    case Qt::Key_Down:
      emit moveRequested(7);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      ChooseChip();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

// One chip is chosen at once; of several, a menu asks which.
void OverviewDayCell::ChooseChip() {
  if (chips_.empty()) return;
  if (chips_.size() == 1) {
    // A real click, so the keyboard takes the same route to chipChosen as the mouse.
    chips_.front()->click();
    return;
  }
  // popup returns at once, so the menu must outlive this function; closing it deletes it.
  auto* menu = new QMenu(this);
  menu->setObjectName("overviewChipMenu");
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (OverviewChipButton* chip : chips_) {
    QAction* action = menu->addAction(chip->accessibleName());
    // The chip is the receiver, so if setDay replaces the chips while the menu is open, the
    // connection goes with the deleted button and the entry then does nothing.
    connect(action, &QAction::triggered, chip, &QPushButton::click);
  }
  menu->popup(mapToGlobal(rect().center()));
}

// The focus rectangle is drawn only in paintEvent, so gaining or losing the focus has to cause a
// repaint.
void OverviewDayCell::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void OverviewDayCell::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

// Builds the controls once, with no month in them yet; later calls only change what they show.
// today_ holds the function and not its result, so a window left open past midnight gets the new
// date at its next layout.
OverviewWindow::OverviewWindow(Subjects subjects, QWidget* parent)
    : QWidget(parent, Qt::Window),
      subjects_(std::move(subjects)),
      today_(SystemToday),
      previousMonthButton_(new QPushButton(tr("<<"), this)),
      monthTitle_(new QLabel(this)),
      nextMonthButton_(new QPushButton(tr(">>"), this)),
      countNote_(new QLabel(this)),
      legend_(new QLabel(this)) {
  setWindowTitle(tr("Áttekintés"));
  setObjectName("overviewWindow");
  setAccessibleName(tr("Áttekintés"));
  previousMonthButton_->setObjectName("overviewPreviousMonthButton");
  previousMonthButton_->setAccessibleName(tr("Előző hónap"));
  previousMonthButton_->setToolTip(tr("Előző hónap"));
  nextMonthButton_->setObjectName("overviewNextMonthButton");
  nextMonthButton_->setAccessibleName(tr("Következő hónap"));
  nextMonthButton_->setToolTip(tr("Következő hónap"));
  monthTitle_->setObjectName("overviewMonthTitle");
  monthTitle_->setAlignment(Qt::AlignCenter);
  QFont titleFont = monthTitle_->font();
  titleFont.setBold(true);
  monthTitle_->setFont(titleFont);
  countNote_->setObjectName("overviewCountNote");
  legend_->setObjectName("overviewLegend");
  legend_->setAccessibleName(tr("Jelmagyarázat"));
  legend_->setWordWrap(true);
  legend_->setTextFormat(Qt::RichText);

  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(previousMonthButton_);
  top->addWidget(monthTitle_, 1);
  top->addWidget(nextMonthButton_);
  layout->addLayout(top);
  auto* grid = new QGridLayout;
  grid->setSpacing(0);
  const std::array<std::string, 7> letters = WeekdayLetters();
  for (int column = 0; column < 7; ++column) {
    auto* label = new QLabel(Text(letters[static_cast<std::size_t>(column)]), this);
    label->setObjectName("overviewWeekday");
    label->setAlignment(Qt::AlignCenter);
    grid->addWidget(label, 0, column);
    grid->setColumnStretch(column, 1);
    weekdayLabels_.push_back(label);
  }
  // Cell i stands for shown_.days[i], and ShowMonth depends on this order. Row 0 has the weekday
  // letters, so i = 9 goes to row 2, column 2, the second week's Wednesday.
  for (int i = 0; i < 42; ++i) {
    auto* cell = new OverviewDayCell(this);
    grid->addWidget(cell, 1 + i / 7, i % 7);
    // The signal carries only a distance, so the lambda adds the cell it starts from.
    connect(cell, &OverviewDayCell::moveRequested, this,
            [this, cell](int days) { MoveFocus(cell, days); });
    connect(cell, &OverviewDayCell::chipChosen, this, &OverviewWindow::chipChosen);
    dayCells_.push_back(cell);
  }
  // The six week rows share the spare height equally; the row of letters keeps its own.
  for (int row = 1; row <= 6; ++row) grid->setRowStretch(row, 1);
  layout->addLayout(grid, 1);
  layout->addWidget(countNote_);
  layout->addWidget(legend_);

  connect(previousMonthButton_, &QPushButton::clicked, this, Handler([this] { PreviousMonth(); }));
  connect(nextMonthButton_, &QPushButton::clicked, this, Handler([this] { NextMonth(); }));
  resize(760, 560);
}

// Goes back to the month of the earliest date each time, whatever month was shown before. The
// layout comes before show, so counts or outlines set while the window was hidden are in the first
// picture.
void OverviewWindow::Open() {
  const CivilDate first = FirstOverviewMonth(subjects_(), today_());
  ShowMonth(first.year, first.month);
  show();
  raise();
  activateWindow();
}

void OverviewWindow::Refresh() { ShowMonth(shown_.year, shown_.month); }

void OverviewWindow::ShowMonth(int year, int month) {
  // Read once and used for both the days and the legend, so the two cannot disagree.
  const std::vector<OverviewSubject> subjects = subjects_();
  // An empty outlined_ means no schedule is selected. The layout copies what it needs, so these
  // pointers are used only during the call.
  shown_ = LayOutOverview(subjects, year, month, today_(), counts_ ? &*counts_ : nullptr,
                          outlined_.empty() ? nullptr : &outlined_);
  monthTitle_->setText(Text(shown_.title));
  monthTitle_->setAccessibleName(Text(shown_.title));
  const std::int64_t schedules = counts_ ? counts_->schedules : 0;
  // Only one day is in the Tab chain, the arrows reach the others: the
  // first of the month, or the one that has the focus.
  OverviewDayCell* focused = nullptr;
  for (std::size_t i = 0; i < dayCells_.size(); ++i) {
    OverviewDayCell* cell = dayCells_[i];
    cell->setDay(shown_.days[i], schedules);
    cell->setFocusPolicy(Qt::ClickFocus);
    // The first day of the month is taken first and a focused cell replaces it. A focused cell
    // that now falls outside the month does not count, and the first day keeps the place. A month
    // has days, so focused is set after the loop.
    if (shown_.days[i].inMonth && (focused == nullptr || cell->hasFocus())) focused = cell;
  }
  if (focused) focused->setFocusPolicy(Qt::StrongFocus);
  // Tab then goes from the next-month button straight to the day, wherever in the grid it is.
  setTabOrder(nextMonthButton_, focused);
  countNote_->setText(Text(shown_.countNote));
  countNote_->setVisible(!shown_.countNote.empty());
  ShowLegend(subjects);
  // The years a date can have.
  previousMonthButton_->setEnabled(year > 1 || month > 1);
  nextMonthButton_->setEnabled(year < 9999 || month < 12);
}

// December 2026 leads to January 2027. At December 9999 nothing happens, also for a caller other
// than the disabled button.
void OverviewWindow::NextMonth() {
  if (shown_.month == 12) {
    if (shown_.year < 9999) ShowMonth(shown_.year + 1, 1);
  } else {
    ShowMonth(shown_.year, shown_.month + 1);
  }
}

void OverviewWindow::PreviousMonth() {
  if (shown_.month == 1) {
    if (shown_.year > 1) ShowMonth(shown_.year - 1, 12);
  } else {
    ShowMonth(shown_.year, shown_.month - 1);
  }
}

// std::nullopt takes the counts off the chips. A hidden window only stores them, as Open lays out
// the month anyway.
void OverviewWindow::setCounts(std::optional<ScheduleDateCounts> counts) {
  counts_ = std::move(counts);
  if (isVisible()) Refresh();
}

void OverviewWindow::setOutlined(std::vector<DaySerial> dates) {
  outlined_ = std::move(dates);
  if (isVisible()) Refresh();
}

// Past the month's first or last day the arrows go on into the month before
// or after.
void OverviewWindow::MoveFocus(OverviewDayCell* from, int days) {
  // Read before ShowMonth below, which gives the same cell another date.
  const DaySerial target = from->day().date + days;
  auto cellOf = [this](DaySerial date) -> OverviewDayCell* {
    for (OverviewDayCell* cell : dayCells_) {
      // Grey days of the neighbouring months are passed over although they are on the grid, so
      // that reaching one turns the page. Right from 31 January finds no cell, shows February and
      // focuses the 1st there.
      if (cell->day().inMonth && cell->day().date == date) return cell;
    }
    return nullptr;
  };
  if (cellOf(target) == nullptr) {
    // Checked before decoding: at either end of the calendar the key does nothing and the focus
    // stays.
    if (target < kFirstDaySerial || target > kLastDaySerial) return;
    const CivilDate civil = DecodeDate(target);
    ShowMonth(civil.year, civil.month);
  }
  OverviewDayCell* cell = cellOf(target);
  if (cell == nullptr) return;
  // ShowMonth may have put another day in the Tab chain, and without a change of month the old day
  // is still in it, so all are taken out before this one goes in.
  for (OverviewDayCell* other : dayCells_) other->setFocusPolicy(Qt::ClickFocus);
  cell->setFocusPolicy(Qt::StrongFocus);
  setTabOrder(nextMonthButton_, cell);
  cell->setFocus(Qt::OtherFocusReason);
}

void OverviewWindow::ShowLegend(const std::vector<OverviewSubject>& subjects) {
  QString html;
  QString spoken;
  for (std::size_t k = 0; k < subjects.size(); ++k) {
    const QString name = Text(subjects[k].name);
    const QColor colour = SubjectQColour(static_cast<int>(k) + 1, palette());
    // The label shows rich text, so a name such as "A<B" must be escaped. Both values go in with
    // one arg call, so a name that contains "%1" or "%2" is not itself filled in.
    html += QString("<span style=\"color:%1\">&#9632;</span>&nbsp;%2 &nbsp; ")
                .arg(colour.name(), name.toHtmlEscaped());
    if (!spoken.isEmpty()) spoken += ", ";
    spoken += name;
  }
  legend_->setText(html);
  // Screen readers get the plain names, as the coloured squares and the markup say nothing when
  // spoken.
  legend_->setAccessibleDescription(spoken);
}

// A palette or font change redraws the chips in the colours that read on it.
void OverviewWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The legend's colours are fixed in its HTML and have to be built anew, whereas a chip picks its
  // colour at each paint. Year 0 means no month has been laid out yet, and there is nothing to
  // repeat.
  if (event->type() == QEvent::PaletteChange && shown_.year != 0) Refresh();
}

}  // namespace dorvena
