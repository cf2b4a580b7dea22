#pragma once

#include <QWidget>

#include "platform/widgets/file_dialog.h"

class QLineEdit;
class QPushButton;

namespace dorvena {

class LinesMemo;
class MessageSink;

// The settings window: the names of the subjects to add, one per line after
// the header line, and the output file name. It keeps no data of its own; the
// main window reads its boxes when it is activated again.
class TForm2 : public QWidget {
  Q_OBJECT
 public:
  static constexpr char kFileNamePlaceholder[] = "output.filename";

  TForm2(QWidget* mainWindow, MessageSink& messages);

  void FormActivate();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void FormClose();

  LinesMemo* Memo1;
  QLineEdit* Edit1;
  QPushButton* Button3;
  QPushButton* Button1;
  QPushButton* Button2;
  FileDialog OpenDialog1;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* mainWindow_;
  MessageSink& messages_;
};

}  // namespace dorvena
