#pragma once

#include <QString>
#include <QTextBlock>
#include <QVector>
#include <QWidget>

class QListWidget;
class QTextBrowser;

namespace dorvena {

// The user guide where the package and the build tree both put it, as far
// from the program's folder as the guide's folder is installed from bin/.
QString HelpGuideBeside(const QString& programFolder);

// Help -> Help: the user guide, an HTML file shipped with the program, beside
// a list of its chapters. Not modal, so the guide stays open while one works.
class HelpWindow : public QWidget {
  Q_OBJECT
 public:
  explicit HelpWindow(const QString& guidePath, QWidget* parent = nullptr);

  // Shows the window, or brings it to the front when it is open.
  void ShowGuide();
  // Scrolls the guide to the chapter at this row of the contents list.
  void GoToChapter(int row);

 private:
  void LoadGuide(const QString& guidePath);

  QListWidget* contentsList_;
  QTextBrowser* guideView_;
  QVector<QTextBlock> chapters_;  // the headings the contents list names, in its order
};

}  // namespace dorvena
