#include <QApplication>

#include "ui/Unit1.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName("Dorvena generáló");
  dorvena::Talap alap;
  alap.show();
  return app.exec();
}
