/*
 * Builds labels, buttons and edits at fixed pixel positions, each owned by the parent passed in,
 * and shifts windows back onto their screen.
 */
#include "platform/widgets/controls.h"

#include <QScreen>
#include <algorithm>

namespace dorvena {

QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top, int pixelSize) {
  auto* label = new QLabel(text, parent);
  if (pixelSize > 0) {
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
  }
  label->move(left, top);
  // The size hint depends on the font, so the font has to be set before this.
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

void MoveOntoScreen(QWidget& window) {
  const QScreen* screen = window.screen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QRect frame = window.frameGeometry();
  // The + 1 is there because QRect::right() is left + width - 1. On an area from 0 to 1919, a
  // frame 300 wide at 1800 moves to 1620. One 2000 wide would get -80, which the outer max raises
  // to 0.
  const int left = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
  const int top = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
  if (left != frame.left() || top != frame.top()) window.move(left, top);
}

}  // namespace dorvena
