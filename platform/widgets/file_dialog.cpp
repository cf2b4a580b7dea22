#include "platform/widgets/file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

namespace dorvena {

bool FileDialog::Execute() {
  // On the heap under its parent, like every parented object, and deleted
  // once read; the pointer clears itself should the parent go first.
  const QPointer<QFileDialog> dialog = new QFileDialog(parent_);
  struct Delete {
    const QPointer<QFileDialog>& dialog;
    ~Delete() { delete dialog.data(); }
  } deleteAfterwards{dialog};
  dialog->setFileMode(QFileDialog::AnyFile);
  if (kind_ == Kind::Save) dialog->setAcceptMode(QFileDialog::AcceptSave);
  if (!nameFilters_.isEmpty()) dialog->setNameFilters(nameFilters_);
  if (!suffix_.isEmpty()) dialog->setDefaultSuffix(suffix_);
  // A full name also opens the dialog in its folder.
  if (!fileName_.isEmpty()) dialog->selectFile(fileName_);
  if (dialog->exec() != QDialog::Accepted || !dialog) return false;
  const QString chosen = dialog->selectedFiles().value(0);
  if (chosen.isEmpty()) return false;
  fileName_ = QDir::toNativeSeparators(chosen);
  if (!keepCurrentDirectory_) QDir::setCurrent(QFileInfo(chosen).absolutePath());
  return true;
}

void FileDialog::setFileType(const QString& filter, const QString& suffix) {
  nameFilters_ = {filter};
  suffix_ = suffix;
}

}  // namespace dorvena
