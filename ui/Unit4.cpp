#include "ui/Unit4.h"

#include <QPushButton>

#include "platform/widgets/controls.h"
#include "platform/widgets/text_grid.h"

namespace dorvena {

TForm4::TForm4(QWidget* parent)
    : QDialog(parent),
      StringGrid1(new TextGrid(this)),
      Button1(MakeButton(this, "Ok", 224, 240, 75, 25)) {
  setWindowTitle("Kimenet");
  move(199, 140);
  resize(536, 348);
  StringGrid1->setGeometry(104, 80, 329, 129);
  Button1->setAutoDefault(false);
  connect(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
}

void TForm4::Button1Click() { accept(); }

}  // namespace dorvena
