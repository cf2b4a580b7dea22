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

namespace {

// The caption's pieces between the places a line may break: at a space,
// which the break takes, or after a separator such as "." or "/".
struct Piece {
  QString text;
  QString joiner;  // what stands between it and the next piece on one line
};

QList<Piece> Pieces(const QString& caption) {
  QList<Piece> pieces{{}};
  for (int i = 0; i < caption.size(); ++i) {
    const QChar c = caption[i];
    if (c == ' ') {
      pieces.last().joiner += c;
      continue;
    }
    if (!pieces.last().joiner.isEmpty()) pieces.append(Piece{});
    pieces.last().text += c;
    const bool separator = !c.isLetterOrNumber();
    if (separator && i + 1 < caption.size() && caption[i + 1] != ' ') pieces.append(Piece{});
  }
  return pieces;
}

QString Joined(const QList<Piece>& pieces, qsizetype from, qsizetype to) {
  QString line;
  for (qsizetype i = from; i < to; ++i)
    line += pieces[i].text + (i + 1 < to ? pieces[i].joiner : "");
  return line;
}

}  // namespace

QString DayButton::shownCaption() const {
  QStyleOptionButton option;
  initStyleOption(&option);
  const int room =
      style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width() - 4;
  const QFontMetrics metrics(font());
  const QString caption = text();
  if (metrics.horizontalAdvance(caption) <= room) return caption;
  const QList<Piece> pieces = Pieces(caption);
  // Two lines as even as the breaks allow: a date's year over its month and day.
  qsizetype best = 0;
  int bestWidth = 0;
  for (qsizetype split = 1; split < pieces.size(); ++split) {
    const int width = std::max(metrics.horizontalAdvance(Joined(pieces, 0, split)),
                               metrics.horizontalAdvance(Joined(pieces, split, pieces.size())));
    if (best == 0 || width < bestWidth) {
      best = split;
      bestWidth = width;
    }
  }
  if (best > 0 && bestWidth <= room)
    return Joined(pieces, 0, best) + '\n' + Joined(pieces, best, pieces.size());
  // Longer still: as many pieces on a line as fit.
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype end = 1; end <= pieces.size(); ++end) {
    if (end < pieces.size() && metrics.horizontalAdvance(Joined(pieces, start, end + 1)) <= room)
      continue;
    lines.append(Joined(pieces, start, end));
    start = end;
  }
  return lines.join('\n');
}

void DayButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text = shownCaption();
  // A line with no place to break, of a format longer than any seen, is
  // drawn smaller rather than cut off.
  const int room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width();
  QFont small = font();
  auto widest = [&option](const QFont& font) {
    int width = 0;
    for (const QString& line : option.text.split('\n'))
      width = std::max(width, QFontMetrics(font).horizontalAdvance(line));
    return width;
  };
  while (small.pixelSize() > 7 && widest(small) > room) small.setPixelSize(small.pixelSize() - 1);
  if (small != font()) {
    painter.setFont(small);
    option.fontMetrics = QFontMetrics(small);
  }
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
