#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace dorvena {

// The About window, shown modally from Help -> About.
class TForm3 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm3(QWidget* parent = nullptr);

  void Button1Click();

  // For the window tests.
  QLabel* picture() const { return Image1; }
  QLabel* madeByLabel() const { return Label1; }
  QPushButton* okButton() const { return Button1; }

 private:
  QLabel* Image1;        // the picture
  QLabel* Label1;        // "Készítette:": made by
  QLabel* Label2;        // the makers' name
  QLabel* Label3;        // their address
  QPushButton* Button1;  // "Ok"
};

}  // namespace dorvena
