/*
 * Lays out a picture, four labels and an Ok button at fixed places in a dialog that owns them as
 * its children, and closes when Ok is clicked.
 */
#include "ui/about_window.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "app/version.h"
#include "platform/widgets/application.h"
#include "platform/widgets/controls.h"

namespace dorvena {

AboutWindow::AboutWindow(QWidget* parent)
    : QDialog(parent),
      picture_(new QLabel(this)),
      madeByLabel_(MakeLabel(this, QString::fromUtf8("Készítette:"), 240, 16, 19)),
      makersLabel_(MakeLabel(this, tr("Dorvena csapat"), 240, 64)),
      addressLabel_(MakeLabel(this, "dorvena@example.org", 224, 88)),
      versionLabel_(MakeLabel(this, tr("Verzió: %1").arg(kVersion), 240, 106)),
      okButton_(MakeButton(this, "Ok", 248, 128, 75, 25)) {
  setWindowTitle("About");
  move(316, 199);
  resize(359, 175);
  picture_->setGeometry(8, 16, 201, 137);
  // The ":/" path reads the picture from the resources built into the program, so no image file
  // has to lie beside it.
  picture_->setPixmap(QPixmap(":/ui/about.jpg"));
  picture_->setAccessibleName("Dorvena");
  picture_->setObjectName("picture");
  madeByLabel_->setObjectName("madeByLabel");
  makersLabel_->setObjectName("makersLabel");
  addressLabel_->setObjectName("addressLabel");
  versionLabel_->setObjectName("versionLabel");
  okButton_->setObjectName("okButton");
  // Says in words what the picture shows, for those who hear the window instead of seeing it.
  picture_->setAccessibleDescription(
      tr("A Dorvena név a „vizsganaptár” szó fölött, fehér betűkkel kék alapon"));
  // Keeps Ok from becoming the dialog's default button when it gets the focus.
  okButton_->setAutoDefault(false);
  connect(okButton_, &QPushButton::clicked, this, Handler([this] { Accept(); }));
}

void AboutWindow::Accept() { accept(); }

}  // namespace dorvena
