#pragma once

#include <QWidget>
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
class TForm2 : public QWidget {
  Q_OBJECT
 public:
  TForm2(QWidget* mainWindow, MessageSink& messages);

  void FormActivate();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void FormClose();

  // The name box's lines as it displays them, the header line first.
  std::vector<std::string> subjectLines() const;
  std::string outputFileName() const;

  // For the window tests, which drive the real controls.
  LinesMemo* namesBox() const { return Memo1; }
  QLineEdit* fileNameBox() const { return Edit1; }
  QPushButton* browseButton() const { return Button3; }
  QPushButton* okButton() const { return Button1; }
  QPushButton* cancelButton() const { return Button2; }
  FileDialog& browseDialog() { return OpenDialog1; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  LinesMemo* Memo1;        // the subject names, one per line after the header
  QLineEdit* Edit1;        // the output file name
  QPushButton* Button3;    // "Browse"
  QPushButton* Button1;    // "Ok"
  QPushButton* Button2;    // "Cancel"
  FileDialog OpenDialog1;  // Browse's dialog
  QWidget* mainWindow_;
  MessageSink& messages_;
};

}  // namespace dorvena
