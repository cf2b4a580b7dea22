/*
 * Runs Generate against output paths, plans and observers, and compares what each run leaves
 * behind: the bytes of the file, the messages, the results table, the date counts, and the outcome
 * or the exception. Current builds the plan, and a request carries the names, the text of the days
 * box, the path, the format, the message sink and an optional observer. Successful runs are
 * compared with literal text or with the reference search and engine. Failing and stopped runs are
 * checked for what must be unchanged and for what must still agree. Runs under a memory limit
 * happen in a child process and report back through an exception message.
 */
#include "search/generate.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "plan/plan.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/messages.h"
#include "reference/reference_search.h"
#include "reference/workloads.h"
#include "results/results_store.h"
#include "tests/support/formats.h"
#include "tests/support/messages.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/search_reports.h"
#include "tests/support/unprivileged.h"

namespace dorvena {
namespace {

namespace fs = std::filesystem;
using testing::March;
using testing::PlanOf;
using testing::Subject;

using Messages = testing::RecordingSink;
FormatSettings Dotted() { return testing::DottedSettings(); }
std::string Bytes(const fs::path& path) { return testing::ReadBytes(path.string()); }

// A plan as the window holds it: these tables, subject `current` shown, and
// its committed dates as the working list.
Plan Current(const std::vector<Subject>& subjects, int current) {
  Plan plan = PlanOf(subjects);
  // Subject numbers start at 1, and callers pass 0 when the plan has no subjects. Generate stores
  // the value of the days box in this current subject, so the choice decides whose days a test
  // changes.
  plan.Restore(current);
  return plan;
}

class GenerateTest : public ::testing::Test {
 protected:
  std::string File(const std::string& name) const { return folder_.File(name); }

  // GoogleTest builds a new fixture for each test, so every test has its own folder object. Cases
  // looped over inside one test share it and write the same file names again.
  dorvena::testing::ScratchFolder folder_;
};

// The file starts with the names, each followed by a blank, then has one line per schedule. In the
// second case the last subject's dates change fastest and candidates keep their listed order,
// which gives 10/20, 1/20 and 1/8 March; of the four pairs only 10 with 8 March is missing. The
// end line in the file and the message for no schedule are separate texts with different spelling,
// so each is compared on its own.
TEST_F(GenerateTest, WritesTheOutputAndTellsHowItWent) {
  struct Case {
    const char* name;
    std::vector<Subject> subjects;
    std::vector<std::string> names;
    std::string box;
    std::string output;
    std::vector<std::string> messages;
    bool showResults;
  } cases[] = {
      {"one schedule",
       {{{March(3)}, 0}, {{March(20)}, 7}},
       {"Math", "Physics"},
       "0",
       "Math Physics \r\n2003.03.03. 2003.03.20. \r\n",
       {"1 megoldást találtam!"},
       true},
      {"three schedules in the order found",
       {{{March(10), March(1)}, 0}, {{March(20), March(8)}, 3}},
       {"A", "B"},
       "0",
       "A B \r\n2003.03.10. 2003.03.20. \r\n2003.03.01. 2003.03.20. \r\n"
       "2003.03.01. 2003.03.08. \r\n",
       {"3 megoldást találtam!"},
       true},
      {"no schedule: the end line has no line end",
       {{{March(3)}, 0}, {{March(4)}, 7}},
       {"Math", "Physics"},
       "0",
       "Math Physics \r\nSajnos nincs megoldása a feladatnak",
       {"Sajnos nincs megoldasa a feladatnak."},
       false},
      {"names with blanks are written unchanged",
       {{{March(3)}, 0}},
       {"Applied Math"},
       "2",
       "Applied Math \r\n2003.03.03. \r\n",
       {"1 megoldást találtam!"},
       true},
      {"no subjects: two empty lines and no message", {}, {}, "7", "\r\n\r\n", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases write out.txt in one folder, so a short output that follows a longer one also
    // shows that nothing of the old content stays behind.
    Plan plan = Current(c.subjects, c.subjects.empty() ? 0 : 1);
    Messages messages;
    ResultsStore results;
    const GenerateOutcome outcome =
        Generate(plan, {c.names, c.box, File("out.txt"), Dotted(), &messages, &results});
    EXPECT_EQ(Bytes(File("out.txt")), c.output);
    EXPECT_EQ(messages.messages, c.messages);
    EXPECT_EQ(outcome.showResults, c.showResults);
  }
}

TEST_F(GenerateTest, FillsTheResultsTable) {
  Plan plan = Current({{{March(10), March(1)}, 0}, {{March(20), March(8)}, 3}}, 1);
  Messages messages;
  ResultsStore results;
  const GenerateOutcome outcome =
      Generate(plan, {{"A", "B"}, "0", File("out.txt"), Dotted(), &messages, &results});
  EXPECT_EQ(outcome.schedules, 3);
  EXPECT_EQ(results.ColumnCount(), 2);
  // Row 0 holds the names and the schedules start at row 1, so 3 schedules make 4 rows.
  EXPECT_EQ(results.RowCount(), 4);
  EXPECT_EQ(results.Width(), 150);
  const std::vector<std::vector<std::string>> rows = {
      {"A", "B"},
      {"2003.03.10.", "2003.03.20."},
      {"2003.03.01.", "2003.03.20."},
      {"2003.03.01.", "2003.03.08."},
  };
  for (int r = 0; r < 4; ++r) {
    // Cell takes the column first and the row second, the reverse of the indexes into the expected
    // rows.
    for (int c = 0; c < 2; ++c) EXPECT_EQ(results.Cell(c, r), rows[r][c]) << c << "," << r;
  }
}

TEST_F(GenerateTest, NoSubjectsSetsTheWidthToZero) {
  Plan plan;
  Messages messages;
  ResultsStore results;
  // This run passes one name to the same store first, so that the zeros checked below must come
  // from the second run and not from a store that was never used.
  Generate(plan, {{"A"}, "0", File("first.txt"), Dotted(), &messages, &results});
  Generate(plan, {{}, "0", File("out.txt"), Dotted(), &messages, &results});
  EXPECT_EQ(results.Width(), 0);
  EXPECT_EQ(results.ColumnCount(), 0);
}

TEST_F(GenerateTest, EachRunShowsOnlyItsOwnRows) {
  ResultsStore results;
  Messages messages;
  // Three dates of a single subject give three schedules, so the first run fills rows 0 to 3. The
  // second fills only rows 0 and 1, and a row left over at 2 would show 2 March instead of the
  // empty text.
  Plan three = Current({{{March(1), March(2), March(3)}, 0}}, 1);
  Generate(three, {{"A"}, "0", File("out.txt"), Dotted(), &messages, &results});
  Plan one = Current({{{March(9)}, 0}}, 1);
  Generate(one, {{"B"}, "0", File("out.txt"), Dotted(), &messages, &results});
  EXPECT_EQ(results.RowCount(), 2);
  EXPECT_EQ(results.Cell(0, 0), "B");
  EXPECT_EQ(results.Cell(0, 1), "2003.03.09.");
  EXPECT_EQ(results.Cell(0, 2), "");
}

TEST_F(GenerateTest, BoxThatIsNoIntegerGivesSevenDaysAndGoesOn) {
  // The current subject is the later one, so its days decide: with 7 only 10 March fits.
  Plan plan = Current({{{March(1)}, 0}, {{March(5), March(10)}, 0}}, 2);
  Messages messages;
  ResultsStore results;
  Generate(plan, {{"A", "B"}, "x", File("out.txt"), Dotted(), &messages, &results});
  // The days change from 0 to 7, and the complaint about the box comes before the count because
  // the run continues. 5 March is 4 days after 1 March, too few for 7, while 10 March is 9 days
  // after it.
  EXPECT_EQ(plan.prepDays(2), 7);
  EXPECT_EQ(messages.messages, (std::vector<std::string>{"Napnak egész számnak kell lennie!",
                                                         "1 megoldást találtam!"}));
  EXPECT_EQ(Bytes(File("out.txt")), "A B \r\n2003.03.01. 2003.03.10. \r\n");
}

TEST_F(GenerateTest, MarksSinceTheLastSwitchTakePart) {
  Plan plan = Current({{{March(1)}, 0}, {{March(2)}, 0}}, 2);
  // The mark is only in the working list at this point. Generate has to commit it before
  // searching: without that, subject 2 would have just 2 March and the run would find one schedule
  // instead of two.
  plan.Mark(March(3));
  Messages messages;
  ResultsStore results;
  const GenerateOutcome outcome =
      Generate(plan, {{"A", "B"}, "0", File("out.txt"), Dotted(), &messages, &results});
  EXPECT_EQ(outcome.schedules, 2);
  EXPECT_EQ(plan.candidateCount(2), 2);
  EXPECT_EQ(Bytes(File("out.txt")),
            "A B \r\n2003.03.01. 2003.03.02. \r\n2003.03.01. 2003.03.03. \r\n");
}

// What a failed open must leave: the days stored, nothing committed, the table as it was.
void ExpectNothingButTheDays(const Plan& plan, const ResultsStore& results) {
  // The 4 comes from the box text that FailingOpen::Run passes, so the days are stored before the
  // file is opened. The single candidate is 1 March, since the mark on 2 March is still
  // uncommitted. The 3 rows are the header and two schedules of the earlier run.
  EXPECT_EQ(plan.prepDays(1), 4);
  EXPECT_EQ(plan.candidateCount(1), 1);
  EXPECT_EQ(results.RowCount(), 3);
  EXPECT_EQ(results.Cell(0, 0), "Old");
}

// Prepares a state in which each step taken too early would show: the table holds an earlier run
// named "Old", the plan has an uncommitted mark, and its days are 0 while Run asks for 4.
struct FailingOpen {
  Plan plan = Current({{{March(1)}, 0}}, 1);
  Messages messages;
  ResultsStore results;
  FailingOpen() {
    Plan old = Current({{{March(1), March(2)}, 0}}, 1);
    Generate(old, {{"Old"}, "0", "/dev/null", Dotted(), &messages, &results});
    // The earlier run reported its own count. Clearing it here lets a test read any message as
    // coming from the failed run.
    messages.messages.clear();
    plan.Mark(March(2));
  }
  void Run(const std::string& path) {
    Generate(plan, {{"A"}, "4", path, Dotted(), &messages, &results});
  }
};

TEST_F(GenerateTest, FileThatCannotBeCreatedFailsBeforeTheCommit) {
  struct Case {
    const char* name;
    std::string path;
    std::string message;
  } cases[] = {
      {"missing folder", File("missing/out.txt"), "File not found"},
      {"a folder in the file's place", folder_.path(), "File access denied"},
      {"empty name: output that has no file", "", "I/O error 105"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each path, because even a failed run changes the stored days.
    FailingOpen run;
    try {
      run.Run(c.path);
      // ADD_FAILURE records the failure and carries on, where FAIL would return from the test and
      // leave out the checks below and the remaining paths.
      ADD_FAILURE() << "no failure";
    } catch (const EInOutError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    ExpectNothingButTheDays(run.plan, run.results);
    EXPECT_TRUE(run.messages.messages.empty());
  }
}

TEST_F(GenerateTest, ReadOnlyFolderFailsBeforeTheCommit) {
  const fs::path folder = fs::path(folder_.path()) / "readonly";
  fs::create_directory(folder);
  // Everyone may list and enter the folder but nobody may write to it, so creating a file in it is
  // refused.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  // Root is not held back by permission bits, so the attempt runs without privileges in a child
  // process. The helper returns the message of the exception that escapes the lambda, or an empty
  // text when none does.
  const std::string message = dorvena::testing::MessageThrownUnprivileged([&] {
    FailingOpen run;
    try {
      run.Run((folder / "out.txt").string());
    } catch (const EInOutError&) {
      // An EXPECT that fails in the child would not reach the parent's test result. A wrong state
      // is therefore thrown as a different message, which the comparison after the call then
      // rejects.
      if (run.plan.candidateCount(1) != 1 || run.results.Cell(0, 0) != "Old") {
        throw std::runtime_error("changed before the failure");
      }
      throw;
    }
  });
  EXPECT_EQ(message, "File access denied");
  EXPECT_FALSE(fs::exists(folder / "out.txt"));
}

TEST_F(GenerateTest, FullDiskFailsAtTheClose) {
  Plan plan = Current({{{March(3)}, 0}, {{March(20)}, 7}}, 1);
  Messages messages;
  ResultsStore results;
  try {
    // On Linux /dev/full can be opened but every write to it fails with error 28, no space left.
    // These few bytes fit in the writer's buffer, so the first real write happens only at the
    // close.
    Generate(plan, {{"A", "B"}, "0", "/dev/full", Dotted(), &messages, &results});
    FAIL() << "no failure";
  } catch (const EInOutError& e) {
    EXPECT_EQ(std::string(e.what()), "I/O error 28");
  }
  // The count waits for the file to be whole: a failure is said alone.
  EXPECT_EQ(messages.messages, std::vector<std::string>{});
}

// As if the output's folder were removed while the search runs.
class FolderRemovingEngine final : public GenerateEngine {
 public:
  explicit FolderRemovingEngine(fs::path folder) : folder_(std::move(folder)) {}
  std::size_t outputBufferBytes() const override { return TextWriter::kDefaultBufferSize; }
  TextWriter::Mode outputMode() const override { return TextWriter::Mode::Direct; }
  // Stands in for a search that finds one schedule: it ignores the plan, writes a fixed line, and
  // removes the folder between that line and the end of the search.
  void Search(const Plan&, const GenerateRequest&, std::vector<std::vector<std::string>>,
              ScheduleOutput& output, SearchState& state) const override {
    output.out.WriteLine("2003.03.03. ");
    fs::remove_all(folder_);
    // End takes one more than the number of schedules, so 2 means one was found. The solution
    // counter in the state is set to the same value.
    output.End(2);
    state.solutionCounter = 2;
  }

 private:
  fs::path folder_;
};

TEST_F(GenerateTest, AnOutputWhoseFolderWentIsAFailureNotACount) {
  Plan plan = Current({{{March(3)}, 0}}, 1);
  fs::create_directory(File("sub"));
  Messages messages;
  try {
    // An open file can still be written after its name is removed, so write errors alone would not
    // reveal the loss. The run must fail all the same, and before any count is told.
    Generate(plan, {{"A"}, "0", File("sub/out.txt"), Dotted(), &messages},
             FolderRemovingEngine(File("sub")));
    FAIL() << "no failure";
  } catch (const EInOutError& e) {
    EXPECT_EQ(std::string(e.what()), "File not found");
  }
  EXPECT_EQ(messages.messages, std::vector<std::string>{});
}

TEST_F(GenerateTest, FullDiskFailsAtAFlushDuringTheSearch) {
  // Far more than one buffer of output: the first flush fails and the search stops there.
  bench::Workload w = bench::W1();
  Messages messages;
  ResultsStore results;
  try {
    Generate(w.plan, {w.names, w.prepBoxText, "/dev/full", Dotted(), &messages, &results});
    FAIL() << "no failure";
  } catch (const EInOutError& e) {
    EXPECT_EQ(std::string(e.what()), "I/O error 28");
  }
  EXPECT_TRUE(messages.messages.empty());
  // The store keeps the schedules it received before the flush failed, so its count lies strictly
  // between none and the full number.
  EXPECT_GT(results.ScheduleCount(), 0);
  EXPECT_LT(results.ScheduleCount(), w.expectedSchedules);
}

// In a forked child: 12 million kept schedules need about 100 MB, far more
// than this leaves. The data limit counts only writable memory, not address
// space an allocator or an ended thread merely reserved before the fork.
void LimitDataToWhatIsUsedPlus48MiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0, shared = 0, text = 0, library = 0, data = 0;
  // The sixth field is the wanted one, so the five before it must be read as well. All of them are
  // counted in pages, which is why the next line multiplies by the page size before adding 48 MiB.
  statm >> size >> resident >> shared >> text >> library >> data;
  const rlim_t limit = static_cast<rlim_t>(data) * sysconf(_SC_PAGESIZE) + (rlim_t{48} << 20);
  // The hard limit is lowered together with the soft one, and an unprivileged process cannot raise
  // it again. Call this only in a child process, or the tests that follow would run under the
  // limit too.
  const rlimit rl{limit, limit};
  if (setrlimit(RLIMIT_DATA, &rl) != 0) throw std::runtime_error("setrlimit failed");
}

TEST_F(GenerateTest, RunningOutOfMemoryIsAnErrorNotACrash) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  GTEST_SKIP() << "A sanitizer's own memory does not fit under a data limit";
#endif
#endif
  // 12 million schedules need about 100 MB; the child gets far less.
  const std::string message = dorvena::testing::MessageThrownUnprivileged([] {
    bench::Workload w = bench::W1();
    Messages messages;
    ResultsStore results;
    // Set after the workload and the store exist, so that the allowance is there for what Generate
    // itself allocates.
    LimitDataToWhatIsUsedPlus48MiB();
    Generate(w.plan, {w.names, w.prepBoxText, "/dev/null", Dotted(), &messages, &results});
  });
  EXPECT_EQ(message, "Nincs elég memória az összes megoldás megtartásához");
}

TEST_F(GenerateTest, WithoutAnObserverMemoryStaysFlat) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  GTEST_SKIP() << "A sanitizer's own stacks for the search's scouts do not fit under a data limit";
#endif
#endif
  // The same limit as above: writing the file alone keeps no schedule.
  const std::string message = dorvena::testing::MessageThrownUnprivileged([] {
    bench::Workload w = bench::W1();
    Messages messages;
    LimitDataToWhatIsUsedPlus48MiB();
    const GenerateOutcome outcome =
        Generate(w.plan, {w.names, w.prepBoxText, "/dev/null", Dotted(), &messages, nullptr});
    // Thrown so that the parent sees it: the empty text expected below means both that memory
    // sufficed and that the count was right.
    if (outcome.schedules != w.expectedSchedules) throw std::runtime_error("wrong count");
  });
  EXPECT_EQ(message, "");
}

TEST_F(GenerateTest, MemoryFollowsThePlanNotCopiesOfItsTexts) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  GTEST_SKIP() << "A sanitizer's own memory does not fit under a data limit";
#endif
#endif
  // 390,000 dates, the first subject with none, so no search runs. Under the
  // same limit the texts fit once for the lines and once for the writer, not
  // also as cells that nothing keeps.
  Plan plan;
  // There are 40 names, but the loop below starts at subject 2, which leaves the first without
  // dates and gives 39 times 10,000 candidates.
  std::vector<std::string> names(40, "x");
  for (int k = 2; k <= 40; ++k) {
    plan.SetCandidateCount(k, 10000);
    // Consecutive days from 2 January 2003 on, so no date repeats within a subject.
    for (int j = 1; j <= 10000; ++j) plan.SetCandidateDate(k, j, EncodeDate(2003, 1, 1) + j);
  }
  const std::string message = dorvena::testing::MessageThrownUnprivileged([&] {
    Messages messages;
    // The plan was built before the fork, so its memory is already part of the measured use and
    // the 48 MiB remain for the texts.
    LimitDataToWhatIsUsedPlus48MiB();
    Generate(plan, {names, "0", "/dev/null", Dotted(), &messages, nullptr});
    if (messages.messages != std::vector<std::string>{std::string(kNoScheduleMessage)}) {
      throw std::runtime_error("wrong message");
    }
  });
  EXPECT_EQ(message, "");
}

// Keeps the schedules and asks for a stop while the `after`th is kept.
class StopAt final : public ScheduleObserver {
 public:
  // Holds a reference to the flag, which must outlive this object. With `after` at 0 the flag is
  // never set here, because the count is at least 1 once a schedule is added; the caller has to
  // set it beforehand.
  StopAt(std::int64_t after, std::atomic<bool>& stop) : after_(after), stop_(stop) {}
  void Start(std::vector<std::string> names) override { store.Start(std::move(names)); }
  void SetCandidateTexts(std::vector<std::vector<std::string>> texts) override {
    store.SetCandidateTexts(std::move(texts));
  }
  void AddSchedule(std::span<const int> choice) override {
    store.AddSchedule(choice);
    // The flag goes up after the schedule is stored but while the search is still handing it over.
    // That schedule must still reach the file, and the next one must not.
    if (store.ScheduleCount() == after_) stop_ = true;
  }
  ResultsStore store;

 private:
  std::int64_t after_;
  std::atomic<bool>& stop_;
};

// The first `count` lines of text, each with its CR LF.
std::string FirstLines(const std::string& text, std::int64_t count) {
  std::size_t at = 0;
  // Moves past one CR LF per round: for "A \r\nB \r\n" and a count of 1 it is found at 2, so `at`
  // becomes 4 and the result is "A \r\n". The text must hold at least `count` line ends, because a
  // failed find returns npos and adding 2 wraps around.
  for (std::int64_t k = 0; k < count; ++k) at = text.find("\r\n", at) + 2;
  return text.substr(0, at);
}

TEST_F(GenerateTest, StopKeepsEveryScheduleSoFarAndWritesNoEndLine) {
  const bench::Workload w = bench::W4();  // 472 schedules
  Messages ignored;
  {
    Plan plan = w.plan;
    Generate(plan, {w.names, w.prepBoxText, File("all.txt"), Dotted(), &ignored, nullptr});
  }
  const std::string all = Bytes(File("all.txt"));
  // 0: asked for before the search started.
  for (std::int64_t after : {0, 1, 100, 472}) {
    SCOPED_TRACE(after);
    std::atomic<bool> stop{after == 0};
    StopAt keep(after, stop);
    std::atomic<std::int64_t> found{-1};
    Messages messages;
    // Copied anew for each round, since Generate changes the plan it is given.
    Plan plan = w.plan;
    const GenerateOutcome outcome = Generate(
        plan, {w.names, w.prepBoxText, File("out.txt"), Dotted(), &messages, &keep, &stop, &found});
    // One line more than the schedules, for the header. With 0 only the header remains, without
    // the line that tells of no schedule; with 472 the file equals that of the full run.
    EXPECT_EQ(Bytes(File("out.txt")), FirstLines(all, after + 1));
    EXPECT_EQ(messages.messages, std::vector<std::string>{"Leállítva: " + std::to_string(after) +
                                                          " megoldást találtam."});
    EXPECT_TRUE(outcome.search.stopped);
    EXPECT_EQ(outcome.schedules, after);
    EXPECT_EQ(outcome.showResults, after >= 1);
    EXPECT_EQ(keep.store.ScheduleCount(), after);
    // A run stopped before its search leaves the progress counter untouched, so the starting value
    // of -1 tells this apart from a reported 0.
    EXPECT_EQ(found.load(), after == 0 ? -1 : after);
  }
}

TEST_F(GenerateTest, CountsPastTheLargest32BitNumber) {
  // Two billion schedules would take minutes; the count's path at the
  // boundary is the same.
  TextWriter out(File("out.txt"));
  Messages messages;
  ScheduleOutput output(out, messages, nullptr);
  // 2147483648, one more than the largest signed 32-bit number.
  const std::int64_t past = std::int64_t{1} << 31;
  // End takes the count plus one and ShowOutcome tells the count, while Stopped takes the count
  // itself. Both must therefore print 2147483648.
  output.End(past + 1);
  output.ShowOutcome();
  output.Stopped(past);
  // The first factor is 64 bits wide, which makes the whole product so; in 32-bit int the product
  // 2176782336 would overflow.
  output.End(std::int64_t{216} * 216 * 216 * 216 + 1);
  output.ShowOutcome();
  EXPECT_EQ(messages.messages,
            (std::vector<std::string>{"2147483648 megoldást találtam!",
                                      "Leállítva: 2147483648 megoldást találtam.",
                                      "2176782336 megoldást találtam!"}));
}

TEST_F(GenerateTest, TheMemoryCeilingEndsTheRunAsAStopWouldLeaveIt) {
  const bench::Workload w = bench::W1();  // 12 million schedules, 8 bytes each kept
  Plan plan = w.plan;
  Messages messages;
  ResultsStore results;
  // At 8 bytes per schedule, 1 MiB has room for at most 131072 of the 12 million.
  results.setMemoryCeiling(std::size_t{1} << 20);
  try {
    Generate(plan, {w.names, w.prepBoxText, File("out.txt"), Dotted(), &messages, &results});
    FAIL() << "no error";
  } catch (const OutOfMemoryError& e) {
    EXPECT_EQ(std::string(e.what()), "Nincs elég memória az összes megoldás megtartásához");
  }
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_GT(results.ScheduleCount(), 0);
  EXPECT_LE(results.ScheduleCount() * 8, std::int64_t{1} << 20);
  // The file holds the header and exactly the kept schedules, each whole.
  const std::string bytes = Bytes(File("out.txt"));
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), results.ScheduleCount() + 1);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  // Starting 3 bytes before the end passes over the final CR LF and finds the one before it. In "A
  // \r\nB \r\n", 8 bytes long, the search starts at 5, finds 2, and the last line begins at 4.
  const std::size_t lastLine = bytes.rfind("\r\n", bytes.size() - 3) + 2;
  std::string kept;
  // The names take row 0, so the row numbered like the schedule count is the last one kept. The
  // plan has 8 subjects, one column each.
  for (int c = 0; c < 8; ++c) kept += results.Cell(c, results.ScheduleCount()) + " ";
  EXPECT_EQ(bytes.substr(lastLine), kept + "\r\n");
}

// Every candidate's count against a tally of the reference search's
// schedules; with and without a store, the store's own counts, and the
// reference engine, which must count as the program's does.
TEST_F(GenerateTest, DateCountsAgreeWithTheReferenceSearchOnRandomPlans) {
  struct Case {
    std::string name;
    std::vector<Subject> subjects;
  };
  std::vector<Case> cases{
      {"no subjects", {}},
      {"a subject without dates", {{{March(1), March(9)}, 3}, {{}, 0}}},
      {"a date listed twice", {{{March(1), March(5), March(1)}, 2}, {{March(3), March(8)}, 2}}}};
  std::mt19937 random(29);
  for (int seed = 1; seed <= 60; ++seed) {
    cases.push_back({"random " + std::to_string(seed), testing::RandomSubjects(random, 12)});
  }
  const reference::ReferenceEngine referenceEngine;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const std::vector<std::string> names(c.subjects.size(), "S");
    const int n = static_cast<int>(c.subjects.size());
    // The box repeats the days that subject 1 already has. Generate stores the box in the current
    // subject, so another value would make its plan differ from the one the reference search gets.
    const std::string box = n > 0 ? std::to_string(c.subjects[0].prepDays) : "7";

    testing::Recorder found;
    SearchState state;
    reference::RunSearch(PlanOf(c.subjects), n, state, found);
    std::vector<std::vector<std::int64_t>> tally(c.subjects.size());
    for (std::size_t k = 0; k < c.subjects.size(); ++k) tally[k].resize(c.subjects[k].dates.size());
    std::int64_t schedules = 0;
    for (const testing::Report& report : found.reports) {
      if (report.end) continue;
      ++schedules;
      // Choices are numbered from 1 and the tally from 0. Reports that mark the end of the search
      // carry no schedule and are skipped above.
      for (std::size_t k = 0; k < report.choice.size(); ++k) ++tally[k][report.choice[k] - 1];
    }

    Plan plan = Current(c.subjects, n > 0 ? 1 : 0);
    Messages messages;
    ResultsStore results;
    DateCounts own;
    // Cycles through: no store, a store beside, the store's own counts.
    ScheduleObserver* keep = i % 3 == 0 ? nullptr : &results;
    DateCounts& counts = i % 3 == 2 ? results.dateCounts() : own;
    GenerateRequest request{names, box, File("out.txt"), Dotted(), &messages, keep};
    request.dateCounts = &counts;
    // The engine alternates by 2 and the store arrangement by 3, so six cases in a row cover every
    // combination, and the 63 cases repeat each at least ten times.
    const GenerateOutcome outcome =
        i % 2 ? Generate(plan, request, referenceEngine) : Generate(plan, request);
    // Without subjects the one empty schedule is written but not told.
    if (n > 0) {
      ASSERT_EQ(outcome.schedules, schedules);
    }
    EXPECT_EQ(counts.schedules(), schedules);
    ASSERT_EQ(counts.subjectCount(), n);
    for (int k = 0; k < n; ++k) {
      const std::vector<DaySerial>& dates = c.subjects[k].dates;
      EXPECT_EQ(counts.dates(k), dates);
      for (std::size_t j = 0; j < dates.size(); ++j) {
        EXPECT_EQ(counts.count(k, static_cast<int>(j) + 1), tally[k][j]) << k << " " << j;
        std::int64_t onDate = 0;
        for (std::size_t other = 0; other < dates.size(); ++other) {
          // A date listed twice has one count per candidate but a single count as a date. For 1, 5
          // and 1 March, countOn for 1 March must be the sum of the first and third tallies.
          if (dates[other] == dates[j]) onDate += tally[k][other];
        }
        EXPECT_EQ(counts.countOn(k, dates[j]), onDate) << k << " " << j;
      }
      // Candidates are numbered from 1 to the number of dates, and the numbers just outside that
      // range count as 0.
      EXPECT_EQ(counts.count(k, 0), 0);
      EXPECT_EQ(counts.count(k, static_cast<int>(dates.size()) + 1), 0);
      EXPECT_EQ(counts.countOn(k, March(31)), 0);
    }
  }
}

// The reference engine writes each line whole; the program writes a line's
// subjects before the last as the line before left them. Date texts of many
// lengths, some past 32 bytes, would show a tail left over from a longer one.
TEST_F(GenerateTest, LinesOfTextsOfManyLengthsAreTheReferenceEnginesBytes) {
  FormatSettings spelled = DefaultFormatSettings();
  // Writes the weekday's name three times and then the day of the month, so the length of a text
  // changes with its weekday. Odd seeds use this format and even seeds the default one.
  spelled.shortDateFormat = "dddd dddd dddd d";
  const reference::ReferenceEngine referenceEngine;
  std::mt19937 random(41);
  for (int seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    const std::vector<Subject> subjects = testing::RandomSubjects(random, 40);
    const std::vector<std::string> names(subjects.size(), "S");
    const std::string box = std::to_string(subjects[0].prepDays);
    const FormatSettings settings = seed % 2 ? spelled : DefaultFormatSettings();
    Messages messages;
    Plan referencePlan = Current(subjects, 1);
    Generate(referencePlan, {names, box, File("reference.txt"), settings, &messages, nullptr},
             referenceEngine);
    const std::string expected = Bytes(File("reference.txt"));
    // Without a store the last subject's schedules are written together.
    Plan plan = Current(subjects, 1);
    Generate(plan, {names, box, File("out.txt"), settings, &messages, nullptr});
    ASSERT_EQ(Bytes(File("out.txt")), expected);
    ResultsStore results;
    Plan kept = Current(subjects, 1);
    Generate(kept, {names, box, File("kept.txt"), settings, &messages, &results});
    ASSERT_EQ(Bytes(File("kept.txt")), expected);
  }
}

// A run cut short counts exactly the schedules its file holds.
TEST_F(GenerateTest, DateCountsHoldTheWrittenSchedulesOfARunCutShort) {
  {
    const bench::Workload w = bench::W4();  // 472 schedules
    std::atomic<bool> stop{false};
    StopAt keep(100, stop);
    Messages messages;
    Plan plan = w.plan;
    DateCounts counts;
    GenerateRequest request{w.names, w.prepBoxText, File("out.txt"), Dotted(), &messages,
                            &keep,   &stop};
    request.dateCounts = &counts;
    Generate(plan, request);
    EXPECT_EQ(counts.schedules(), 100);
    for (int k = 0; k < counts.subjectCount(); ++k) {
      std::int64_t total = 0;
      // Every schedule uses exactly one date of each subject, so the counts over one subject's
      // dates must add up to the number of schedules, here 100.
      for (std::size_t j = 1; j <= counts.dates(k).size(); ++j) total += counts.count(k, j);
      EXPECT_EQ(total, 100) << k;
    }
  }
  {
    const bench::Workload w = bench::W1();
    Plan plan = w.plan;
    Messages messages;
    ResultsStore results;
    results.setMemoryCeiling(std::size_t{1} << 20);
    GenerateRequest request{w.names, w.prepBoxText, File("out.txt"), Dotted(), &messages, &results};
    request.dateCounts = &results.dateCounts();
    EXPECT_THROW(Generate(plan, request), OutOfMemoryError);
    EXPECT_GT(results.ScheduleCount(), 0);
    // The point at which the ceiling ends the run is not fixed here, so the two counts are
    // compared with each other and not with a number.
    EXPECT_EQ(results.dateCounts().schedules(), results.ScheduleCount());
  }
}

}  // namespace
}  // namespace dorvena
