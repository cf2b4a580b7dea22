#include "platform/widgets/drop_down.h"

#include <QLineEdit>

namespace dorvena {

EditableDropDown::EditableDropDown(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  // Completion, Enter and leaving the box would select an entry matching the
  // typed text by Qt's rules, ignoring case; the owner decides instead.
  setCompleter(nullptr);
  disconnect(lineEdit(), &QLineEdit::returnPressed, this, nullptr);
  disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
  connect(lineEdit(), &QLineEdit::editingFinished, this, &EditableDropDown::editingFinished);
  connect(lineEdit(), &QLineEdit::textEdited, this, &EditableDropDown::UserEdited);
  connect(this, &QComboBox::activated, this, &EditableDropDown::changed);
  // A chosen entry shows from its start, not scrolled to the cursor at its end.
  connect(this, &QComboBox::currentIndexChanged, this, [this] { lineEdit()->home(false); });
}

void EditableDropDown::setItemIndex(int index) {
  if (index >= count()) return;
  setCurrentIndex(index < 0 ? -1 : index);
}

void EditableDropDown::setText(const QString& text) { lineEdit()->setText(text); }

void EditableDropDown::appendItem(const QString& text) {
  const bool unselected = currentIndex() < 0;
  const QString shown = currentText();
  addItem(text);
  if (unselected && currentIndex() >= 0) {
    setCurrentIndex(-1);
    setText(shown);
  }
}

void PickEntry(QComboBox& box, int index) {
  if (index < 0 || index >= box.count()) return;
  box.hidePopup();
  box.setCurrentIndex(index);
  emit box.activated(index);
  emit box.textActivated(box.itemText(index));
}

void EditableDropDown::UserEdited() {
  if (currentIndex() >= 0) {
    // Dropping the selection clears the text, so put the typed text back.
    const QString typed = lineEdit()->text();
    const int cursor = lineEdit()->cursorPosition();
    setCurrentIndex(-1);
    lineEdit()->setText(typed);
    lineEdit()->setCursorPosition(cursor);
  }
  emit changed();
}

}  // namespace dorvena
