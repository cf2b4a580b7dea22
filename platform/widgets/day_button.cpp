#include "platform/widgets/day_button.h"

#include <QFontMetrics>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

namespace dorvena {

void DayButton::setCaption(const QString& caption, bool marked) {
  marked_ = marked;
  setText(caption);
  update();
}

QString DayButton::shownCaption() const {
  QStyleOptionButton option;
  initStyleOption(&option);
  const int room =
      style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width() - 4;
  const QFontMetrics metrics(font());
  const QString caption = text();
  if (metrics.horizontalAdvance(caption) <= room) return caption;
  // Two lines as even as the spaces allow: a date's year over its month and day.
  int best = -1;
  int bestWidth = 0;
  for (int space = caption.indexOf(' '); space >= 0; space = caption.indexOf(' ', space + 1)) {
    const int width = std::max(metrics.horizontalAdvance(caption.left(space)),
                               metrics.horizontalAdvance(caption.mid(space + 1)));
    if (best < 0 || width < bestWidth) {
      best = space;
      bestWidth = width;
    }
  }
  if (best >= 0 && bestWidth <= room) return caption.left(best) + '\n' + caption.mid(best + 1);
  // Longer still: as many words on a line as fit.
  QStringList lines;
  for (const QString& word : caption.split(' ')) {
    if (!lines.isEmpty() && metrics.horizontalAdvance(lines.last() + ' ' + word) <= room) {
      lines.last() += ' ' + word;
    } else {
      lines.append(word);
    }
  }
  return lines.join('\n');
}

void DayButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text = shownCaption();
  if (!marked_ || !isEnabled()) {
    painter.drawControl(QStyle::CE_PushButton, option);
    return;
  }
  // The palette's own pair, not a style's lighter shade of it, keeps the
  // caption readable, in a dark palette too.
  painter.drawControl(QStyle::CE_PushButtonBevel, option);
  const QRect face = rect().adjusted(2, 2, -2, -2);
  painter.fillRect(face, palette().highlight());
  if (hasFocus()) {
    painter.setPen(QPen(palette().highlightedText(), 1, Qt::DotLine));
    painter.drawRect(face.adjusted(2, 2, -3, -3));
  }
  option.palette.setBrush(QPalette::ButtonText, palette().highlightedText());
  painter.drawControl(QStyle::CE_PushButtonLabel, option);
}

}  // namespace dorvena
