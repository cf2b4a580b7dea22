#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "import/date_import.h"
#include "platform/runtime/dates.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace dorvena {

// What an import would add, before anything changes: the subjects with their
// dates, and every line of the file that was skipped. Ok accepts, Mégse and
// Escape reject; a proposal that adds nothing can only be closed.
class ImportPreviewWindow : public QDialog {
  Q_OBJECT

 public:
  ImportPreviewWindow(const ImportProposal& proposal, const FormatSettings& settings,
                      QWidget* parent = nullptr);

 private:
  QLabel* summaryLabel_;
  QTreeWidget* addedTree_;
  QLabel* skippedLabel_;
  QListWidget* skippedList_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;
};

// Runs read beside the event loop, under the progress window whose Stop ends
// it at once: the proposal, or nothing once stopped, all it read given back.
// A failure of read is thrown here, on the caller's thread.
std::optional<ImportProposal> ReadImportBeside(
    QWidget* parent, const std::function<ImportProposal(ImportProgress& progress)>& read);

}  // namespace dorvena
