#pragma once

#include <QDialog>

class QPushButton;

namespace dorvena {

class TextGrid;

// The results window, shown modally after a Generate that found schedules.
// Its grid shows whatever model the Generate command hands it
// (StringGrid1->setModel).
class TForm4 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm4(QWidget* parent = nullptr);

  void Button1Click();

  TextGrid* StringGrid1;
  QPushButton* Button1;
};

}  // namespace dorvena
