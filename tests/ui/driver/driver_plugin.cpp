// Loaded into the real program by the recovery process test
// (QT_PLUGIN_PATH and QT_QPA_GENERIC_PLUGINS=dorvenadriver:SCRIPT), this does
// what a user would, through the windows' controls, so that the program runs
// unchanged:
//   mark     adds the subject Math in the settings and marks 5 January 2003;
//   restore  answers the start-up question with Restore.
// Then it writes what the main window shows to $DORVENA_DRIVER_REPORT:
// "subjects|days marked|changed", e.g. "Math|1|1".

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QGenericPlugin>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <vector>

namespace {

QWidget* ShownTopLevel(const char* childName) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && window->findChild<QObject*>(childName)) return window;
  }
  return nullptr;
}

// The main window once it takes input: shown, with no box over it and,
// unless told otherwise, active. Without a window manager nothing makes it
// active again when a box closes.
QMainWindow* MainWindowAtRest(bool active = true) {
  auto* window = qobject_cast<QMainWindow*>(ShownTopLevel("subjectSelector"));
  if (!window || !window->isEnabled() || QApplication::activeModalWidget()) return nullptr;
  return !active || QApplication::activeWindow() == window ? window : nullptr;
}

class Driver : public QObject {
 public:
  explicit Driver(const QString& script) {
    if (script == "mark") {
      steps_ = {[] { return OpenSettings(); }, [] { return AddMath(); },
                [] { return MarkTheFifth(); }, [] { return Report(); }};
    } else if (script == "restore") {
      steps_ = {[] { return Restore(); }, [] { return Report(); }};
    }
    connect(&timer_, &QTimer::timeout, this, [this] {
      if (next_ < steps_.size() && steps_[next_]()) ++next_;
      if (next_ == steps_.size()) timer_.stop();
    });
    timer_.start(20);
  }

 private:
  static bool OpenSettings() {
    QMainWindow* window = MainWindowAtRest();
    if (!window) return false;
    window->findChild<QAction*>("settingsAction")->trigger();
    return true;
  }
  static bool AddMath() {
    QWidget* settings = ShownTopLevel("namesBox");
    if (!settings || QApplication::activeWindow() != settings) return false;
    auto* names = settings->findChild<QPlainTextEdit*>("namesBox");
    names->setPlainText(names->toPlainText() + "\nMath");
    settings->findChild<QLineEdit*>("fileNameBox")->setText("out.txt");
    settings->findChild<QAbstractButton*>("okButton")->click();
    return true;
  }
  static bool MarkTheFifth() {
    QMainWindow* window = MainWindowAtRest();
    if (!window || window->findChild<QComboBox*>("subjectSelector")->count() == 0) return false;
    // A new plan's calendar shows the current month; the date is in the C locale's m/d/yy.
    const QDate today = QDate::currentDate();
    const QString fifth =
        QString("%1/5/%2").arg(today.month()).arg(today.year() % 100, 2, 10, QChar('0'));
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
      if (button->text() == fifth) {
        button->click();
        return true;
      }
    }
    return false;
  }
  static bool Restore() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box->objectName() != "restoreBox") return false;
    auto* restore = box->findChild<QAbstractButton*>("restoreButton");
    if (!restore) return false;
    restore->click();
    return true;
  }
  static bool Report() {
    QMainWindow* window = MainWindowAtRest(false);
    if (!window) return false;
    QStringList subjects;
    auto* selector = window->findChild<QComboBox*>("subjectSelector");
    for (int i = 0; i < selector->count(); ++i) subjects.append(selector->itemText(i));
    int marked = 0;
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
      if (button->text() == "Vizsga") ++marked;
    }
    QFile report(qEnvironmentVariable("DORVENA_DRIVER_REPORT"));
    if (!report.open(QIODevice::WriteOnly)) return true;
    report.write(subjects.join(',').toUtf8() + "|" + QByteArray::number(marked) + "|" +
                 QByteArray::number(window->isWindowModified()));
    return true;
  }

  std::vector<std::function<bool()>> steps_;
  std::size_t next_ = 0;
  QTimer timer_;
};

}  // namespace

class DriverPlugin : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "driver_plugin.json")
 public:
  QObject* create(const QString& key, const QString& steps) override {
    if (key.compare("dorvenadriver", Qt::CaseInsensitive) != 0) return nullptr;
    return new Driver(steps);
  }
};

#include "driver_plugin.moc"
