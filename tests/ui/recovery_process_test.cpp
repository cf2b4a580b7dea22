// The real program, killed with SIGKILL after a mark, gives the plan back at
// its next start. A plugin loaded into it (driver/driver_plugin.cpp) clicks
// as the user would; the program itself is the installed one, unchanged.

#include <signal.h>
#include <sys/file.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The program in the C locale, with its own state folder and the driver.
class ProgramProcess {
 public:
  ProgramProcess(const QString& state, const QString& work, const QString& script,
                 const QString& report) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("LC_ALL", "C");
    environment.insert("XDG_STATE_HOME", state);
    environment.insert("QT_PLUGIN_PATH", DORVENA_DRIVER_PLUGIN_PATH);
    environment.insert("QT_QPA_GENERIC_PLUGINS", "dorvenadriver:" + script);
    environment.insert("DORVENA_DRIVER_REPORT", report);
    process_.setProcessEnvironment(environment);
    process_.setWorkingDirectory(work);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(DORVENA_PROGRAM, {});
  }
  ~ProgramProcess() { Kill(); }
  bool started() { return process_.waitForStarted(); }
  void Kill() {
    if (process_.state() == QProcess::NotRunning) return;
    ::kill(static_cast<pid_t>(process_.processId()), SIGKILL);
    process_.waitForFinished();
  }
  QProcess& process() { return process_; }

 private:
  QProcess process_;
};

QStringList Copies(const QString& folder) {
  return QDir(folder).entryList({"recovery-*.plan"}, QDir::Files);
}

// Whether a running program holds the lock file.
bool Held(const QString& lockFile) {
  QFile file(lockFile);
  if (!file.open(QIODevice::ReadWrite)) return false;
  const bool held = flock(file.handle(), LOCK_EX | LOCK_NB) != 0;
  if (!held) flock(file.handle(), LOCK_UN);
  return held;
}

}  // namespace

class RecoveryProcessTest : public QObject {
  Q_OBJECT

 private slots:
  void aKilledProgramGivesItsPlanBackAtTheNextStart() {
    QTemporaryDir state, work;
    QVERIFY(state.isValid() && work.isValid());
    const QString folder = state.filePath("dorvena");
    {
      ProgramProcess killed(state.path(), work.path(), "mark", work.filePath("marked"));
      QVERIFY(killed.started());
      QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(work.filePath("marked")), 20000);
      QCOMPARE(FileBytes(work.filePath("marked")), QByteArray("Math|1|1"));
      QTRY_COMPARE_WITH_TIMEOUT(Copies(folder).size(), 1, 5000);
      const QString id = Copies(folder).first().chopped(5);
      // The fifth of the month the calendar started at, the current one.
      const QDate today = QDate::currentDate();
      const QByteArray fifth = QString("%1/5/%2")
                                   .arg(today.month())
                                   .arg(today.year() % 100, 2, 10, QChar('0'))
                                   .toLatin1();
      QTRY_COMPARE(FileBytes(folder + "/" + id + ".plan"),
                   "1\r\nMath\r\n1\r\n" + fifth + "\r\n7\r\n");
      QVERIFY(Held(folder + "/" + id + ".lock"));
      killed.Kill();
      QCOMPARE(killed.process().exitStatus(), QProcess::CrashExit);
      QVERIFY(!Held(folder + "/" + id + ".lock"));
    }
    ProgramProcess next(state.path(), work.path(), "restore", work.filePath("restored"));
    QVERIFY(next.started());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(work.filePath("restored")), 20000);
    QCOMPARE(FileBytes(work.filePath("restored")), QByteArray("Math|1|1"));
    // The copy is the next program's own now, and still there should it die too.
    QCOMPARE(Copies(folder).size(), 1);
    QVERIFY(Held(folder + "/" + Copies(folder).first().chopped(5) + ".lock"));
  }
};

QTEST_GUILESS_MAIN(RecoveryProcessTest)
#include "recovery_process_test.moc"
