#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/widgets/file_dialog.h"

class QLineEdit;
class QPushButton;

namespace dorvena {

class LinesMemo;
class MessageSink;

// The settings window: the names of the subjects to add, one per line after
// the header line, and the output file name. It keeps no data of its own; the
// main window reads them when it is activated again.
class SettingsWindow : public QWidget {
  Q_OBJECT
 public:
  SettingsWindow(QWidget* mainWindow, MessageSink& messages);

  void Activate();
  void Accept();
  void Cancel();
  void Browse();
  void ReturnToMainWindow();

  // The name box's lines as it displays them, the header line first.
  std::vector<std::string> subjectLines() const;
  std::string outputFileName() const;
  // The main window's subject names, which Ok will not take a second time.
  void setSubjects(std::function<std::vector<std::string>()> subjects) {
    subjects_ = std::move(subjects);
  }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  LinesMemo* namesBox_;  // one subject name a line, after the header line
  QLineEdit* fileNameBox_;
  QPushButton* browseButton_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;
  FileDialog browseDialog_;
  QWidget* mainWindow_;
  MessageSink& messages_;
  std::function<std::vector<std::string>()> subjects_;
};

}  // namespace dorvena
