#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace dorvena {

// The About window, shown modally from Help -> About.
class AboutWindow : public QDialog {
  Q_OBJECT
 public:
  explicit AboutWindow(QWidget* parent = nullptr);

  void Accept();

 private:
  QLabel* picture_;
  QLabel* madeByLabel_;
  QLabel* makersLabel_;
  QLabel* addressLabel_;
  QLabel* versionLabel_;
  QPushButton* okButton_;
};

}  // namespace dorvena
