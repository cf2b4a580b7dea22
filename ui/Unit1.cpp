#include "ui/Unit1.h"

namespace dorvena {

Talap::Talap(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle("Dorvena");
  resize(547, 452);
}

}  // namespace dorvena
