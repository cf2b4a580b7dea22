/*
 * Supplies Qt with accessible interfaces for drop-downs, spin arrows, the text grid and windows
 * marked as dialogs. InstallAccessibility registers Factory, which Qt calls when it needs an
 * interface for an object. A combo box becomes a tree: DropDownAccessible on top, a
 * DropDownEntries list below it, and a DropDownEntry for an item. The lower two levels are made on
 * first request, kept by registration id and deleted by the level above. They store no text or
 * selection but read the live box through a QPointer, and turn invalid once it is gone.
 */
#include "platform/widgets/accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QToolButton>
#include <map>

#include "platform/widgets/application.h"
#include "platform/widgets/drop_down.h"
#include "platform/widgets/spin_arrows.h"
#include "platform/widgets/text_grid.h"
#include "platform/widgets/text_grid_accessible.h"

namespace dorvena {

namespace {

// One entry of a drop-down's list. A reader's press picks it, after the call
// returns: a handler may show a modal box, which must not hold the reader.
class DropDownEntry : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  // list is a plain pointer to the parent. It stays good because DropDownEntries deletes its
  // entries in its own destructor.
  DropDownEntry(QComboBox* box, QAccessibleInterface* list, int index)
      : box_(box), list_(list), index_(index) {}

  // An entry stands for a position, not for a text. If the box shrinks to 3 items, the entry with
  // index 4 turns invalid, and it is valid again once the box has 5.
  bool isValid() const override { return box_ && index_ < box_->count(); }
  QObject* object() const override { return nullptr; }
  QAccessibleInterface* parent() const override { return list_; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QString text(QAccessible::Text t) const override {
    return isValid() && t == QAccessible::Name ? box_->itemText(index_) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    state.selectable = true;
    state.selected = box_->currentIndex() == index_;
    return state;
  }
  // In screen coordinates. An open list gives the item's own rectangle, mapped from the viewport
  // because visualRect is relative to it. With the list closed, every entry reports the rectangle
  // of the whole box.
  QRect rect() const override {
    if (!isValid()) return {};
    QAbstractItemView* view = box_->view();
    if (view->isVisible()) {
      const QRect item = view->visualRect(view->model()->index(index_, 0));
      return {view->viewport()->mapToGlobal(item.topLeft()), item.size()};
    }
    return {box_->mapToGlobal(QPoint(0, 0)), box_->size()};
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }

  // Both names do the same thing: doAction picks the entry for either and ignores other names.
  QStringList actionNames() const override { return {pressAction(), toggleAction()}; }
  void doAction(const QString& action) override {
    if (!isValid() || !actionNames().contains(action)) return;
    // The box is the context object, so Qt discards the queued call if the box is destroyed first.
    // busy() is asked when the call runs, not when it is queued, because a turn may have started
    // or ended in between.
    QMetaObject::invokeMethod(
        box_,
        [box = box_, index = index_] {
          if (box && !Application::busy()) PickEntry(*box, index);
        },
        Qt::QueuedConnection);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<QComboBox> box_;
  QAccessibleInterface* list_;
  int index_;
};

// The list of a drop-down's entries, shown or not.
class DropDownEntries : public QAccessibleInterface {
 public:
  DropDownEntries(QComboBox* box, QAccessibleInterface* combo) : box_(box), combo_(combo) {}
  // Qt drops an interface along with its QObject, but entries have none, so their registrations
  // have to be deleted here.
  ~DropDownEntries() override {
    for (const auto& [index, id] : entries_) QAccessible::deleteAccessibleInterface(id);
  }

  bool isValid() const override { return !box_.isNull(); }
  QObject* object() const override { return nullptr; }
  QAccessibleInterface* parent() const override { return combo_; }
  int childCount() const override { return isValid() ? box_->count() : 0; }
  // Makes the entry on first request and returns the same one from then on, so a reader's
  // reference to it stays good. The bounds check comes first, so an index past the current count
  // gives null even if an entry was once made for it.
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    const auto found = entries_.find(index);
    if (found != entries_.end()) return QAccessible::accessibleInterface(found->second);
    auto* entry = new DropDownEntry(box_, const_cast<DropDownEntries*>(this), index);
    entries_[index] = QAccessible::registerAccessibleInterface(entry);
    return entry;
  }
  // Finds only entries that child() has already made; a foreign or null pointer gives -1.
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (const auto& [index, id] : entries_) {
      if (QAccessible::accessibleInterface(id) == child) return index;
    }
    return -1;
  }
  // Takes screen coordinates, as rect() does. While the list is closed all entries share the box's
  // rectangle, so a point inside it gives entry 0.
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < childCount(); ++i) {
      if (child(i)->rect().contains(x, y)) return child(i);
    }
    return nullptr;
  }
  QAccessible::Role role() const override { return QAccessible::List; }
  QString text(QAccessible::Text t) const override {
    return isValid() && t == QAccessible::Name ? box_->accessibleName() : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QAccessible::State state() const override {
    QAccessible::State state;
    state.invalid = !isValid();
    state.invisible = isValid() && !box_->view()->isVisible();
    return state;
  }
  // Follows whichever widget is on screen: the list's view while it is open, otherwise the box
  // itself.
  QRect rect() const override {
    if (!isValid()) return {};
    QWidget* shown = box_->view()->isVisible() ? box_->view() : static_cast<QWidget*>(box_);
    return {shown->mapToGlobal(QPoint(0, 0)), shown->size()};
  }

 private:
  QPointer<QComboBox> box_;
  QAccessibleInterface* combo_;
  mutable std::map<int, QAccessible::Id> entries_;
};

// The drop-down: named by its accessible name, valued by its text, with its
// list of entries and, when it has one, its text field as children.
class DropDownAccessible : public QAccessibleWidget {
 public:
  explicit DropDownAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}
  ~DropDownAccessible() override {
    // The list has no QObject either, so it is deleted by id. Its destructor then deletes the
    // entries.
    if (listId_) QAccessible::deleteAccessibleInterface(listId_);
  }

  // child() and indexOfChild() share this numbering: the list is 0 and the text field, if there is
  // one, is 1. The three must change together.
  int childCount() const override { return Box()->lineEdit() ? 2 : 1; }
  QAccessibleInterface* child(int index) const override {
    if (index == 0) return List();
    if (index == 1 && Box()->lineEdit())
      return QAccessible::queryAccessibleInterface(Box()->lineEdit());
    return nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == List()) return 0;
    if (child && Box()->lineEdit() && child->object() == Box()->lineEdit()) return 1;
    return -1;
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Box()->currentText();
    return QAccessibleWidget::text(t);
  }
  QStringList actionNames() const override {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
  }
  // Show-menu and press both toggle the popup, closing it when it is visible and opening it
  // otherwise. Other actions go to QAccessibleWidget.
  void doAction(const QString& action) override {
    if (action != showMenuAction() && action != pressAction()) {
      QAccessibleWidget::doAction(action);
    } else if (Box()->view()->isVisible()) {
      Box()->hidePopup();
    } else {
      Box()->showPopup();
    }
  }

 private:
  QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }
  // Makes and registers the list on first use. The list keeps this object as its parent, hence the
  // const_cast from a const method.
  QAccessibleInterface* List() const {
    if (!listId_) {
      listId_ = QAccessible::registerAccessibleInterface(
          new DropDownEntries(Box(), const_cast<DropDownAccessible*>(this)));
    }
    return QAccessible::accessibleInterface(listId_);
  }

  // 0 until List() first runs, which also tells the destructor that there is nothing to delete.
  mutable QAccessible::Id listId_ = 0;
};

// The arrows as one spin control: up and down are its actions, and its two
// buttons are its children.
class SpinArrowsAccessible : public QAccessibleWidget {
 public:
  explicit SpinArrowsAccessible(SpinArrows* arrows)
      : QAccessibleWidget(arrows, QAccessible::SpinBox) {}

  QStringList actionNames() const override {
    return QStringList{increaseAction(), decreaseAction()} + QAccessibleWidget::actionNames();
  }
  // Up and down go through the buttons' click(), so whatever is connected to them runs as for a
  // mouse click, and a disabled button does nothing.
  void doAction(const QString& action) override {
    auto* arrows = static_cast<SpinArrows*>(widget());
    if (action == increaseAction()) {
      arrows->upButton()->click();
    } else if (action == decreaseAction()) {
      arrows->downButton()->click();
    } else {
      QAccessibleWidget::doAction(action);
    }
  }
};

// The dynamic property that ShowAsDialogToScreenReaders sets and Factory reads; both must use the
// same name.
constexpr char kDialogProperty[] = "dorvenaDialog";

// Goes by the object and ignores the class name Qt passes. The dialog mark is tested first, so it
// wins over the widget's type. Null leaves the object to the other factories, Qt's own among them.
QAccessibleInterface* Factory(const QString&, QObject* object) {
  if (object && object->isWidgetType() && object->property(kDialogProperty).toBool()) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Dialog);
  }
  if (auto* box = qobject_cast<EditableDropDown*>(object)) return new DropDownAccessible(box);
  if (auto* list = qobject_cast<DropDownList*>(object)) return new DropDownAccessible(list);
  if (auto* arrows = qobject_cast<SpinArrows*>(object)) return new SpinArrowsAccessible(arrows);
  // The grid has no Q_OBJECT of its own to be cast by.
  if (auto* grid = dynamic_cast<TextGrid*>(object)) return NewTextGridAccessible(grid);
  return nullptr;
}

}  // namespace

// Qt keeps the interface it first makes for an object, so the mark has to be set before anything
// asks for the window's interface.
void ShowAsDialogToScreenReaders(QWidget& window) { window.setProperty(kDialogProperty, true); }

void InstallAccessibility() {
  // The static's initializer runs once, so further calls install nothing.
  static const bool kInstalled = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)kInstalled;
}

}  // namespace dorvena
