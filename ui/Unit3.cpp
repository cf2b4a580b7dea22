/*
 * Builds the About dialog, a picture beside three lines of text, and ends it as accepted when Ok
 * is clicked.
 */
#include "ui/Unit3.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "platform/widgets/application.h"
#include "platform/widgets/controls.h"

namespace dorvena {

TForm3::TForm3(QWidget* parent)
    : QDialog(parent),
      Image1(new QLabel(this)),
      Label1(MakeLabel(this, QString::fromUtf8("Készítette:"), 240, 16, 19)),
      Label2(MakeLabel(this, "Dorvena csapat", 240, 64)),
      Label3(MakeLabel(this, "dorvena@example.org", 224, 88)),
      Button1(MakeButton(this, "Ok", 248, 128, 75, 25)) {
  setWindowTitle("About");
  move(316, 199);
  resize(359, 175);
  Image1->setGeometry(8, 16, 201, 137);
  // The ":/" path names a Qt resource, not a file on disk; if it cannot be loaded, the label stays
  // empty.
  Image1->setPixmap(QPixmap(":/ui/about.jpg"));
  Image1->setAccessibleName("Dorvena");
  Image1->setAccessibleDescription(
      QString::fromUtf8("The name Dorvena over the word \"vizsganaptár\" (exam calendar), "
                        "in white on blue"));
  // Buttons in a QDialog are auto-default, so Enter would press this one.
  Button1->setAutoDefault(false);
  connect(Button1, &QPushButton::clicked, this, Handler([this] { Button1Click(); }));
}

void TForm3::Button1Click() { accept(); }

}  // namespace dorvena
