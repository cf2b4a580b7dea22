#include "platform/widgets/controls.h"

namespace dorvena {

QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top, int pixelSize) {
  auto* label = new QLabel(text, parent);
  if (pixelSize > 0) {
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
  }
  label->move(left, top);
  label->resize(label->sizeHint());
  return label;
}

QPushButton* MakeButton(QWidget* parent, const QString& text, int left, int top, int width,
                        int height) {
  auto* button = new QPushButton(text, parent);
  button->setGeometry(left, top, width, height);
  return button;
}

QLineEdit* MakeEdit(QWidget* parent, const QString& text, int left, int top, int width,
                    int height) {
  auto* edit = new QLineEdit(text, parent);
  edit->setGeometry(left, top, width, height);
  return edit;
}

}  // namespace dorvena
