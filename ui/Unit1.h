#pragma once

#include <QMainWindow>

namespace dorvena {

// The main window. The calendar and its handlers are still to come.
class Talap : public QMainWindow {
  Q_OBJECT
 public:
  explicit Talap(QWidget* parent = nullptr);
};

}  // namespace dorvena
