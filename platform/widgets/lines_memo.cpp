#include "platform/widgets/lines_memo.h"

#include <QCoreApplication>
#include <QPlainTextDocumentLayout>
#include <QResizeEvent>
#include <QTextBlock>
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
  // A box not shown yet wraps at the width it will be shown at, which Qt
  // hands it only with the resize that comes at the first show.
  auto* self = const_cast<LinesMemo*>(this);
  self->ensurePolished();
  if (viewport()->width() != contentsRect().width()) {
    QResizeEvent resize(size(), QSize());
    QCoreApplication::sendEvent(self, &resize);  // places the viewport
    QResizeEvent viewportResize(viewport()->size(), QSize());
    QCoreApplication::sendEvent(viewport(), &viewportResize);  // rewraps the text
  }

  auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document()->documentLayout());

  QStringList result;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    const QString text = block.text();
    if (text.isEmpty()) {
      if (block.next().isValid()) result.append(QString());
      continue;
    }
    layout->ensureBlockLayout(block);
    const QTextLayout* lines = block.layout();
    for (int i = 0; i < lines->lineCount(); ++i) {
      const QTextLine line = lines->lineAt(i);
      result.append(text.mid(line.textStart(), line.textLength()));
    }
  }
  return result;
}

void LinesMemo::keepFirstLine() {
  const QStringList all = lines();
  setPlainText(all.isEmpty() ? QString() : all.first());
}

}  // namespace dorvena
