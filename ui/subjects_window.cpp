/*
 * Shows the subjects in a modal dialog where they can be renamed, removed and reordered through
 * the commands it was given. rows_ is a copy of what commands_.rows() last returned, and the
 * list's row numbers are indexes into it, so Refill replaces both together. An edit checks the
 * selection with ButtonsFor, runs one command and then refills from the source instead of patching
 * the list. ShowSelection keeps the buttons in step with the selection and the typed name.
 */
#include "ui/subjects_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>
#include <utility>

#include "platform/widgets/application.h"
#include "platform/widgets/message_box.h"

namespace dorvena {

namespace {
QString Text(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

// The list stays empty until ShowSubjects fills it; construction calls none of the commands.
SubjectsWindow::SubjectsWindow(Commands commands, QWidget* parent)
    : QDialog(parent),
      commands_(std::move(commands)),
      subjectList_(new QListWidget(this)),
      nameBox_(new QLineEdit(this)),
      renameButton_(new QPushButton(tr("Átne&vezés"), this)),
      removeButton_(new QPushButton(tr("&Törlés…"), this)),
      upButton_(new QPushButton(tr("Fe&ljebb"), this)),
      downButton_(new QPushButton(tr("Le&jjebb"), this)),
      closeButton_(new QPushButton(tr("&Bezárás"), this)) {
  setWindowTitle(tr("Tantárgyak"));
  setObjectName("subjectsWindow");
  auto* listLabel = new QLabel(tr("&Tantárgyak, a sorrendjükben:"), this);
  listLabel->setBuddy(subjectList_);
  auto* nameLabel = new QLabel(tr("Ú&j név:"), this);
  nameLabel->setBuddy(nameBox_);
  // Tests and automation find the controls by these names; screen readers
  // by the others.
  const std::tuple<QWidget*, const char*, QString> named[] = {
      {subjectList_, "subjectList", tr("Tantárgyak")},
      {nameBox_, "nameBox", tr("Új név")},
      {renameButton_, "renameButton", tr("Átnevezés")},
      {removeButton_, "removeButton", tr("Törlés")},
      {upButton_, "upButton", tr("Feljebb")},
      {downButton_, "downButton", tr("Lejjebb")},
      {closeButton_, "closeButton", tr("Bezárás")},
      {listLabel, "listLabel", tr("Tantárgyak, a sorrendjükben:")},
      {nameLabel, "nameLabel", tr("Új név:")}};
  for (const auto& [control, object, spoken] : named) {
    control->setObjectName(object);
    control->setAccessibleName(spoken);
  }
  subjectList_->setAccessibleDescription(
      tr("A sorrend számít: egy tantárgy felkészülési napjai az előtte állóktól választják el."));

  auto* buttons = new QVBoxLayout;
  for (QPushButton* button : {upButton_, downButton_, removeButton_}) {
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in the name box would
    // then press one of them besides renaming.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  buttons->addStretch();
  auto* listRow = new QHBoxLayout;
  listRow->addWidget(subjectList_, 1);
  listRow->addLayout(buttons);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(nameLabel);
  nameRow->addWidget(nameBox_, 1);
  nameRow->addWidget(renameButton_);
  renameButton_->setAutoDefault(false);
  closeButton_->setAutoDefault(false);
  auto* closeRow = new QHBoxLayout;
  closeRow->addStretch();
  closeRow->addWidget(closeButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(listLabel);
  layout->addLayout(listRow);
  layout->addLayout(nameRow);
  layout->addLayout(closeRow);
  resize(460, 320);

  // With this as the context object, sender() works inside the lambda, and ShowSelection relies on
  // it to tell a new selection from typing.
  connect(subjectList_, &QListWidget::currentRowChanged, this, [this] { ShowSelection(); });
  connect(nameBox_, &QLineEdit::textChanged, this, [this] { ShowSelection(); });
  connect(renameButton_, &QPushButton::clicked, this, Handler([this] { Rename(); }));
  connect(nameBox_, &QLineEdit::returnPressed, this, Handler([this] { Rename(); }));
  connect(removeButton_, &QPushButton::clicked, this, Handler([this] { Remove(); }));
  connect(upButton_, &QPushButton::clicked, this, Handler([this] { Move(-1); }));
  connect(downButton_, &QPushButton::clicked, this, Handler([this] { Move(1); }));
  connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);
}

// Reads the rows afresh at each opening, then blocks in exec() until the dialog closes, so the
// commands run while this call is still in progress.
void SubjectsWindow::ShowSubjects(int selected) {
  Refill(selected);
  subjectList_->setFocus();
  exec();
}

int SubjectsWindow::selected() const { return subjectList_->currentRow(); }

void SubjectsWindow::Refill(int selected) {
  rows_ = commands_.rows();
  // clear() and setCurrentRow() would otherwise emit currentRowChanged and run ShowSelection while
  // the list and rows_ do not match yet.
  const QSignalBlocker quiet(subjectList_);
  subjectList_->clear();
  for (const SubjectRow& row : rows_) subjectList_->addItem(Text(SubjectRowText(row)));
  const int count = static_cast<int>(rows_.size());
  // After the last of 3 subjects is removed, Refill(2) selects row 1. The count check matters
  // because std::clamp needs a lower bound no greater than the upper one; an empty list leaves the
  // selection at -1.
  if (count > 0) subjectList_->setCurrentRow(std::clamp(selected, 0, count - 1));
  // The parameter hides the method of the same name, hence this->. The row read back is the
  // clamped one, which may differ from the one asked for.
  nameBox_->setText(this->selected() >= 0 ? Text(rows_[this->selected()].name) : QString());
  ShowSelection();
}

void SubjectsWindow::ShowSelection() {
  const int row = selected();
  const SubjectButtons allowed = ButtonsFor(row, static_cast<int>(rows_.size()));
  // Only a change of selection puts the subject's name in the box; doing so on textChanged would
  // overwrite each letter as it is typed. The setText here triggers ShowSelection once more, but
  // then the sender is the name box, so it goes no deeper.
  if (sender() == subjectList_ && row >= 0) nameBox_->setText(Text(rows_[row].name));
  renameButton_->setEnabled(allowed.rename && !nameBox_->text().isEmpty());
  removeButton_->setEnabled(allowed.remove);
  upButton_->setEnabled(allowed.up);
  downButton_->setEnabled(allowed.down);
}

void SubjectsWindow::Rename() {
  const int row = selected();
  // Enter in the name box gets here even when the rename button is disabled, so its conditions are
  // tested again.
  if (!ButtonsFor(row, static_cast<int>(rows_.size())).rename || nameBox_->text().isEmpty()) return;
  // Also after a failure: the command may have changed the list before it.
  const auto refill = qScopeGuard([&] { Refill(row); });
  commands_.rename(row, nameBox_->text().toStdString());
}

void SubjectsWindow::Remove() {
  const int row = selected();
  if (!ButtonsFor(row, static_cast<int>(rows_.size())).remove) return;
  const std::string question = RemoveQuestion(rows_[row]);
  if (!question.empty()) {
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(kApplicationTitle), Text(question),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName("removeSubjectBox");
    // Enter falls on No, and whatever else closes the box without a Yes also leaves the subject in
    // place.
    box.setDefaultButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes) return;
  }
  // Set up only after the question, so a refusal leaves the list and a half-typed name untouched.
  // Refilling with the same index selects the subject that moved up into the gap.
  const auto refill = qScopeGuard([&] { Refill(row); });
  commands_.remove(row);
}

// by is a single step, -1 for up or 1 for down. Only its sign is checked, and ButtonsFor vouches
// just for the adjacent row, so a larger step could leave the list. From row 2 of 3, Move(-1)
// sends move(2, -1) and selects row 1.
void SubjectsWindow::Move(int by) {
  const int row = selected();
  const SubjectButtons allowed = ButtonsFor(row, static_cast<int>(rows_.size()));
  if (!(by < 0 ? allowed.up : allowed.down)) return;
  // The selection goes along with the subject, so that it can be moved on.
  const auto refill = qScopeGuard([&] { Refill(row + by); });
  commands_.move(row, by);
}

}  // namespace dorvena
