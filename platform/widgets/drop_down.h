#pragma once

#include <QComboBox>
#include <QString>

namespace dorvena {

// Picks the entry as a click in the list does: the list closes, the entry is
// selected and `activated` reports it.
void PickEntry(QComboBox& box, int index);

// The drop-down list whose entries are the only choices: no text field, and
// screen readers name it by its accessible name and pick its entries.
class DropDownList : public QComboBox {
  Q_OBJECT
 public:
  using QComboBox::QComboBox;
};

// The editable drop-down list: typing leaves no entry selected (index -1) and
// keeps the typed text, and `changed` follows the user only (every keystroke,
// every pick from the list), never an index set by the program. Enter, or
// leaving the box with its text changed, reports `editingFinished` and
// selects nothing by itself.
class EditableDropDown : public QComboBox {
  Q_OBJECT
 public:
  explicit EditableDropDown(QWidget* parent = nullptr);

  int itemIndex() const { return currentIndex(); }
  // Below 0 clears the selection and the text; past the last entry the
  // selection stays as it is.
  void setItemIndex(int index);

  QString text() const { return currentText(); }
  void setText(const QString& text);

  // Appending never selects an entry, not even the first one.
  void appendItem(const QString& text);

 signals:
  void changed();
  void editingFinished();

 private:
  void UserEdited();
};

}  // namespace dorvena
