// dorvena-generate run as a whole process, in the C locale ("m/d/yy", "/").

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/pdf_text.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) { return dorvena::testing::ReadBytes(path.string()); }

// text as one word of sh, quoted.
std::string ShellWord(const std::string& text) {
  // Inside single quotes sh gives no character a special meaning, so a quote in the text has to
  // close them, add an escaped quote and open them again: it's becomes 'it'\''s'.
  std::string word = "'";
  for (const char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

// What a finished run left behind. exitCode is -1 when the status does not tell of a normal exit;
// out and err are the captured streams, byte for byte.
struct Finished {
  int exitCode;
  std::string out;
  std::string err;
};

// Gives each test a temporary folder of its own and two ways to run the tool in it: Generate waits
// for the end and returns a Finished, while Start returns a process id for tests that send signals
// or watch the clock. Both capture the streams in files named stdout and stderr inside dir_, which
// tests that count the folder's entries must include.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "dorvena-cli-XXXXXX").string();
    // mkdtemp writes the unique letters over the X's in place, so it needs the string's own
    // writable buffer, and dir_ is taken from it afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Write(const std::string& name, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // tool will find the whole content.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return dir_ / name;
  }

  // environment: assignments put before the command, as "A=1 B=2 "; one of
  // LC_ALL takes the place of the C locale.
  Finished Generate(const std::string& arguments, const std::string& environment = "",
                    const std::string& tool = DORVENA_GENERATE) {
    // The shell applies assignments from left to right, so an LC_ALL in environment overrides the
    // C put before it. arguments go to the shell as they are, which lets tests pass quotes, and
    // obliges them to quote their paths.
    const std::string command = "LC_ALL=C " + environment + "'" + tool + "' " + arguments + " >'" +
                                (dir_ / "stdout").string() + "' 2>'" + (dir_ / "stderr").string() +
                                "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Bytes(dir_ / "stdout"),
            Bytes(dir_ / "stderr")};
  }

  // Adds quotes without escaping, so the path must not contain a single quote itself; ShellWord
  // copes with one.
  std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

  // Starts dorvena-generate PLAN OUTPUT with stdout to a file and stderr to
  // errFd, or to a file when it is -1.
  pid_t Start(const fs::path& plan, const fs::path& output, int errFd = -1,
              const char* order = nullptr) {
    // No shell stands between the test and the tool, so the returned id is the tool's own and a
    // kill reaches it directly.
    const pid_t pid = fork();
    if (pid == 0) {
      const int out = open((dir_ / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err =
          errFd >= 0 ? errFd : open((dir_ / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      // These replace the streams in the child alone, after the fork, so the output of the test
      // program itself is untouched.
      dup2(out, STDOUT_FILENO);
      dup2(err, STDERR_FILENO);
      setenv("LC_ALL", "C", 1);
      if (order != nullptr) {
        // execl returns only on failure, so the plain call below is normally reached just when no
        // order was given.
        execl(DORVENA_GENERATE, DORVENA_GENERATE, "--order", order, plan.c_str(), output.c_str(),
              nullptr);
      }
      execl(DORVENA_GENERATE, DORVENA_GENERATE, plan.c_str(), output.c_str(), nullptr);
      // _exit skips the exit handlers and stream buffers copied from the test program, which must
      // not run a second time in the child. 127 is what a shell returns for a command it cannot
      // find.
      _exit(127);
    }
    return pid;
  }

  // Once the output has its first block on disk, so the search is running.
  static bool WaitForOutput(const fs::path& output) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::error_code ignored;
    // For a missing file file_size returns the largest value, not 0, and sets the error code, so
    // both have to be looked at. The call stands first because it sets or clears the code tested
    // after it.
    while (fs::file_size(output, ignored) == 0 || ignored) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  static int ExitCode(pid_t pid) {
    int status = 0;
    // Waits for the end and reaps the process. A tool killed by a signal gives -1, so a test that
    // expects 130 also shows that the tool handled the signal and exited by itself.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir_;
};

// Math on 3 March 2003, Physics on 20 March 2003 with 7 days.
constexpr const char* kPlan = "2\r\nMath\r\nPhysics\r\n1\r\n1\r\n3/3/03\r\n3/20/03\r\n0\r\n7\r\n";

TEST_F(CommandLine, WritesTheOutputAsTheWindowWould) {
  // A plan lists the number of subjects, their names, how many dates each has, the dates subject
  // by subject, and last the preparation days of each. Here the exams are 17 days apart and
  // Physics needs 7, so the single combination is a schedule.
  const fs::path plan = Write("plan.txt", kPlan);
  const Finished run = Generate(Quoted(plan) + " " + Quoted(dir_ / "out.txt"));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "1 megoldást találtam!\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(Bytes(dir_ / "out.txt"), "Math Physics \r\n3/3/03 3/20/03 \r\n");
}

TEST_F(CommandLine, FailuresGoToStandardErrorAsTheErrorBoxShowsThem) {
  using namespace std::string_literals;
  const fs::path plan = Write("plan.txt", kPlan);
  const fs::path badDate = Write("bad.txt", "1\r\nMath\r\n1\r\nsoon\r\n0\r\n");
  // The s suffix builds the string from the literal's full length. Taken as a plain C string it
  // would end at the NUL, and the test would be about a shorter plan.
  const fs::path nulDate = Write("nul.txt", "1\r\nMath\r\n1\r\n3/1\0/03\r\n0\r\n"s);
  struct Case {
    const char* name;
    std::string arguments;
    std::string err;
  } cases[] = {
      {"missing plan", Quoted(dir_ / "none.txt") + " " + Quoted(dir_ / "out.txt"),
       "File not found.\n"},
      {"date that does not read", Quoted(badDate) + " " + Quoted(dir_ / "out.txt"),
       "'soon' is not a valid date.\n"},
      {"output in a missing folder", Quoted(plan) + " " + Quoted(dir_ / "no" / "out.txt"),
       "File not found.\n"},
      {"empty output name", Quoted(plan) + " ''", "I/O error 105.\n"},
      {"output onto the plan itself", Quoted(plan) + " " + Quoted(plan),
       "A kimeneti fájl maga a tervfájl.\n"},
      {"output onto the plan after an option", "--order gap " + Quoted(plan) + " " + Quoted(plan),
       "A kimeneti fájl maga a tervfájl.\n"},
      {"calendar file onto the plan",
       Quoted(plan) + " " + Quoted(dir_ / "out.txt") + " --ics 1 " + Quoted(plan),
       "A kimeneti fájl maga a tervfájl.\n"},
      {"a NUL byte in a date is kept", Quoted(nulDate) + " " + Quoted(dir_ / "out.txt"),
       "'3/1\0/03' is not a valid date.\n"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Finished run = Generate(c.arguments);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
  // Three of the cases name the plan as an output, so its bytes are compared once all have run.
  EXPECT_EQ(Bytes(plan), kPlan);
}

// Four subjects, each on the same 216 days from 1 January 2003 with no days
// between: over two billion schedules, as many as the search can write.
std::string ManySchedulesPlan() {
  std::string dates;
  // The first seven months have 212 days, so the 216th falls on 4 August and eight entries are
  // enough.
  const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31};
  for (int month = 1, day = 1, count = 0; count < 216; ++count) {
    dates += std::to_string(month) + "/" + std::to_string(day) + "/03\r\n";
    // Past the end of a month the day goes back to 1 and the month moves on; 1/31/03 is followed
    // by 2/1/03.
    if (++day > monthDays[month - 1]) day = 1, ++month;
  }
  std::string plan = "4\r\nA\r\nB\r\nC\r\nD\r\n";
  for (int k = 0; k < 4; ++k) plan += "216\r\n";
  for (int k = 0; k < 4; ++k) plan += dates;
  // With no preparation days even equal dates go together, so the choices multiply freely: 216 to
  // the fourth power is 2,176,782,336 schedules, enough for a signal to arrive long before the
  // search ends.
  for (int k = 0; k < 4; ++k) plan += "0\r\n";
  return plan;
}

// Every line but the last ends in CR LF, and so does the last: no end line.
// The count of schedule lines, or -1 when one is cut or malformed.
long long CompleteScheduleLines(const std::string& bytes) {
  if (bytes.rfind("A B C D \r\n", 0) != 0) return -1;
  long long lines = 0;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", at);
    // Text without a closing CR LF means that the writer was stopped inside a line.
    if (end == std::string::npos) return -1;
    // Four dates, each followed by its blank.
    if (std::count(bytes.begin() + at, bytes.begin() + end, ' ') != 4) return -1;
    ++lines;
    at = end + 2;
  }
  // The names line holds four blanks as well and was counted by the loop, so it is taken off
  // again.
  return lines - 1;
}

// Stopped during the search, an ordered output holds the first schedules in
// found order, and the message says the list is not whole.
TEST_F(CommandLine, AStoppedOrderSaysItHoldsOnlyTheFirstSchedules) {
  const fs::path plan = Write("many.txt", ManySchedulesPlan());
  const fs::path output = dir_ / "out.txt";
  const pid_t pid = Start(plan, output, -1, "gap");
  // Without this wait the signal might come before the search has written anything, and the count
  // below would be zero.
  ASSERT_TRUE(WaitForOutput(output));
  kill(pid, SIGINT);
  // 130 is 128 plus 2, the number of SIGINT, as shells report a command ended by that signal.
  EXPECT_EQ(ExitCode(pid), 130);
  const long long lines = CompleteScheduleLines(Bytes(output));
  ASSERT_GT(lines, 0);
  std::string grouped = std::to_string(lines);
  // A no-break space goes in before each group of three digits. Working from the right keeps the
  // positions still to come valid: 1234567 is cut at 4 and then at 1. The signed type lets the
  // start go below zero for numbers of one or two digits, which ends the loop at once.
  for (auto at = static_cast<std::ptrdiff_t>(grouped.size()) - 3; at > 0; at -= 3)
    grouped.insert(static_cast<std::size_t>(at), "\u00a0");
  EXPECT_EQ(Bytes(dir_ / "stdout"), "Leállítva: az első " + grouped + " megoldás\n");
}

TEST_F(CommandLine, ASignalStopsAfterTheLastCompleteSchedule) {
  const fs::path plan = Write("many.txt", ManySchedulesPlan());
  for (const auto& [signal, code] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
    SCOPED_TRACE(strsignal(signal));
    const fs::path output = dir_ / "out.txt";
    // Without the removal the file of the first round would satisfy WaitForOutput before the
    // second search had started.
    fs::remove(output);
    const pid_t pid = Start(plan, output);
    ASSERT_TRUE(WaitForOutput(output));
    kill(pid, signal);
    EXPECT_EQ(ExitCode(pid), code);
    // The search is stopped at an arbitrary moment, so the number of lines is not known in
    // advance. The file has to be well formed, and the message must give the very number found in
    // it.
    const long long lines = CompleteScheduleLines(Bytes(output));
    EXPECT_GT(lines, 0);
    EXPECT_EQ(Bytes(dir_ / "stdout"),
              "Leállítva: " + std::to_string(lines) + " megoldást találtam.\n");
    EXPECT_EQ(Bytes(dir_ / "stderr"), "") << "no progress line where stderr is no terminal";
  }
}

// Day `offset` after 1 March 2003 as the C locale writes it.
std::string CDate(int offset) {
  using namespace std::chrono;
  const year_month_day date{sys_days{year{2003} / 3 / 1} + days{offset}};
  // The offsets used below reach 3630 days, into February 2013, so the last two digits of the year
  // can be 03 to 13. Just the values below 10 need the added zero; month and day go without one.
  const int yy = static_cast<int>(date.year()) % 100;
  return std::to_string(unsigned{date.month()}) + "/" + std::to_string(unsigned{date.day()}) + "/" +
         (yy < 10 ? "0" : "") + std::to_string(yy);
}

// 1200 subjects with two days of their own, then twelve two days apart on 21
// days, where they need 23: the domains pass their budget, and forward checking
// alone would go through the others' 2^1200 choices before it saw the twelve.
TEST_F(CommandLine, APlanPastTheDomainBudgetWhoseLastSubjectsCannotFitEndsAtOnce) {
  const int free = 1200, n = free + 12;
  std::string plan = std::to_string(n) + "\r\n", dates, days;
  for (int k = 1; k <= n; ++k) plan += "S" + std::to_string(k) + "\r\n";
  for (int k = 1; k <= free; ++k) {
    plan += "2\r\n";
    // Subject k may take day 3k or 3k + 1, and the next one starts at 3k + 3, at least two days
    // later. With one preparation day both choices of each subject therefore fit, whatever the
    // others take.
    dates += CDate(3 * k) + "\r\n" + CDate(3 * k + 1) + "\r\n";
    days += "1\r\n";
  }
  for (int k = 0; k < 12; ++k) {
    plan += "21\r\n";
    // These days start at 3610, beyond the last free subject's 3601, so the twelve conflict with
    // one another and with nobody else. Two days apart, twelve exams need 1 + 11 * 2 = 23 days,
    // and 21 days have room for eleven.
    for (int d = 0; d < 21; ++d) dates += CDate(3 * free + 10 + d) + "\r\n";
    days += "2\r\n";
  }
  // Start is used instead of Generate because the test has to keep the clock itself and be able to
  // end a search that goes on.
  const pid_t pid = Start(Write("crowded.txt", plan + dates + days), dir_ / "out.txt");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int status = 0;
  // WNOHANG makes waitpid return 0 while the tool is running, so the loop can look at the deadline
  // between two calls.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      // The search is ended and reaped before the test gives up, or it would go on writing while
      // TearDown removes the folder.
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      FAIL() << "still searching after a minute";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(WIFEXITED(status));
  // A plan without a schedule is a proper answer of the search and not a failure, so the exit code
  // is 0.
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Standard output has its own wording of this sentence, without the accent in megoldasa and with
  // a full stop and a line end. The line written to the output file differs, so the two cannot
  // share a constant.
  EXPECT_EQ(Bytes(dir_ / "stdout"), "Sajnos nincs megoldasa a feladatnak.\n");
  EXPECT_EQ(Bytes(dir_ / "stderr"), "");
}

TEST_F(CommandLine, OnATerminalAProgressLineIsDrawnAndClearedAtTheEnd) {
  const fs::path plan = Write("many.txt", ManySchedulesPlan());
  int master = -1;
  int slave = -1;
  // The tool gets the slave side as its standard error and so finds a terminal there; the test
  // reads on the master side what is drawn.
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  const pid_t pid = Start(plan, dir_ / "out.txt", slave);
  // The parent's copy has to go. While it was open the slave would still have a holder after the
  // tool's end, and the reading thread would not finish.
  close(slave);
  std::string seen;
  // Reading goes on in parallel with the search, so the tool is not held up by a terminal buffer
  // that nobody empties.
  std::thread reader([&] {
    char buffer[4096];
    for (ssize_t got; (got = read(master, buffer, sizeof buffer)) > 0;) seen.append(buffer, got);
  });
  ASSERT_TRUE(WaitForOutput(dir_ / "out.txt"));
  // Long enough for a few redraws.
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  kill(pid, SIGINT);
  EXPECT_EQ(ExitCode(pid), 130);
  reader.join();  // the terminal's last writer has gone: read ends
  close(master);
  const std::size_t first = seen.find(" megoldás, ");
  ASSERT_NE(first, std::string::npos) << seen;
  // rfind looks backwards from the first progress text, so position 0 says two things: the first
  // byte drawn is a carriage return, and no other comes between it and the text.
  EXPECT_EQ(seen.rfind("\r", first), 0u) << "drawn from the line's start";
  // The drawn line ends in "/s" and the sequence that erases the rest of the line. A carriage
  // return right after that is the start of the next drawing over the same line.
  EXPECT_NE(seen.find("/s\x1b[K\r", first), std::string::npos) << "redrawn in place";
  // The last four bytes are the carriage return and the three-byte erase sequence, which leave an
  // empty line for the shell's prompt.
  EXPECT_EQ(seen.substr(seen.size() - 4), "\r\x1b[K") << "cleared at the end";
}

TEST_F(CommandLine, HelpHasALinePerOptionAndTheManualPageNamesEach) {
  const Finished help = Generate("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out.rfind("Használat: dorvena-generate ", 0), 0u) << help.out;
  // The manual page is read as its troff source, which is why its macros and escapes are matched
  // below.
  const std::string manual = Bytes(DORVENA_MAN_PAGE);
  for (const char* option :
       {"--rule SZABÁLY", "--order SORREND", "--window N", "--ics R FÁJL", "--csv FÁJL",
        "--csv-separator ELVÁLASZTÓ", "--pdf R FÁJL", "--date-counts FÁJL", "--explain",
        "--apply N", "--count", "--help", "--version"}) {
    SCOPED_TRACE(option);
    // The line end and two blanks in front tie the match to the start of a help line, and the
    // blank behind keeps an option from matching a longer one that begins with it.
    const std::string line = std::string("\n  ") + option + " ";
    const std::size_t at = help.out.find(line);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(help.out.find(line, at + 1), std::string::npos) << "one line each";
    // troff writes a minus as \-.
    std::string name;
    // Only the option's name is looked up in the manual, so what follows the first blank is cut:
    // "--window N" gives --window. Without a blank find returns npos and substr keeps the whole
    // text.
    for (const char c : std::string(option).substr(0, std::string(option).find(' '))) {
      name += c == '-' ? std::string("\\-") : std::string(1, c);
    }
    // .B sets its arguments in bold and .BI alternates bold and italic, so an option with a value
    // may stand behind either.
    EXPECT_TRUE(manual.find(".B " + name) != std::string::npos ||
                manual.find(".BI " + name) != std::string::npos)
        << name;
  }
  // The gap order's ties go to the shorter period before found order.
  EXPECT_NE(
      help.out.find("  gap     a legnagyobb legkisebb hézag elöl, aztán a legrövidebb időszak\n"),
      std::string::npos);
  // Wherever it stands.
  EXPECT_EQ(Generate("--order gap one --help").out, help.out);
}

TEST_F(CommandLine, VersionIsTheProjects) {
  const Finished run = Generate("--version");
  EXPECT_EQ(run.exitCode, 0);
  // The version macro has to be a string literal, because it is joined to its neighbours when the
  // test is compiled.
  EXPECT_EQ(run.out, "dorvena-generate (Dorvena) " DORVENA_VERSION "\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(CommandLine, WrongArgumentsSayWhatIsWrong) {
  // problem is the part of the message between the tool's name and the usage text. The number
  // options are stricter here than StrToInt: "+1" is refused along with 0, -1 and 2147483648, one
  // above the largest 32-bit int.
  struct {
    std::string arguments;
    std::string problem;
  } cases[] = {
      {"", "hiányzik a TERV és a KIMENET"},
      {"one", "hiányzik a KIMENET"},
      {"one two three", "fölösleges argumentum: three"},
      {"--order", "--order: hiányzik az értéke (gap, span, retake vagy crowd)"},
      {"--order width one two", "--order: gap, span, retake vagy crowd kell, ez nem az: width"},
      {"--order gap", "hiányzik a TERV és a KIMENET"},
      {"--order gap --order span one two", "--order: csak egyszer adható meg"},
      {"--order crowd --window", "--window: hiányzik a napok száma"},
      {"--order crowd --window 2 one two", "--window: 3 és 14 közötti napszám kell, ez nem az: 2"},
      {"--order crowd --window 15 one two",
       "--window: 3 és 14 közötti napszám kell, ez nem az: 15"},
      {"--order crowd --window 7d one two",
       "--window: 3 és 14 közötti napszám kell, ez nem az: 7d"},
      {"--order crowd --window 3 --window 4 one two", "--window: csak egyszer adható meg"},
      {"--window 7 one two", "--window csak --order crowd mellett adható meg"},
      {"--window 7 --order gap one two", "--window csak --order crowd mellett adható meg"},
      {"--ics 0 f.ics one two", "--ics: 1-től kezdődő megoldásszám kell, ez nem az: 0"},
      {"--ics x f.ics one two", "--ics: 1-től kezdődő megoldásszám kell, ez nem az: x"},
      {"--ics -1 f.ics one two", "--ics: 1-től kezdődő megoldásszám kell, ez nem az: -1"},
      {"--ics +1 f.ics one two", "--ics: 1-től kezdődő megoldásszám kell, ez nem az: +1"},
      {"--ics 2147483648 f.ics one two",
       "--ics: 1-től kezdődő megoldásszám kell, ez nem az: 2147483648"},
      {"--ics 1 f.ics", "hiányzik a TERV és a KIMENET"},
      {"--ics 1", "--ics: megoldásszám és fájlnév kell utána"},
      {"--ics 1 '' one two", "--ics: megoldásszám és fájlnév kell utána"},
      {"--ics 1 a.ics --ics 2 b.ics one two", "--ics: csak egyszer adható meg"},
      {"--explain", "--explain: hiányzik a TERV"},
      {"--explain one two", "fölösleges argumentum: two"},
      {"--apply 1 one two", "--apply csak --explain mellett adható meg"},
      {"--explain --apply 1 one", "--apply: hiányzik az ÚJTERV"},
      {"--explain --apply 1 one two three", "fölösleges argumentum: three"},
      {"--explain --apply", "--apply: hiányzik a javaslat száma"},
      {"--explain --apply 0 one two", "--apply: 1-től kezdődő javaslatszám kell, ez nem az: 0"},
      {"--explain --apply x one two", "--apply: 1-től kezdődő javaslatszám kell, ez nem az: x"},
      {"--explain --apply 1 --apply 2 one two", "--apply: csak egyszer adható meg"},
      {"--csv", "--csv: fájlnév kell utána"},
      {"--csv '' one two", "--csv: fájlnév kell utána"},
      {"--csv a.csv --csv b.csv one two", "--csv: csak egyszer adható meg"},
      {"--csv a.csv --csv-separator", "--csv-separator: hiányzik az értéke (, ; vagy tab)"},
      {"--csv a.csv --csv-separator '|' one two",
       "--csv-separator: , ; vagy tab kell, ez nem az: |"},
      {"--csv a.csv --csv-separator TAB one two",
       "--csv-separator: , ; vagy tab kell, ez nem az: TAB"},
      {"--csv a.csv --csv-separator ';;' one two",
       "--csv-separator: , ; vagy tab kell, ez nem az: ;;"},
      {"--csv a.csv --csv-separator '' one two", "--csv-separator: , ; vagy tab kell, ez nem az: "},
      {"--csv a.csv --csv-separator ';' --csv-separator , one two",
       "--csv-separator: csak egyszer adható meg"},
      {"--csv-separator ';' one two",
       "--csv-separator csak --csv vagy --date-counts mellett adható meg"},
      {"--date-counts", "--date-counts: fájlnév kell utána"},
      {"--date-counts '' one two", "--date-counts: fájlnév kell utána"},
      {"--date-counts a.csv --date-counts b.csv one two", "--date-counts: csak egyszer adható meg"},
      {"--explain --date-counts a.csv one", "--explain mellett nem adható meg --date-counts"},
      {"--count --date-counts a.csv one", "--count mellett nem adható meg --date-counts"},
      {"--pdf 1", "--pdf: megoldásszám és fájlnév kell utána"},
      {"--pdf 1 '' one two", "--pdf: megoldásszám és fájlnév kell utána"},
      {"--pdf 0 f.pdf one two", "--pdf: 1-től kezdődő megoldásszám kell, ez nem az: 0"},
      {"--pdf x f.pdf one two", "--pdf: 1-től kezdődő megoldásszám kell, ez nem az: x"},
      {"--pdf 1 a.pdf --pdf 2 b.pdf one two", "--pdf: csak egyszer adható meg"},
      {"--explain --order gap one",
       "--explain mellett nem adható meg --order, --ics, --csv és --pdf"},
      {"--explain --ics 1 f.ics one",
       "--explain mellett nem adható meg --order, --ics, --csv és --pdf"},
      {"--explain --csv f.csv one",
       "--explain mellett nem adható meg --order, --ics, --csv és --pdf"},
      {"--explain --pdf 1 f.pdf one",
       "--explain mellett nem adható meg --order, --ics, --csv és --pdf"},
      {"--count --order gap one", "--count mellett nem adható meg --order, --ics, --csv és --pdf"},
      {"--count one two", "fölösleges argumentum: two"},
      {"--count", "--count: hiányzik a TERV"},
      {"--count --explain one", "--count mellett nem adható meg --explain"},
      {"--verbose one two", "ismeretlen kapcsoló: --verbose"},
      {"--rule", "--rule: hiányzik az értéke (list vagy before-exam)"},
      {"--rule first one two", "--rule: list vagy before-exam kell, ez nem az: first"},
      {"--rule list --rule before-exam one two", "--rule: csak egyszer adható meg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Finished run = Generate(c.arguments);
    // Wrong arguments give 2, while a failure in carrying out a proper command gives 1. The files
    // named one and two are not created by this test, so a complaint about the option also shows
    // that it comes before the plan is opened.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    // The usage text is compared in full, so a change to the synopsis has to be made here as well.
    EXPECT_EQ(
        run.err,
        "dorvena-generate: " + c.problem +
            "\nHasználat: dorvena-generate [--rule SZABÁLY] [--order SORREND [--window N]] "
            "[--ics R FÁJL]\n                            [--csv FÁJL] [--pdf R FÁJL] "
            "[--date-counts FÁJL] TERV KIMENET\n           dorvena-generate [--rule SZABÁLY] "
            "--explain [--apply N] TERV [ÚJTERV]\n           dorvena-generate [--rule SZABÁLY] "
            "--count TERV\n"
            "           dorvena-generate --import DÁTUMOK TERV\nSúgó: "
            "dorvena-generate --help\n");
  }
}

// Math on 1 or 10 March, Physics on 5 or 20 March, no preparation days: four
// schedules, with gaps 4, 19, 5 and 10 days.
constexpr const char* kFourSchedules =
    "2\r\nMath\r\nPhysics\r\n2\r\n2\r\n3/1/03\r\n3/10/03\r\n3/5/03\r\n3/20/03\r\n0\r\n0\r\n";
// Its output in found order, and with --order gap.
constexpr const char* kFourSchedulesFound =
    "Math Physics \r\n3/1/03 3/5/03 \r\n3/1/03 3/20/03 \r\n3/10/03 3/5/03 \r\n3/10/03 3/20/03 \r\n";
// The gaps are 19, 10, 5 and 4 days, widest first. Later tests compare an output with this and
// with the found order to tell which of the two a run has left in it.
constexpr const char* kFourSchedulesByGap =
    "Math Physics \r\n3/1/03 3/20/03 \r\n3/10/03 3/20/03 \r\n3/10/03 3/5/03 \r\n3/1/03 3/5/03 \r\n";

TEST_F(CommandLine, OrderWritesTheScheduleLinesInThatOrder) {
  const fs::path plan = Write("plan.txt", kFourSchedules);
  // With two subjects the gap and the span of a schedule are the same number of days, so the
  // shortest span first is exactly the reverse of the widest gap first: 4, 5, 10 and 19 days.
  struct {
    const char* option;
    std::string lines;
  } cases[] = {
      {"", "3/1/03 3/5/03 \r\n3/1/03 3/20/03 \r\n3/10/03 3/5/03 \r\n3/10/03 3/20/03 \r\n"},
      {"--order gap ",
       "3/1/03 3/20/03 \r\n3/10/03 3/20/03 \r\n3/10/03 3/5/03 \r\n3/1/03 3/5/03 \r\n"},
      {"--order span ",
       "3/1/03 3/5/03 \r\n3/10/03 3/5/03 \r\n3/10/03 3/20/03 \r\n3/1/03 3/20/03 \r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    const Finished run = Generate(c.option + Quoted(plan) + " " + Quoted(dir_ / "out.txt"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "4 megoldást találtam!\n");
    EXPECT_EQ(Bytes(dir_ / "out.txt"), "Math Physics \r\n" + c.lines);
  }
  // Without schedules the end line stays as it is.
  const fs::path none =
      Write("none.txt", "2\r\nMath\r\nPhysics\r\n1\r\n1\r\n3/1/03\r\n3/2/03\r\n0\r\n7\r\n");
  EXPECT_EQ(Generate("--order gap " + Quoted(none) + " " + Quoted(dir_ / "out.txt")).exitCode, 0);
  // The names line is still written, and the sentence after it has no line end. The two exams are
  // one day apart where Physics needs seven.
  EXPECT_EQ(Bytes(dir_ / "out.txt"), "Math Physics \r\nSajnos nincs megoldása a feladatnak");
}

// A on 1 March, B on 4 or 2, C on 7 or 14, no preparation days. Retakes are
// left by B on 2 and C on 7; within 7 days the first and third schedule have
// all three exams, within 3 days the last two have two.
constexpr const char* kThreeSubjects =
    "3\r\nA\r\nB\r\nC\r\n1\r\n2\r\n2\r\n3/1/03\r\n3/4/03\r\n3/2/03\r\n3/7/03\r\n3/14/03\r\n"
    "0\r\n0\r\n0\r\n";

TEST_F(CommandLine, RetakeAndCrowdOrdersWriteTheScheduleLinesInTheirOrder) {
  const fs::path plan = Write("plan.txt", kThreeSubjects);
  // For retake, B on 2 with C on 7 leaves two later dates and comes first, and B on 4 with C on 14
  // leaves none and comes last. The two between them leave one each and keep their found order.
  // For crowd, C on 14 leaves two exams within seven days and C on 7 three, so the fewer come
  // first, again with ties in found order. Without --window the result equals that of --window 7.
  struct {
    const char* options;
    std::string lines;
  } cases[] = {
      {"",
       "3/1/03 3/4/03 3/7/03 \r\n3/1/03 3/4/03 3/14/03 \r\n3/1/03 3/2/03 3/7/03 \r\n"
       "3/1/03 3/2/03 3/14/03 \r\n"},
      {"--order retake ",
       "3/1/03 3/2/03 3/7/03 \r\n3/1/03 3/4/03 3/7/03 \r\n3/1/03 3/2/03 3/14/03 \r\n"
       "3/1/03 3/4/03 3/14/03 \r\n"},
      {"--order crowd ",
       "3/1/03 3/4/03 3/14/03 \r\n3/1/03 3/2/03 3/14/03 \r\n3/1/03 3/4/03 3/7/03 \r\n"
       "3/1/03 3/2/03 3/7/03 \r\n"},
      {"--window 7 --order crowd ",
       "3/1/03 3/4/03 3/14/03 \r\n3/1/03 3/2/03 3/14/03 \r\n3/1/03 3/4/03 3/7/03 \r\n"
       "3/1/03 3/2/03 3/7/03 \r\n"},
      // Three days hold one exam of the first two: found order.
      {"--order crowd --window 3 ",
       "3/1/03 3/4/03 3/7/03 \r\n3/1/03 3/4/03 3/14/03 \r\n3/1/03 3/2/03 3/7/03 \r\n"
       "3/1/03 3/2/03 3/14/03 \r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    const Finished run = Generate(c.options + Quoted(plan) + " " + Quoted(dir_ / "out.txt"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "4 megoldást találtam!\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Bytes(dir_ / "out.txt"), "A B C \r\n" + c.lines);
  }
}

TEST_F(CommandLine, IcsWritesTheChosenScheduleInTheChosenOrder) {
  const fs::path plan = Write("plan.txt", kFourSchedules);
  const std::string out = " " + Quoted(plan) + " " + Quoted(dir_ / "out.txt");
  const fs::path ics = dir_ / "exams.ics";
  // ICS stands for the quoted file name, so that the option can be placed before or after the
  // others. math and physics are the dates of the schedule chosen in the order in force: the
  // second by gap is 10 and 20 March, the second found is 1 and 20 March.
  struct {
    const char* options;
    const char* math;
    const char* physics;
  } cases[] = {
      {"--ics 2 ICS", "20030301", "20030320"},
      {"--order gap --ics 2 ICS", "20030310", "20030320"},
      {"--ics 1 ICS --order span", "20030301", "20030305"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    std::string options = c.options;
    options.replace(options.find("ICS"), 3, Quoted(ics));
    // Removed so that a run which writes no calendar cannot pass on the file of the case before.
    fs::remove(ics);
    const Finished run = Generate(options + out);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string text = Bytes(ics);
    EXPECT_NE(text.find("SUMMARY:Math\r\n"), std::string::npos);
    EXPECT_NE(text.find(std::string("DTSTART;VALUE=DATE:") + c.math + "\r\n"), std::string::npos);
    EXPECT_NE(text.find(std::string("DTSTART;VALUE=DATE:") + c.physics + "\r\n"),
              std::string::npos);
  }
  // SOURCE_DATE_EPOCH fixes the stamp, so the same schedule gives the same file.
  const std::string fixed = "SOURCE_DATE_EPOCH=1109664000 ";
  // Two separate runs with the same fixed time are compared byte for byte, so anything in the file
  // that depended on the clock or on chance would show.
  ASSERT_EQ(std::system((fixed + "'" DORVENA_GENERATE "' --ics 1 " + Quoted(dir_ / "a.ics") + out +
                         " >/dev/null")
                            .c_str()),
            0);
  ASSERT_EQ(std::system((fixed + "'" DORVENA_GENERATE "' --ics 1 " + Quoted(dir_ / "b.ics") + out +
                         " >/dev/null")
                            .c_str()),
            0);
  EXPECT_EQ(Bytes(dir_ / "a.ics"), Bytes(dir_ / "b.ics"));
  // The seconds given in SOURCE_DATE_EPOCH come out as 08:00:00 UTC on 1 March 2005, which ties
  // the stamp to the variable.
  EXPECT_NE(Bytes(dir_ / "a.ics").find("DTSTAMP:20050301T080000Z\r\n"), std::string::npos);

  const Finished past = Generate("--ics 5 " + Quoted(ics) + out);
  // The search itself succeeds and finds four schedules; asking for the fifth is a failure of the
  // run, with code 1 and not the 2 of a wrong argument.
  EXPECT_EQ(past.exitCode, 1);
  EXPECT_EQ(past.err, "--ics: nincs 5. megoldás (4 van)\n");
  // No subjects: one empty schedule, and no event to write.
  const Finished empty =
      Generate("--ics 1 " + Quoted(ics) + " " + Quoted(Write("empty.txt", "0\r\n")) + " " +
               Quoted(dir_ / "out.txt"));
  EXPECT_EQ(empty.exitCode, 1);
  EXPECT_EQ(empty.err, "A megoldásban nincs vizsga.\n");
}

TEST_F(CommandLine, CsvAndPdfWriteTheTableAndTheChosenScheduleInTheChosenOrder) {
  const fs::path plan = Write("plan.txt", kFourSchedules);
  const std::string out = " " + Quoted(plan) + " " + Quoted(dir_ / "out.txt");
  const fs::path csv = dir_ / "table.csv";
  const fs::path pdf = dir_ / "exam.pdf";
  // CSV and PDF are replaced by quoted paths. The table must hold the four schedules in the chosen
  // order, while the page shows just the one that the number picks from that same order.
  struct {
    const char* options;
    const char* table;  // the rows after the header
    const char* math;
    const char* physics;
    const char* order;  // as the page's heading names it
  } cases[] = {
      {"--csv CSV --pdf 2 PDF",
       "2003-03-01,2003-03-05\r\n2003-03-01,2003-03-20\r\n2003-03-10,2003-03-05\r\n"
       "2003-03-10,2003-03-20\r\n",
       "2003. március 1., szombat", "2003. március 20., csütörtök",
       "Sorrend: Megtalálás sorrendjében"},
      {"--order gap --pdf 2 PDF --csv CSV",
       "2003-03-01,2003-03-20\r\n2003-03-10,2003-03-20\r\n2003-03-10,2003-03-05\r\n"
       "2003-03-01,2003-03-05\r\n",
       "2003. március 10., hétfő", "2003. március 20., csütörtök",
       "Sorrend: Legnagyobb legkisebb szünet elöl"},
      {"--pdf 1 PDF --csv CSV --order span",
       "2003-03-01,2003-03-05\r\n2003-03-10,2003-03-05\r\n2003-03-10,2003-03-20\r\n"
       "2003-03-01,2003-03-20\r\n",
       "2003. március 1., szombat", "2003. március 5., szerda",
       "Sorrend: Legrövidebb időszak elöl"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    std::string options = c.options;
    options.replace(options.find("CSV"), 3, Quoted(csv));
    options.replace(options.find("PDF"), 3, Quoted(pdf));
    // The PDF is searched for fragments, so an old one could pass by mistake and is removed. The
    // table needs no removal, since it is compared whole and its rows differ from one case to the
    // next.
    fs::remove(pdf);
    const Finished run = Generate(options + out);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "4 megoldást találtam!\n");
    EXPECT_EQ(Bytes(csv), std::string("Math,Physics\r\n") + c.table);
    const std::string text = dorvena::testing::PdfText(pdf.string());
    for (const char* expected : {"Math", "Physics", c.math, c.physics, "Terv: plan.txt", c.order}) {
      EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    }
    // The timeline above the table, as PDF… draws it: its month and the
    // weekday letters, which the table spells out.
    const std::size_t header = text.find("Tantárgy");
    for (const char* expected : {"2003. március", "Szo", "Sze"}) {
      EXPECT_LT(text.find(expected), header) << expected << " in\n" << text;
    }
  }
  struct {
    const char* name;
    std::string arguments;
    std::string err;
  } failures[] = {
      {"a schedule past the last", "--pdf 5 " + Quoted(pdf) + out,
       "--pdf: nincs 5. megoldás (4 van)\n"},
      {"no subjects, no exam to print",
       "--pdf 1 " + Quoted(pdf) + " " + Quoted(Write("empty.txt", "0\r\n")) + " " +
           Quoted(dir_ / "out.txt"),
       "A megoldásban nincs vizsga.\n"},
      {"the table onto the plan", "--csv " + Quoted(plan) + out,
       "A kimeneti fájl maga a tervfájl.\n"},
      {"the table onto the output", "--csv " + Quoted(dir_ / "out.txt") + out,
       "A táblázatfájl ugyanaz a fájl, mint a kimenet.\n"},
      {"the PDF onto the table", "--csv " + Quoted(csv) + " --pdf 1 " + Quoted(csv) + out,
       "A PDF-fájl ugyanaz a fájl, mint a táblázatfájl.\n"},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.name);
    fs::remove(pdf);
    // The table left by the last good run is still there. A run that fails must neither remove nor
    // change it, even when it is itself named as an output.
    const std::string csvBefore = Bytes(csv);
    const Finished run = Generate(f.arguments);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, f.err);
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_EQ(Bytes(csv), csvBefore);
    // One of the cases names the plan as the table file, so the plan is compared again after each
    // run.
    EXPECT_EQ(Bytes(plan), kFourSchedules);
  }
}

// A spreadsheet where decimals take a comma splits fields at ';' and needs
// the byte-order mark to read UTF-8; numbers may follow another locale than
// dates. --csv-separator changes the separator alone.
TEST_F(CommandLine, TheTableIsSeparatedAsTheLocalesSpreadsheetsExpectUnlessChosen) {
  // The same dates as kFourSchedules, written the Hungarian way, so the expected rows are the same
  // for both plans.
  const std::string hungarianPlan =
      "2\r\nMath\r\nPhysics\r\n2\r\n2\r\n2003. 03. 01.\r\n2003. 03. 10.\r\n2003. 03. 05.\r\n"
      "2003. 03. 20.\r\n0\r\n0\r\n";
  // Sends the tool's locale cache into the test's folder, so that a run neither reads nor changes
  // the cache of the user who runs the tests.
  const std::string cache = "XDG_CACHE_HOME=" + Quoted(dir_ / "cache") + " ";
  const fs::path csv = dir_ / "table.csv";
  // An empty LC_ALL in environment undoes the C that Generate puts first, which would otherwise
  // override LC_NUMERIC and LANG. The mark follows the locale of the numbers even where the
  // separator was chosen by option: a comma chosen in hu_HU still comes with it, and a semicolon
  // chosen in C without.
  struct {
    const char* name;
    std::string environment;
    std::string plan;
    std::string options;
    char separator;
    bool byteOrderMark;
  } cases[] = {
      {"C", "", kFourSchedules, "", ',', false},
      {"hu_HU", "LC_ALL=hu_HU.UTF-8", hungarianPlan, "", ';', true},
      {"numbers in hu_HU, dates in C", "LC_ALL= LC_TIME= LANG=C LC_NUMERIC=hu_HU.UTF-8",
       kFourSchedules, "", ';', true},
      {"dates in hu_HU, numbers in C", "LC_ALL= LC_TIME= LANG=hu_HU.UTF-8 LC_NUMERIC=C",
       hungarianPlan, "", ',', false},
      {"en_US", "LC_ALL=en_US.UTF-8", kFourSchedules, "", ',', false},
      {"tab chosen in hu_HU", "LC_ALL=hu_HU.UTF-8", hungarianPlan, "--csv-separator tab ", '\t',
       true},
      {"comma chosen in hu_HU", "LC_ALL=hu_HU.UTF-8", hungarianPlan, "--csv-separator , ", ',',
       true},
      {"semicolon chosen in C", "", kFourSchedules, "--csv-separator ';' ", ';', false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path plan = Write("plan.txt", c.plan);
    const Finished run = Generate(
        c.options + "--csv " + Quoted(csv) + " " + Quoted(plan) + " " + Quoted(dir_ / "out.txt"),
        cache + c.environment + " ");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const char s = c.separator;
    // The three bytes are the byte-order mark in UTF-8, before the first name. The dates in the
    // table are year, month and day in both locales.
    const std::string expected = std::string(c.byteOrderMark ? "\xEF\xBB\xBF" : "") + "Math" + s +
                                 "Physics\r\n" + "2003-03-01" + s + "2003-03-05\r\n2003-03-01" + s +
                                 "2003-03-20\r\n2003-03-10" + s + "2003-03-05\r\n2003-03-10" + s +
                                 "2003-03-20\r\n";
    EXPECT_EQ(Bytes(csv), expected);
  }
}

// The counts against a tally of the output's own schedule lines, on random
// plans: dates repeat within a subject and across subjects, a name holds the
// separator and a quote. The order of the lines changes no count.
TEST_F(CommandLine, DateCountsAreTheOutputsSchedulesCountedByDate) {
  // The fixed seed makes the rounds repeatable. The engine's numbers are set by the standard but
  // the distribution's are not, so another standard library may give other plans.
  std::mt19937 random(5);
  auto pick = [&random](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(random);
  };
  const fs::path counts = dir_ / "counts.csv";
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    const int n = pick(1, 5);
    std::vector<std::string> names;
    std::vector<std::vector<int>> days(n);
    std::string plan = std::to_string(n) + "\r\n";
    for (int k = 0; k < n; ++k) {
      // The second subject has a comma and quotes in its name, so rounds with at least two
      // subjects test the quoting of fields.
      names.push_back(k == 1 ? "Math, \"advanced\"" : "S" + std::to_string(k + 1));
      plan += names.back() + "\r\n";
    }
    for (int k = 0; k < n; ++k) {
      // Days are drawn independently from 1 to 14, so a subject may get the same one twice, which
      // the expected rows below have to allow for.
      for (int j = pick(1, 6); j > 0; --j) days[k].push_back(pick(1, 14));
      plan += std::to_string(days[k].size()) + "\r\n";
    }
    for (int k = 0; k < n; ++k) {
      for (const int day : days[k]) plan += "3/" + std::to_string(day) + "/03\r\n";
    }
    for (int k = 0; k < n; ++k) plan += std::to_string(pick(0, 3)) + "\r\n";
    const fs::path planFile = Write("plan.txt", plan);
    // Every third round asks for another order of the lines; the expected counts are made in the
    // same way for all rounds.
    const Finished run =
        Generate((round % 3 == 2 ? "--order crowd " : "") + std::string("--date-counts ") +
                 Quoted(counts) + " " + Quoted(planFile) + " " + Quoted(dir_ / "out.txt"));
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // tally[k][day]: the output's lines giving subject k + 1 that day of March.
    std::vector<std::vector<int>> tally(n, std::vector<int>(32));
    std::istringstream lines(Bytes(dir_ / "out.txt"));
    std::string line;
    std::getline(lines, line);  // the names
    while (std::getline(lines, line)) {
      // Schedule lines start with the month, 3/, so the sentence for a plan without schedules is
      // passed over. The tally then stays zero, and rows with a count of 0 are expected.
      if (line.rfind("3/", 0) != 0) continue;  // the line that says there is none
      std::istringstream words(line);
      std::string date;
      // The k-th date on a line belongs to the k-th subject. For 3/12/03 the text from position 2
      // is "12/03", and stoi stops at the slash with 12.
      for (int k = 0; words >> date; ++k) ++tally[k][std::stoi(date.substr(2))];
    }
    std::string expected;
    for (int k = 0; k < n; ++k) {
      // A field with a separator or a quote in it is put in quotes, and its own quotes are
      // doubled.
      const std::string name = k == 1 ? "\"Math, \"\"advanced\"\"\"" : names[k];
      for (std::size_t j = 0; j < days[k].size(); ++j) {
        // Skips a day that stood earlier in the subject's list, so days 5, 9, 5 give two rows, in
        // the order of their first appearance.
        if (std::find(days[k].begin(), days[k].begin() + j, days[k][j]) != days[k].begin() + j) {
          continue;
        }
        char iso[16];
        std::snprintf(iso, sizeof iso, "2003-03-%02d", days[k][j]);
        expected += name + "," + iso + "," + std::to_string(tally[k][days[k][j]]) + "\r\n";
      }
    }
    EXPECT_EQ(Bytes(counts), expected);
  }
  // As the table is, where spreadsheets split at ';' and need the mark, and
  // with a separator chosen.
  const fs::path plan = Write("plan.txt", kFourSchedules);
  const std::string cache = "XDG_CACHE_HOME=" + Quoted(dir_ / "cache") + " ";
  ASSERT_EQ(Generate("--date-counts " + Quoted(counts) + " " + Quoted(plan) + " " +
                         Quoted(dir_ / "out.txt"),
                     cache + "LC_ALL= LC_TIME= LANG=C LC_NUMERIC=hu_HU.UTF-8 ")
                .exitCode,
            0);
  // No header row here, unlike the table: the first name follows the mark directly. Each date is
  // in two of the four schedules.
  EXPECT_EQ(Bytes(counts),
            "\xEF\xBB\xBFMath;2003-03-01;2\r\nMath;2003-03-10;2\r\nPhysics;2003-03-05;2\r\n"
            "Physics;2003-03-20;2\r\n");
  ASSERT_EQ(Generate("--csv-separator tab --date-counts " + Quoted(counts) + " " + Quoted(plan) +
                     " " + Quoted(dir_ / "out.txt"))
                .exitCode,
            0);
  EXPECT_EQ(Bytes(counts),
            "Math\t2003-03-01\t2\r\nMath\t2003-03-10\t2\r\nPhysics\t2003-03-05\t2\r\n"
            "Physics\t2003-03-20\t2\r\n");
}

// Qt's libraries slow every start: the tool loads them, through its PDF
// module, only for a PDF, and says so, before the search, when the module is
// not where it belongs.
TEST_F(CommandLine, TheGuiLibrariesComeOnlyWithAPdf) {
  const std::string needed = dir_.string() + "/needed";
  // readelf -d lists the libraries that the loader brings in at each start, so a direct link to Qt
  // would be seen here without running the tool.
  ASSERT_EQ(std::system(("readelf -d '" DORVENA_GENERATE "' >'" + needed + "'").c_str()), 0);
  EXPECT_EQ(Bytes(needed).find("libQt6"), std::string::npos);
  EXPECT_EQ(fs::path(DORVENA_PDF_MODULE).parent_path(),
            fs::path(DORVENA_GENERATE).parent_path().parent_path() / "lib" / "dorvena");

  fs::create_directory(dir_ / "bin");
  // The copy stands in a folder with no lib/dorvena beside it, the place relative to the program
  // where the check above expects the module.
  fs::copy_file(DORVENA_GENERATE, dir_ / "bin" / "dorvena-generate");
  const fs::path plan = Write("plan.txt", kFourSchedules);
  // Content from before the run makes any touch visible: an output that was opened and truncated
  // would no longer hold it.
  const fs::path output = Write("out.txt", "left alone");
  const std::string command = "LC_ALL=C '" + (dir_ / "bin" / "dorvena-generate").string() +
                              "' --csv " + Quoted(dir_ / "t.csv") + " --pdf 1 " +
                              Quoted(dir_ / "s.pdf") + " " + Quoted(plan) + " " + Quoted(output) +
                              " >" + Quoted(dir_ / "out") + " 2>" + Quoted(dir_ / "err");
  const int status = std::system(command.c_str());
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
  // Only the beginning is fixed, as the reason that follows may depend on the system.
  EXPECT_EQ(Bytes(dir_ / "err").rfind("A PDF-író nem tölthető be: ", 0), 0u) << Bytes(dir_ / "err");
  EXPECT_FALSE(fs::exists(dir_ / "t.csv")) << "it fails before anything is written";
  EXPECT_FALSE(fs::exists(dir_ / "s.pdf"));
  EXPECT_EQ(Bytes(output), "left alone") << "nor is the search run";
  EXPECT_EQ(Bytes(dir_ / "out"), "");
}

// A plan saved in the C locale loads under hu_HU, as long as one known format
// reads all its dates; its dates are then written in the user's format.
TEST_F(CommandLine, APlanFromTheCLocaleLoadsUnderHungarianDates) {
  // This LC_ALL comes after the C that Generate puts first and therefore wins.
  const std::string hungarian = "XDG_CACHE_HOME=" + Quoted(dir_ / "cache") + " LC_ALL=hu_HU.UTF-8 ";
  const std::string arguments = Quoted(Write("plan.txt", kPlan)) + " " + Quoted(dir_ / "out.txt");
  const Finished run = Generate(arguments, hungarian);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Bytes(dir_ / "out.txt"), "Math Physics \r\n2003. 03. 03. 2003. 03. 20. \r\n");

  // One date has slashes and the other is in ISO form, so no single format reads both, although
  // each could be read by itself. The message names the first date of the plan.
  Write("plan.txt", "2\r\nMath\r\nPhysics\r\n1\r\n1\r\n3/3/03\r\n2003-03-20\r\n0\r\n7\r\n");
  const Finished mixed = Generate(arguments, hungarian);
  EXPECT_EQ(mixed.exitCode, 1);
  EXPECT_EQ(mixed.err, "'3/3/03' is not a valid date.\n");
}

// Outside the C locale the settings are read through the locale module
// once, as the windows read them, and from then on from the cache.
TEST_F(CommandLine, TheLocaleIsReadThroughItsModuleOnceThenFromTheCache) {
  const fs::path cache = dir_ / "cache" / "dorvena";
  const std::string hungarian = "XDG_CACHE_HOME=" + Quoted(dir_ / "cache") + " LC_ALL=hu_HU.UTF-8 ";
  const fs::path plan = Write("plan.txt",
                              "2\r\nMath\r\nPhysics\r\n1\r\n1\r\n2003. 03. 03.\r\n"
                              "2003. 03. 20.\r\n0\r\n7\r\n");
  const std::string arguments = Quoted(plan) + " " + Quoted(dir_ / "out.txt");
  const Finished first = Generate(arguments, hungarian);
  EXPECT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(Bytes(dir_ / "out.txt"), "Math Physics \r\n2003. 03. 03. 2003. 03. 20. \r\n");
  std::error_code none;
  // With the error code a missing cache folder gives an empty list instead of an exception, and
  // the next check then reports it.
  const std::vector<fs::path> entries(fs::directory_iterator(cache, none), {});
  ASSERT_EQ(entries.size(), 1u);

  // What the next run reads is the entry: changed by hand, it changes the dates.
  std::string entry = Bytes(entries[0]);
  const std::size_t format = entry.find("\nyyyy. mm. dd.\n.\n");
  ASSERT_NE(format, std::string::npos) << entry;
  entry.replace(format, 18, "\ndd/mm/yyyy\n/\n");
  std::ofstream(entries[0], std::ios::binary | std::ios::trunc) << entry;
  // 20/03/2003 can be read only with the day first, since there is no month 20. Success therefore
  // shows that the changed entry was used and not the locale's own settings.
  Write("plan.txt", "2\r\nMath\r\nPhysics\r\n1\r\n1\r\n03/03/2003\r\n20/03/2003\r\n0\r\n7\r\n");
  EXPECT_EQ(Generate(arguments, hungarian).exitCode, 0);
  EXPECT_EQ(Bytes(dir_ / "out.txt"), "Math Physics \r\n03/03/2003 20/03/2003 \r\n");

  // Without its module and without an entry the tool says so; in the C
  // locale it needs neither.
  fs::create_directory(dir_ / "bin");
  const fs::path alone = dir_ / "bin" / "dorvena-generate";
  fs::copy_file(DORVENA_GENERATE, alone);
  const Finished missing = Generate(arguments, hungarian, alone.string());
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err.rfind("A területi beállításokat olvasó modul nem tölthető be: ", 0), 0u)
      << missing.err;
  Write("plan.txt", kPlan);
  // The copy runs without any module beside it, so the C locale must be served from what the tool
  // itself knows.
  EXPECT_EQ(Generate(arguments, "", alone.string()).out, "1 megoldást találtam!\n");
}

// Math with 10 days on 3 or 12 March, Physics with none on 8 March: in list
// order Physics's days alone count, so both are schedules; before each exam
// Math on 12 March is too soon after Physics.
constexpr const char* kRulesPlan =
    "2\r\nMath\r\nPhysics\r\n2\r\n1\r\n3/3/03\r\n3/12/03\r\n3/8/03\r\n10\r\n0\r\n";

TEST_F(CommandLine, RuleChoosesWhosePreparationDaysCount) {
  // Math on 12 March comes four days after Physics on 8 March, fewer than its own ten. That counts
  // before each exam, while in list order the second subject's days are the ones applied, and
  // Physics has none.
  const fs::path plan = Write("plan.txt", kRulesPlan);
  struct {
    const char* rule;
    const char* message;
    const char* lines;
  } cases[] = {
      {"", "2 megoldást találtam!\n", "3/3/03 3/8/03 \r\n3/12/03 3/8/03 \r\n"},
      {"--rule list ", "2 megoldást találtam!\n", "3/3/03 3/8/03 \r\n3/12/03 3/8/03 \r\n"},
      {"--rule before-exam ", "1 megoldást találtam!\n", "3/3/03 3/8/03 \r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    const Finished run = Generate(c.rule + Quoted(plan) + " " + Quoted(dir_ / "out.txt"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, c.message);
    EXPECT_EQ(Bytes(dir_ / "out.txt"), std::string("Math Physics \r\n") + c.lines);
  }
  // Only the start is compared, because the line about the size of the output follows it.
  EXPECT_EQ(Generate("--count " + Quoted(plan)).out.rfind("2 megoldás\n", 0), 0u);
  EXPECT_EQ(Generate("--rule before-exam --count " + Quoted(plan)).out.rfind("1 megoldás\n", 0),
            0u);
  // Check plan follows the rule as well: one day for both blocks only before each exam.
  const fs::path oneDay =
      Write("one-day.txt", "2\r\nMath\r\nPhysics\r\n1\r\n1\r\n3/3/03\r\n3/3/03\r\n4\r\n0\r\n");
  // Both exams fall on 3 March. In list order Physics asks for no days, so the plan has a
  // schedule; before each exam Math's four days cannot be had on a shared date.
  EXPECT_EQ(Generate("--explain " + Quoted(oneDay)).exitCode, 0);
  const Finished blocked = Generate("--rule before-exam --explain " + Quoted(oneDay));
  EXPECT_EQ(blocked.exitCode, 1);
  EXPECT_NE(blocked.out.find("\n„Physics” és „Math”: minden napjuk ugyanarra a napra esik, "
                             "„Math” felkészülési ideje viszont 4 nap.\n"),
            std::string::npos)
      << blocked.out;
}
// Math on 3 March, Physics on 5 March with 7 days: no schedule.
constexpr const char* kBlockingPair =
    "2\r\nMath\r\nPhysics\r\n1\r\n1\r\n3/3/03\r\n3/5/03\r\n0\r\n7\r\n";
// Math on 1 or 10 March, Physics on 5 or 20 March, 7 days each: 5 March is too
// near both of Math's days.
constexpr const char* kDeadDate =
    "2\r\nMath\r\nPhysics\r\n2\r\n2\r\n3/1/03\r\n3/10/03\r\n3/5/03\r\n3/20/03\r\n7\r\n7\r\n";

TEST_F(CommandLine, ExplainSaysWhyAndExitsByWhetherAScheduleExists) {
  // The offers for the blocking pair follow from its dates. Math has to be seven days from Physics
  // on 5 March, which gives 26 February or 12 March; Physics has to be seven days from Math on 3
  // March, which gives 24 February or 10 March. The dates as they stand are two days apart, hence
  // the offer of two preparation days instead of seven.
  struct {
    const char* name;
    std::string plan;
    // The code tells whether a schedule exists, so the plan with a useless date still gives 0.
    // There 5 March is four and five days from Math's dates, both fewer than seven, which leaves
    // 20 March for Physics in every schedule.
    int exitCode;
    std::string out;
  } cases[] = {
      {"a schedule exists", kPlan, 0,
       "A feladatnak van megoldása.\nMinden kijelölt dátum szerepel legalább egy "
       "megoldásban.\n"},
      {"a blocking pair", kBlockingPair, 1,
       "Ezek közül bármelyik változtatás egymagában megoldást ad:\n"
       "1. „Math”: új nap kijelölése: 2/26/03 vagy bármelyik korábbi nap.\n"
       "2. „Math”: új nap kijelölése: 3/12/03 vagy bármelyik későbbi nap.\n"
       "3. „Physics”: legfeljebb 2 nap felkészülési idő 7 helyett.\n"
       "4. „Physics”: új nap kijelölése: 3/10/03 vagy bármelyik későbbi nap.\n"
       "5. „Physics”: új nap kijelölése: 2/24/03 vagy bármelyik korábbi nap.\n"
       "Miért nincs megoldás:\n"
       "„Math” és „Physics”: a napjaik legfeljebb 2 nap távolságra vannak egymástól, "
       "„Physics” felkészülési ideje viszont 7 nap.\n"},
      {"a subject without days", "2\r\nMath\r\nPhysics\r\n1\r\n0\r\n3/3/03\r\n0\r\n7\r\n", 1,
       "Ezek közül bármelyik változtatás egymagában megoldást ad:\n"
       "1. „Physics”: új nap kijelölése: 3/3/03 (vagy bármelyik más nap).\n"
       "Miért nincs megoldás:\n"
       "„Physics”: nincs egyetlen kijelölt napja sem.\n"},
      {"a date no schedule uses", kDeadDate, 0,
       "A feladatnak van megoldása.\n"
       "1. Ezek a dátumok egyik megoldásban sem szerepelnek: „Physics”: 3/5/03.\n"
       "Ezeket a dátumokat minden megoldás tartalmazza: „Physics”: 3/20/03.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path plan = Write("plan.txt", c.plan);
    const Finished run = Generate("--explain " + Quoted(plan));
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
  }
  // Explaining writes no file: only the plan and the captured streams are there.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3);
  const Finished missing = Generate("--explain " + Quoted(dir_ / "none.txt"));
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err, "File not found.\n");
}

// --apply N writes the plan with offer N made, as Save writes a plan, to the
// new plan file, which may be the plan itself; an offer that was not made is
// refused with nothing written.
TEST_F(CommandLine, ApplyWritesThePlanWithTheOfferMade) {
  // Offer 4 adds 10 March after the date Physics had, and its count of dates goes from 1 to 2.
  // Offer 3 changes nothing but the last number, from 7 to 2. Taking out the unused date lowers
  // the count of Physics to 1 and leaves the days as they were.
  struct {
    const char* name;
    std::string plan;
    int offer;
    std::string newPlan;
    std::string out;
  } cases[] = {
      {"a day for Physics", kBlockingPair, 4,
       "2\r\nMath\r\nPhysics\r\n1\r\n2\r\n3/3/03\r\n3/5/03\r\n3/10/03\r\n0\r\n7\r\n",
       "Alkalmazva: 4. „Physics”: új nap kijelölése: 3/10/03 vagy bármelyik későbbi nap.\n"},
      {"fewer days for Physics", kBlockingPair, 3,
       "2\r\nMath\r\nPhysics\r\n1\r\n1\r\n3/3/03\r\n3/5/03\r\n0\r\n2\r\n",
       "Alkalmazva: 3. „Physics”: legfeljebb 2 nap felkészülési idő 7 helyett.\n"},
      {"the dates no schedule uses", kDeadDate, 1,
       "2\r\nMath\r\nPhysics\r\n2\r\n1\r\n3/1/03\r\n3/10/03\r\n3/20/03\r\n7\r\n7\r\n",
       "Alkalmazva: 1. Ezek a dátumok egyik megoldásban sem szerepelnek: „Physics”: 3/5/03.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path plan = Write("plan.txt", c.plan);
    const fs::path changed = dir_ / "changed.txt";
    const Finished run = Generate("--explain --apply " + std::to_string(c.offer) + " " +
                                  Quoted(plan) + " " + Quoted(changed));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Bytes(changed), c.newPlan);
    EXPECT_EQ(Bytes(plan), c.plan);
    // Closes the circle: the plan that was written is read again and must have a schedule.
    EXPECT_EQ(Generate("--explain " + Quoted(changed)).exitCode, 0);
  }

  // The plan itself, replaced whole.
  const fs::path plan = Write("plan.txt", kBlockingPair);
  // A mode that differs from a private 0600 file shows whether the replaced plan took over the old
  // one's rights.
  fs::permissions(plan, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const Finished itself = Generate("--explain --apply 3 " + Quoted(plan) + " " + Quoted(plan));
  EXPECT_EQ(itself.exitCode, 0);
  EXPECT_EQ(Bytes(plan), "2\r\nMath\r\nPhysics\r\n1\r\n1\r\n3/3/03\r\n3/5/03\r\n0\r\n2\r\n");
  EXPECT_EQ(fs::status(plan).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  // Five offers: there is no sixth. A plan whose dates are all in use has none.
  for (const auto& [bytes, offer, problem] :
       {std::tuple{std::string(kBlockingPair), 6, "--apply: nincs 6. javaslat (5 van)"},
        std::tuple{std::string(kPlan), 1, "--apply: nincs 1. javaslat (0 van)"}}) {
    SCOPED_TRACE(problem);
    const fs::path original = Write("plan.txt", bytes);
    // The cases above left this file behind, and it has to be gone for the check that nothing was
    // written to mean anything.
    fs::remove(dir_ / "changed.txt");
    const Finished refused = Generate("--explain --apply " + std::to_string(offer) + " " +
                                      Quoted(original) + " " + Quoted(dir_ / "changed.txt"));
    // An offer number out of range counts as a wrong argument and gives 2, although the plan must
    // be read to know it. The message carries the tool's name but no usage text.
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, std::string("dorvena-generate: ") + problem + "\n");
    EXPECT_FALSE(fs::exists(dir_ / "changed.txt"));
    EXPECT_EQ(Bytes(original), bytes);
  }
}

TEST_F(CommandLine, TwoOutputsThatAreOneFileAreRefusedBeforeAnythingIsWritten) {
  const fs::path plan = Write("plan.txt", kFourSchedules);
  const fs::path old = Write("old.txt", "old");
  fs::create_hard_link(old, dir_ / "hard.txt");
  fs::create_symlink("old.txt", dir_ / "soft.txt");
  // The target does not exist yet, so the two names can be found equal only by following the link
  // to where the file would be made.
  fs::create_symlink("new.txt", dir_ / "dangling.txt");
  fs::create_directory(dir_ / "sub");
  struct {
    const char* name;
    std::string output;
    std::string calendar;
  } cases[] = {
      {"the same name", Quoted(old), Quoted(old)},
      {"a hard link", Quoted(old), Quoted(dir_ / "hard.txt")},
      {"a symbolic link", Quoted(dir_ / "soft.txt"), Quoted(old)},
      {"another way to the same folder", Quoted(old), Quoted(dir_ / "sub" / ".." / "old.txt")},
      {"a new name given twice", Quoted(dir_ / "new.txt"), Quoted(dir_ / "sub" / ".." / "new.txt")},
      {"a link to a name not there yet", Quoted(dir_ / "new.txt"), Quoted(dir_ / "dangling.txt")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The plan is valid and would give four schedules, so nothing but the clash of names stands in
    // the way of writing.
    const Finished run = Generate("--ics 1 " + c.calendar + " " + Quoted(plan) + " " + c.output);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "A naptárfájl ugyanaz a fájl, mint a kimenet.\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Bytes(old), "old");
    // Also guards the last two cases, where a file created through either name would appear here.
    EXPECT_FALSE(fs::exists(dir_ / "new.txt"));
  }
  // The plan comes first, with its own message.
  EXPECT_EQ(Generate("--ics 1 " + Quoted(plan) + " " + Quoted(plan) + " " + Quoted(plan)).err,
            "A kimeneti fájl maga a tervfájl.\n");
  EXPECT_EQ(Bytes(plan), kFourSchedules);
}

// A signal raised by the tool itself at each step after the search, as if
// it had come just then: OUTPUT is the found order or the chosen one, whole,
// the calendar file is there only once complete, and no hidden file stays.
TEST_F(CommandLine, ASignalAfterTheSearchStopsAsDuringIt) {
  const fs::path plan = Write("plan.txt", kFourSchedules);
  const std::string found = kFourSchedulesFound;
  const std::string chosen = kFourSchedulesByGap;
  // The files after OUTPUT, each there once whole: the calendar, the table, the PDF.
  struct {
    // output refers to one of the two strings above, which have to outlive the table. filesWritten
    // says how many of files, counted from the first, must exist. At "calendar written" it is
    // still 0, because a file gets its name only in a later step.
    const char* step;
    const std::string& output;
    int filesWritten;
  } cases[] = {
      {"searched", found, 0},  // after the search's last look for a stop
      {"ordered", found, 0},           {"rewriting", found, 0},
      {"rewritten", found, 0},         {"calendar", chosen, 0},
      {"calendar written", chosen, 0}, {"table", chosen, 1},
      {"table written", chosen, 1},    {"pdf", chosen, 2},
      {"pdf written", chosen, 2},
  };
  const fs::path output = dir_ / "out.txt";
  const fs::path files[] = {dir_ / "exams.ics", dir_ / "table.csv", dir_ / "exam.pdf"};
  const std::string arguments = "--order gap --ics 1 " + Quoted(files[0]) + " --csv " +
                                Quoted(files[1]) + " --pdf 1 " + Quoted(files[2]) + " " +
                                Quoted(plan) + " " + Quoted(output);
  for (const auto& c : cases) {
    for (const auto& [signal, code] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
      SCOPED_TRACE(std::string(c.step) + ", " + strsignal(signal));
      // Only the three later files are removed. The output is opened afresh by each run, so it
      // goes from the chosen order back to the found one by itself.
      for (const fs::path& file : files) fs::remove(file);
      // The variable takes the step and the signal's number, as in ordered:2. It is quoted because
      // some step names contain a blank.
      const Finished run = Generate(arguments, "DORVENA_TEST_RAISE='" + std::string(c.step) + ":" +
                                                   std::to_string(signal) + "' ");
      EXPECT_EQ(run.exitCode, code);
      EXPECT_EQ(run.out, "Leállítva: 4 megoldást találtam.\n");
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(Bytes(output), c.output);
      // The files come in a fixed order, calendar, table and PDF, so comparing the index with the
      // count is enough to know which must be there.
      for (int i = 0; i < 3; ++i) EXPECT_EQ(fs::exists(files[i]), i < c.filesWritten) << files[i];
      // The four are the plan, the output and the two captured streams. A temporary left behind
      // would raise the number.
      EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()),
                4 + c.filesWritten)
          << "the plan, the output, the captured streams and the files written only";
    }
  }
  // With no signal all are written, and the count comes once they are.
  const Finished run = Generate(arguments);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "4 megoldást találtam!\n");
  EXPECT_EQ(Bytes(output), chosen);
  for (const fs::path& file : files) EXPECT_TRUE(fs::exists(file)) << file;
}

TEST_F(CommandLine, TheRewrittenOutputKeepsItsModeAndItsLink) {
  const fs::path plan = Write("plan.txt", kFourSchedules);
  const fs::path target = Write("target.txt", "old");
  // The group's right to read makes this mode differ from a plain private file's, so a rewrite
  // that put a new file in place without copying the mode would be seen.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("target.txt", dir_ / "link.txt");
  const Finished run = Generate("--order span " + Quoted(plan) + " " + Quoted(dir_ / "link.txt"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.txt"));
  // The exams lie 4, 5, 10 and 19 days apart, so this is the span order and not the found order
  // first written during the search.
  EXPECT_EQ(Bytes(target),
            "Math Physics \r\n3/1/03 3/5/03 \r\n3/10/03 3/5/03 \r\n3/10/03 3/20/03 \r\n3/1/03 "
            "3/20/03 \r\n");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Run with a time limit: a FIFO that made the tool wait would hang the test.
TEST_F(CommandLine, FifosNeverWaitForTheirOtherEnd) {
  const fs::path plan = Write("plan.txt", kFourSchedules);
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // KILL cannot be caught, so a waiting tool does end after 20 seconds, and its status is then not
  // the 1 expected below.
  const std::string limit = "timeout -s KILL 20 ";
  struct {
    const char* name;
    std::string arguments;
  } cases[] = {
      {"output with no reader", Quoted(plan) + " " + Quoted(fifo)},
      {"ordered output with no reader", "--order gap " + Quoted(plan) + " " + Quoted(fifo)},
      {"calendar file with no reader",
       "--ics 1 " + Quoted(fifo) + " " + Quoted(plan) + " " + Quoted(dir_ / "out.txt")},
      {"plan with no writer", Quoted(fifo) + " " + Quoted(dir_ / "out.txt")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // timeout runs a command and does not understand an assignment, so env sets the locale.
    const std::string command = limit + "env LC_ALL=C '" DORVENA_GENERATE "' " + c.arguments +
                                " >/dev/null 2>'" + (dir_ / "stderr").string() + "'";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    // The same error 6 for both directions, as the FIFO tests of the reader and the writer expect.
    EXPECT_EQ(Bytes(dir_ / "stderr"), "I/O error 6.\n");
  }
  // Standard output is a pipe here: written in place, whatever the options.
  const std::string ordered = limit + "env LC_ALL=C '" DORVENA_GENERATE "' --order gap --ics 1 " +
                              Quoted(dir_ / "exams.ics") + " " + Quoted(plan) +
                              " /dev/stdout | cat >'" + (dir_ / "piped").string() + "'";
  // The status of a pipeline is that of its last command, here cat, so what the tool did has to be
  // judged by the bytes that came through.
  ASSERT_EQ(std::system(ordered.c_str()), 0);
  const std::string piped = Bytes(dir_ / "piped");
  const std::string message = "4 megoldást találtam!\n";
  ASSERT_GE(piped.size(), message.size());
  // The message and the lines share one stream, so finding it at the very end shows that it was
  // printed after the output was finished.
  EXPECT_EQ(piped.substr(piped.size() - message.size()), message);
  // A pipe with a reader works as before; the message comes once the
  // output is closed, after its lines.
  const std::string command = limit + "env LC_ALL=C '" DORVENA_GENERATE "' " + Quoted(plan) +
                              " /dev/stdout | head -n 3 >'" + (dir_ / "head").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // head passes on the names and the first two schedules; the rest is not looked at.
  EXPECT_EQ(Bytes(dir_ / "head"), "Math Physics \r\n3/1/03 3/5/03 \r\n3/1/03 3/20/03 \r\n");
}

// A pipe, a FIFO or the shell's own standard output cannot be rewritten: they
// get the chosen order once, and an output opened to append keeps what it held.
TEST_F(CommandLine, AStreamOutputIsWrittenOnceAsTheShellOpenedIt) {
  const fs::path plan = Write("plan.txt", kFourSchedules);
  const std::string found = kFourSchedulesFound;
  const std::string chosen = kFourSchedulesByGap;
  const std::string message = "4 megoldást találtam!\n";
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string tool = "timeout -s KILL 20 env LC_ALL=C '" DORVENA_GENERATE "' ";
  const fs::path got = dir_ / "got";
  // bytes is everything that got must hold at the end. Where the output is /dev/stdout the message
  // lands behind the lines in the same file; in the last case it goes to /dev/null, so the lines
  // written through descriptor 3 stand alone.
  struct {
    const char* name;
    std::string command;
    std::string bytes;
  } cases[] = {
      {"--order into a pipe",
       tool + "--order gap " + Quoted(plan) + " /dev/stdout | cat >" + Quoted(got),
       chosen + message},
      {"appended",
       "echo kept >" + Quoted(got) + " && " + tool + Quoted(plan) + " /dev/stdout >>" + Quoted(got),
       "kept\n" + found + message},
      {"--order appended",
       "echo kept >" + Quoted(got) + " && " + tool + "--order gap " + Quoted(plan) +
           " /dev/stdout >>" + Quoted(got),
       "kept\n" + chosen + message},
      {"a descriptor appended",
       "echo kept >" + Quoted(got) + " && " + tool + Quoted(plan) + " /dev/fd/3 3>>" + Quoted(got) +
           " >/dev/null",
       "kept\n" + found},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int status = std::system(("set -e; " + c.command).c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
    EXPECT_EQ(Bytes(got), c.bytes);
  }
  // A FIFO whose reader stops at the first end of file it sees. The reader is
  // open before the tool starts, as one with no reader yet is refused at once.
  SCOPED_TRACE("--order into a FIFO");
  // O_NONBLOCK lets the open return although there is no writer yet. O_CLOEXEC closes the
  // descriptor in the started tool, so the reader is held by this test alone.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  std::string received;
  std::thread readUntilFirstEnd([&] {
    // A hang-up is told only once a writer has come and gone.
    for (pollfd wait{reader, POLLIN, 0}; ::poll(&wait, 1, 20'000) > 0; wait.revents = 0) {
      char block[4096];
      // Zero bytes mean that the last writer has closed, and the loop ends there. Had the tool
      // opened the FIFO once for the search and again for the chosen order, the part after the
      // first close would be missing.
      const ssize_t bytes = ::read(reader, block, sizeof block);
      if (bytes > 0)
        received.append(block, static_cast<std::size_t>(bytes));
      else if (bytes == 0 || errno != EAGAIN)
        break;
    }
    ::close(reader);
  });
  const int status = std::system(
      (tool + "--order gap " + Quoted(plan) + " " + Quoted(fifo) + " >/dev/null").c_str());
  // Must come before received is read, as the thread is still adding to it until then.
  readUntilFirstEnd.join();
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
  EXPECT_EQ(received, chosen);
}

// A stream cannot keep the found order for a stop after the search, as a
// file does: it gets the chosen order whole, and the tool then stops.
TEST_F(CommandLine, ASignalAfterTheSearchLetsAStreamGetTheChosenOrderWhole) {
  const fs::path plan = Write("plan.txt", kFourSchedules);
  const fs::path got = dir_ / "got";
  // Two steps between the search and the writing of the chosen order. A plain file stopped there
  // is left with the found order, as the earlier test expects.
  for (const char* step : {"searched", "ordered"}) {
    SCOPED_TRACE(step);
    const std::string command =
        std::string("DORVENA_TEST_RAISE=") + step +
        ":15 timeout -s KILL 20 env LC_ALL=C '" DORVENA_GENERATE "' --order gap " + Quoted(plan) +
        " /dev/fd/3 3>" + Quoted(got) + " >" + Quoted(dir_ / "said");
    const int status = std::system(command.c_str());
    // 143 is 128 plus 15, the signal put into the variable. The tool finishes the stream first and
    // still reports the stop in its exit code.
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 143);
    EXPECT_EQ(Bytes(got), kFourSchedulesByGap);
    EXPECT_EQ(Bytes(dir_ / "said"), "Leállítva: 4 megoldást találtam.\n");
  }
}

// The count comes only once every output is whole and closed; a failure
// after the search is said alone.
TEST_F(CommandLine, AFailureAfterTheSearchIsSaidWithoutTheCount) {
  const fs::path plan = Write("plan.txt", kFourSchedules);
  fs::create_directory(dir_ / "sub");
  const fs::path inSub = dir_ / "sub" / "out.txt";
  // The search itself finds four schedules in these cases, so what fails is the closing of the
  // output or a later file. The empty out checked below shows that the count was held back.
  struct {
    const char* name;
    std::string arguments;
    std::string environment;
    std::string error;
  } cases[] = {
      {"a full disk", Quoted(plan) + " /dev/full", "", "I/O error 28.\n"},
      {"--order onto a full disk", "--order gap " + Quoted(plan) + " /dev/full", "",
       "I/O error 28.\n"},
      {"--pdf past the last schedule",
       "--pdf 5 " + Quoted(dir_ / "exam.pdf") + " " + Quoted(plan) + " " + Quoted(dir_ / "out.txt"),
       "", "--pdf: nincs 5. megoldás (4 van)\n"},
      {"--ics past the last schedule",
       "--ics 5 " + Quoted(dir_ / "exam.ics") + " " + Quoted(plan) + " " + Quoted(dir_ / "out.txt"),
       "", "--ics: nincs 5. megoldás (4 van)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Finished run = Generate(c.arguments, c.environment);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.error);
  }
  // The tool stops itself as --order's rewrite starts; the test removes the
  // output's folder and lets it go on.
  const std::string command =
      "{ env LC_ALL=C DORVENA_TEST_RAISE=rewriting:" + std::to_string(SIGSTOP) + " '" +
      DORVENA_GENERATE "' --order gap " + Quoted(plan) + " " + Quoted(inSub) + " >" +
      Quoted(dir_ / "stdout") + " 2>" + Quoted(dir_ / "stderr") + " & pid=$!; }; " +
      "while [ \"$(ps -o stat= -p $pid | cut -c1)\" != T ]; do sleep 0.01; done; rm -r " +
      Quoted(dir_ / "sub") + "; kill -CONT $pid; wait $pid";
  // The script contains single quotes of its own, so ShellWord makes it one argument for sh -c.
  // Its wait hands on the tool's exit code, and the time limit ends the loop should the tool not
  // reach its stop.
  const int status = std::system(("timeout -s KILL 20 sh -c " + ShellWord(command)).c_str());
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
  EXPECT_EQ(Bytes(dir_ / "stdout"), "");
  EXPECT_EQ(Bytes(dir_ / "stderr"), "File not found.\n");
}

// The output is removed with its folder while the search still writes it:
// what the search wrote is nowhere, and that is said instead of the count.
TEST_F(CommandLine, AnOutputWhoseFolderWentDuringTheSearchIsAFailure) {
  std::string plan = "3\r\nA\r\nB\r\nC\r\n";
  // 150 dates for each of three subjects with no preparation days make 3,375,000 schedules. At 23
  // bytes or more a line that is above 77 million bytes, which gives the test time to remove the
  // folder while lines are still being written.
  for (int k = 0; k < 3; ++k) plan += "150\r\n";
  for (int k = 0; k < 3; ++k) {
    // Using just 28 days of each month keeps the dates valid in February too: day 27 is 1/28/03,
    // day 28 is 2/1/03, and the last one, 149, is 6/10/03.
    for (int day = 0; day < 150; ++day)
      plan += std::to_string(1 + day / 28) + "/" + std::to_string(1 + day % 28) + "/03\r\n";
  }
  for (int k = 0; k < 3; ++k) plan += "0\r\n";
  fs::create_directory(dir_ / "sub");
  const fs::path output = dir_ / "sub" / "out.txt";
  const pid_t pid = Start(Write("plan.txt", plan), output);
  // The file has to exist and hold something before its folder is removed, or the failure would be
  // that of opening it.
  ASSERT_TRUE(WaitForOutput(output));
  fs::remove_all(dir_ / "sub");
  EXPECT_EQ(ExitCode(pid), 1);
  EXPECT_EQ(Bytes(dir_ / "stdout"), "");
  EXPECT_EQ(Bytes(dir_ / "stderr"), "File not found.\n");
}

TEST_F(CommandLine, DoubleDashEndsTheOptions) {
  Write("-x.txt", kFourSchedules);
  // The C locale is set again after the cd, because the assignment that Generate puts first
  // applies to the cd alone. The change of folder lets the names be given without a path, so that
  // they really begin with dashes.
  const Finished run =
      Generate("--order gap -- -x.txt --out.txt", "cd " + Quoted(dir_) + " && LC_ALL=C ");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "4 megoldást találtam!\n");
  // The order given before the two dashes is still in force, as the lines by gap show.
  EXPECT_EQ(Bytes(dir_ / "--out.txt"),
            "Math Physics \r\n3/1/03 3/20/03 \r\n3/10/03 3/20/03 \r\n3/10/03 3/5/03 \r\n3/1/03 "
            "3/5/03 \r\n");
  // Before it, two dashes still start an option.
  EXPECT_EQ(Generate("-x.txt --out.txt", "cd " + Quoted(dir_) + " && LC_ALL=C ").exitCode, 2);
}

// The count comes without an output file: exactly while it can, then as an
// estimate with its range; the plan is read as Generate reads it.
TEST_F(CommandLine, CountSaysHowManySchedulesAndHowLargeTheOutput) {
  auto days = [](int count) {
    std::string dates;
    // The first thirty days are in June 2027 and the rest in July, so day 40 is written 7/10/27.
    // That is enough for the counts used below.
    for (int d = 1; d <= count; ++d)
      dates += (d <= 30 ? "6/" + std::to_string(d) : "7/" + std::to_string(d - 30)) + "/27\r\n";
    return dates;
  };
  // Builds a plan in which the subjects share the same dates and the same preparation days, so its
  // size is set by three numbers.
  auto same = [&](int subjects, int count, int prepDays) {
    std::string plan = std::to_string(subjects) + "\r\n";
    for (int k = 1; k <= subjects; ++k) plan += "T" + std::to_string(k) + "\r\n";
    for (int k = 1; k <= subjects; ++k) plan += std::to_string(count) + "\r\n";
    for (int k = 1; k <= subjects; ++k) plan += days(count);
    for (int k = 1; k <= subjects; ++k) plan += std::to_string(prepDays) + "\r\n";
    return plan;
  };
  struct Case {
    const char* name;
    std::string plan;
    std::string out;
  } cases[] = {
      {"one schedule of 32 bytes", kPlan, "1 megoldás\nA kimenet 32 bájt lesz.\n"},
      {"none", "2\r\nA\r\nB\r\n1\r\n1\r\n3/3/03\r\n3/4/03\r\n0\r\n7\r\n",
       "0 megoldás\nA kimenet 42 bájt lesz.\n"},
      {"eight subjects of twelve days, none to prepare", same(8, 12, 0),
       "429 981 696 megoldás\nA kimenet kb. 25,8 GB lesz.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Finished run = Generate("--count " + Quoted(Write("plan.txt", c.plan)));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
  }
  // Twelve subjects in forty days, three apart: some 10^12, estimated.
  const Finished run = Generate("--count " + Quoted(Write("plan.txt", same(12, 40, 3))));
  EXPECT_EQ(run.exitCode, 0);
  // An estimate has no exact figure to compare, so only the form of the text is checked: the word
  // for about in front, a range in brackets behind the count, and an approximate size.
  EXPECT_EQ(run.out.rfind("kb. ", 0), 0u) << run.out;
  EXPECT_NE(run.out.find(" megoldás ("), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nA kimenet kb. "), std::string::npos) << run.out;
}

}  // namespace
