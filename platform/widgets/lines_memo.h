#pragma once

#include <QPlainTextEdit>
#include <QStringList>

namespace dorvena {

// The multi-line box whose lines are the lines as displayed: a text too wide
// for the box wraps and counts as two lines, and an empty last line (text
// ending in a line break) is no line at all.
class LinesMemo : public QPlainTextEdit {
 public:
  explicit LinesMemo(QWidget* parent = nullptr);

  QStringList lines() const;
  // Deletes every line but the first as displayed.
  void keepFirstLine();
};

}  // namespace dorvena
