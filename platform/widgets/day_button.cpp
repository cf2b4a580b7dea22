#include "platform/widgets/day_button.h"

#include <QFontMetrics>

namespace dorvena {

void DayButton::setCaption(const QString& caption) {
  constexpr int kMargin = 6;
  constexpr int kSmallestPixels = 7;
  QFont font = parentWidget() ? parentWidget()->font() : this->font();
  while (font.pixelSize() > kSmallestPixels &&
         QFontMetrics(font).horizontalAdvance(caption) > width() - kMargin) {
    font.setPixelSize(font.pixelSize() - 1);
  }
  setFont(font);
  setText(caption);
}

}  // namespace dorvena
