#include "platform/widgets/file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace dorvena {

bool FileDialog::Execute() {
  QFileDialog dialog(parent_);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (kind_ == Kind::Save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
  }
  if (!fileName_.isEmpty()) dialog.selectFile(fileName_);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QString chosen = dialog.selectedFiles().value(0);
  if (chosen.isEmpty()) return false;
  fileName_ = QDir::toNativeSeparators(chosen);
  QDir::setCurrent(QFileInfo(chosen).absolutePath());
  return true;
}

}  // namespace dorvena
