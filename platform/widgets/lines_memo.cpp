#include "platform/widgets/lines_memo.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace dorvena {

LinesMemo::LinesMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabChangesFocus(true);
}

QStringList LinesMemo::lines() const {
  // Each paragraph is laid out as the box lays it out once shown: at its
  // inside width less the document's margins, in its font and wrap mode. A
  // box not shown yet has no laid-out text of its own to read.
  const_cast<LinesMemo*>(this)->ensurePolished();
  const QTextDocument* doc = document();
  const qreal width = contentsRect().width() - 2 * doc->documentMargin();
  QTextOption option = doc->defaultTextOption();
  option.setWrapMode(wordWrapMode());

  QStringList result;
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    const QString text = block.text();
    if (text.isEmpty()) {
      if (block.next().isValid()) result.append(QString());
      continue;
    }
    QTextLayout layout(text, doc->defaultFont());
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      result.append(text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
  }
  return result;
}

void LinesMemo::keepFirstLine() {
  const QStringList all = lines();
  setPlainText(all.isEmpty() ? QString() : all.first());
}

}  // namespace dorvena
