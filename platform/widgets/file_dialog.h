#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace dorvena {

// The open and save dialogs as the platform's dialog components behave: no
// filter, a name need not exist, the last chosen name is kept for the next
// use, and choosing a file moves the process's current directory to its folder.
// A save dialog asks before it lets an existing file be replaced.
class FileDialog {
 public:
  enum class Kind { Open, Save };

  FileDialog(QWidget* parent, Kind kind) : parent_(parent), kind_(kind) {}

  // Shows only files of this type, "iCalendar (*.ics)", and gives a name
  // without a suffix this one.
  void setFileType(const QString& filter, const QString& suffix);
  // Leaves the current directory, where relative names such as the output
  // file's point, where it is; the dialog still opens in the folder chosen last.
  void KeepCurrentDirectory() { keepCurrentDirectory_ = true; }

  // True when the user chose a file.
  bool Execute();
  QString fileName() const { return fileName_; }
  // The name the next use starts with.
  void setFileName(const QString& fileName) { fileName_ = fileName; }
  // The dialog's file type choices, the first chosen; none shows every file.
  void setNameFilters(const QStringList& filters) { nameFilters_ = filters; }

 private:
  QWidget* parent_;
  Kind kind_;
  QString fileName_;
  QStringList nameFilters_;
  QString suffix_;
  bool keepCurrentDirectory_ = false;
};

}  // namespace dorvena
