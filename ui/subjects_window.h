#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "ui/subjects_model.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace dorvena {

// Szerkesztés -> Tantárgyak…: the subjects in order with their days, to
// rename, remove and move. Each button runs one command of the main window
// at once, which makes it one step of the plan's history; Escape closes it.
class SubjectsWindow : public QDialog {
  Q_OBJECT
 public:
  // The main window's commands, each run as its handlers run theirs.
  struct Commands {
    std::function<std::vector<SubjectRow>()> rows;
    std::function<bool(int index, const std::string& name)> rename;
    std::function<void(int index)> remove;
    std::function<void(int index, int by)> move;
  };

  SubjectsWindow(Commands commands, QWidget* parent);

  // Shows the list with the current subject's row selected, until closed.
  void ShowSubjects(int selected);

  void Rename();
  void Remove();
  void Move(int by);

 private:
  void Refill(int selected);
  void ShowSelection();
  int selected() const;

  Commands commands_;
  std::vector<SubjectRow> rows_;
  QListWidget* subjectList_;
  QLineEdit* nameBox_;
  QPushButton* renameButton_;
  QPushButton* removeButton_;
  QPushButton* upButton_;
  QPushButton* downButton_;
  QPushButton* closeButton_;
};

}  // namespace dorvena
