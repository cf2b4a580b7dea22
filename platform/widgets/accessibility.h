#pragma once

namespace dorvena {

// Screen readers see the drop-downs and the spin arrows as what they are.
// Qt on Linux names a combo box after its text, not its accessible
// name, and picks no entry when a reader selects one; and it has nothing to
// say about a pair of arrow buttons. Installed once, by the application.
void InstallAccessibility();

}  // namespace dorvena
