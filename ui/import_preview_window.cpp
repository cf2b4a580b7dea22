/*
 * Reads an import file on the side and shows what it would add before the plan changes.
 * ReadImportBeside runs the reader under a progress window and yields a proposal, nothing after a
 * stop, or the reader's exception. ImportPreviewWindow only displays such a proposal and returns
 * the user's answer as the dialog result; applying it is left to the caller.
 */
#include "ui/import_preview_window.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>

#include "platform/widgets/message_box.h"
#include "platform/widgets/progress_window.h"

namespace dorvena {

namespace {
QString Text(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

ImportPreviewWindow::ImportPreviewWindow(const ImportProposal& proposal,
                                         const FormatSettings& settings, QWidget* parent)
    : QDialog(parent),
      summaryLabel_(new QLabel(this)),
      addedTree_(new QTreeWidget(this)),
      skippedLabel_(new QLabel(this)),
      skippedList_(new QListWidget(this)),
      okButton_(new QPushButton(tr("OK"), this)),
      cancelButton_(new QPushButton(tr("Mégse"), this)) {
  setWindowTitle(tr("Dátumok importálása"));
  setObjectName("importPreviewWindow");
  summaryLabel_->setText(proposal.empty() ? tr("A fájl nem ad új dátumot a tervhez.")
                                          : tr("Hozzáadandó: %1 új tantárgy, %2 dátum.")
                                                .arg(proposal.newSubjectCount())
                                                .arg(proposal.dateCount()));
  summaryLabel_->setWordWrap(true);

  addedTree_->setHeaderHidden(true);
  // Hidden, but a screen reader names the column by it.
  addedTree_->setHeaderLabel(tr("Tantárgyak és dátumok"));
  addedTree_->setAccessibleName(tr("Hozzáadandó tantárgyak és dátumok"));
  for (const SubjectImport& subject : proposal.subjects) {
    // Slot 0 marks a subject the plan does not have yet; its heading says so.
    const QString heading =
        subject.slot == 0
            ? tr("%1 (új tantárgy): %2 dátum").arg(Text(subject.name)).arg(subject.dates.size())
            : tr("%1: %2 dátum").arg(Text(subject.name)).arg(subject.dates.size());
    auto* item = new QTreeWidgetItem(addedTree_, {heading});
    for (const DaySerial date : subject.dates) {
      // The subject's item owns its date items, so their pointers need not be kept.
      new QTreeWidgetItem(item, {Text(DateToStr(date, settings))});
    }
  }
  addedTree_->expandAll();

  skippedLabel_->setText(tr("Kihagyott sorok: %1").arg(proposal.skippedCount()));
  skippedList_->setAccessibleName(tr("Kihagyott sorok"));
  for (const std::string& line : proposal.skipped) skippedList_->addItem(Text(line));
  // The proposal may list only some of the skipped lines and count the others in moreSkipped; one
  // closing row stands for those.
  if (proposal.moreSkipped != 0) {
    skippedList_->addItem(tr("… és még %1 kihagyott sor").arg(proposal.moreSkipped));
  }
  // The heading and the list come and go together, so an import that skipped nothing shows
  // neither.
  skippedLabel_->setVisible(proposal.skippedCount() != 0);
  skippedList_->setVisible(proposal.skippedCount() != 0);

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(okButton_, QDialogButtonBox::AcceptRole);
  buttons->addButton(cancelButton_, QDialogButtonBox::RejectRole);
  // With nothing to add, only Mégse remains usable, and OK is not the default for Enter either.
  okButton_->setEnabled(!proposal.empty());
  okButton_->setDefault(!proposal.empty());
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(summaryLabel_);
  layout->addWidget(addedTree_, 2);
  layout->addWidget(skippedLabel_);
  layout->addWidget(skippedList_, 1);
  layout->addWidget(buttons);

  const std::pair<QObject*, const char*> named[] = {
      {summaryLabel_, "summaryLabel"}, {addedTree_, "addedTree"}, {skippedLabel_, "skippedLabel"},
      {skippedList_, "skippedList"},   {okButton_, "okButton"},   {cancelButton_, "cancelButton"}};
  // The object names let the controls be found from outside, since the window has no accessors for
  // them.
  for (const auto& [control, name] : named) control->setObjectName(name);
  resize(460, 420);
}

// The reader and this function share three locals: progress carries the row count out and the stop
// request in, proposal the result, failure the exception. The callbacks hold references to them,
// so they must not run after RunWithProgress has returned.
std::optional<ImportProposal> ReadImportBeside(
    QWidget* parent, const std::function<ImportProposal(ImportProgress& progress)>& read) {
  ImportProgress progress;
  std::optional<ImportProposal> proposal;
  std::exception_ptr failure;
  RunWithProgress(
      parent, QString::fromUtf8(kApplicationTitle),
      [&] {
        // Exceptions are held here and not let out of the work function. A stop arrives as
        // ImportStoppedError and needs no message, so it just leaves proposal empty; another one
        // is kept for the caller.
        try {
          proposal = read(progress);
        } catch (const ImportStoppedError&) {
        } catch (...) {
          failure = std::current_exception();
        }
      },
      [&progress](double seconds) -> ProgressLines {
        // Cuts off the fraction and pads the seconds to two digits: 125.7 becomes 125, shown as
        // 2:05.
        const auto whole = static_cast<long long>(seconds);
        return {ImportPreviewWindow::tr("Beolvasott sorok: %1")
                    .arg(progress.rows.load(std::memory_order_relaxed)),
                QCoreApplication::translate("dorvena::MainWindow", "Eltelt idő: %1:%2")
                    .arg(whole / 60)
                    .arg(whole % 60, 2, 10, QLatin1Char('0'))};
      },
      [&progress] { progress.stop.store(true); });
  // A stop that came after the end still stops: the user asked for nothing.
  if (progress.stop.load()) return std::nullopt;
  // Comes after the stop check, so a reader that fails while being stopped shows no error.
  if (failure) std::rethrow_exception(failure);
  return proposal;
}

}  // namespace dorvena
