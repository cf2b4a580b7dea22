/*
 * Shows an HTML guide beside a list of its chapters. Loading collects the guide's second-level
 * headings once, in document order, into both the list and chapters_, so a list row is also the
 * index of its heading. Selecting a row scrolls the guide to that heading.
 */
#include "ui/help_window.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

namespace dorvena {

namespace {

constexpr const char* kGuideFile = "dorvena.html";

}  // namespace

QString HelpGuideBeside(const QString& programFolder) {
  // DORVENA_HELP_FROM_BIN must be a string literal, as the compiler joins it with the slashes
  // around it.
  return programFolder + "/" DORVENA_HELP_FROM_BIN "/" + kGuideFile;
}

HelpWindow::HelpWindow(const QString& guidePath, QWidget* parent)
    : QWidget(parent, Qt::Window),
      contentsList_(new QListWidget(this)),
      guideView_(new QTextBrowser(this)) {
  setWindowTitle(tr("Súgó"));
  contentsList_->setObjectName("contentsList");
  contentsList_->setAccessibleName(tr("Tartalom"));
  guideView_->setObjectName("guideView");
  guideView_->setAccessibleName(tr("Felhasználói útmutató"));
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(contentsList_, 1);
  layout->addWidget(guideView_, 3);
  resize(820, 600);

  // A plain QWidget, unlike a QDialog, does not close on Escape, so a window-wide shortcut does
  // it.
  auto* closeAction = new QAction(this);
  closeAction->setObjectName("closeAction");
  closeAction->setShortcut(Qt::Key_Escape);
  closeAction->setShortcutContext(Qt::WindowShortcut);
  addAction(closeAction);
  connect(closeAction, &QAction::triggered, this, &QWidget::close);
  connect(contentsList_, &QListWidget::currentRowChanged, this,
          [this](int row) { GoToChapter(row); });

  LoadGuide(guidePath);
}

void HelpWindow::LoadGuide(const QString& guidePath) {
  if (!QFile::exists(guidePath)) {
    // The message takes the guide's place; with no chapters the list stays empty.
    guideView_->setPlainText(tr("A felhasználói útmutató nem található itt: %1").arg(guidePath));
    return;
  }
  guideView_->setSource(QUrl::fromLocalFile(guidePath));
  const QTextDocument* guide = guideView_->document();
  for (QTextBlock block = guide->begin(); block.isValid(); block = block.next()) {
    if (block.blockFormat().headingLevel() == 2) {
      // Stored before its list item is added, so a row of the list has its heading from the start.
      chapters_.append(block);
      contentsList_->addItem(block.text());
    }
  }
}

void HelpWindow::ShowGuide() {
  show();
  raise();
  activateWindow();
  contentsList_->setFocus();
}

void HelpWindow::GoToChapter(int row) {
  // The list reports row -1 when no item is current.
  if (row < 0 || row >= chapters_.size()) return;
  const QTextBlock& heading = chapters_[row];
  QTextCursor cursor(heading);
  // Moving the cursor scrolls just far enough to make the heading visible; setting the scroll bar
  // to its top edge then brings it to the top of the view, as far as the guide's length allows.
  guideView_->setTextCursor(cursor);
  const QRectF place = guideView_->document()->documentLayout()->blockBoundingRect(heading);
  guideView_->verticalScrollBar()->setValue(static_cast<int>(place.top()));
}

}  // namespace dorvena
