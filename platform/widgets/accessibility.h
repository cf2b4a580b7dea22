#pragma once

class QWidget;

namespace dorvena {

// Screen readers see the drop-downs, the spin arrows and the text grid as
// what they are. Qt on Linux names a combo box after its text, not its
// accessible name, and picks no entry when a reader selects one; it has
// nothing to say about a pair of arrow buttons; and it counts the grid's
// fixed row as the table's first. Installed once, by the application.
void InstallAccessibility();

// A window that works as a dialog without being a QDialog (it takes turns
// with the main window instead of being modal): screen readers say it is one.
void ShowAsDialogToScreenReaders(QWidget& window);

}  // namespace dorvena
