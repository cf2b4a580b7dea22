#pragma once

class QWidget;

namespace dorvena {

// Screen readers see the drop-downs and the spin arrows as what they are.
// Qt on Linux names a combo box after its text, not its accessible
// name, and picks no entry when a reader selects one; and it has nothing to
// say about a pair of arrow buttons. Installed once, by the application.
void InstallAccessibility();

// A window that works as a dialog without being a QDialog (it takes turns
// with the main window instead of being modal): screen readers say it is one.
void ShowAsDialogToScreenReaders(QWidget& window);

}  // namespace dorvena
