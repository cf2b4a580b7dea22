/*
 * Drives saving and loading of plan files and checks the outcome from outside: file bytes and
 * mode, entries left in the folder, box text, sink messages and exception text. A PlanState goes
 * through SavePlan or LoadPlan together with the text of the days box, and whole plans are
 * compared as the text Describe makes of them. A save first commits the pending marks and the box
 * text to the current subject, so expected bytes contain both. Cases that need a refused
 * permission or a size limit run unprivileged or in a forked child.
 */
#include "planfile/commands.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "planfile/planfile.h"
#include "platform/runtime/errors.h"
#include "tests/planfile/planfile_test_support.h"
#include "tests/support/unprivileged.h"

namespace dorvena {
namespace {

using testing::Describe;
using testing::DottedSettings;
using testing::PlanState;
using testing::ReadBytes;
using testing::RecordingSink;
using testing::ScratchFolder;
using testing::SlashedSettings;
using testing::WriteBytes;

DaySerial Day(int year, int month, int day) { return EncodeDate(year, month, day); }

// Three subjects, the second current with a mark not yet committed.
PlanState SomePlan() {
  PlanState state;
  state.names = {"Math", "Physics", "Chemistry"};
  Plan& plan = state.plan;
  plan.SetCandidateCount(1, 2);
  plan.SetCandidateDate(1, 1, Day(2003, 3, 10));
  plan.SetCandidateDate(1, 2, Day(2003, 3, 3));
  plan.SetPrepDays(1, 2);
  plan.SetPrepDays(2, -1);
  plan.SetCandidateCount(3, 1);
  plan.SetCandidateDate(3, 1, Day(2003, 4, 1));
  plan.SetPrepDays(3, 9);
  // Restore(2) makes Physics current, and the mark goes to its working dates. Physics has no
  // committed date here, so the count of 1 seen after a save comes from committing this mark.
  plan.Restore(2);
  plan.Mark(Day(2003, 5, 5));
  return state;
}

TEST(SaveAndLoad, RestoreNamesDatesInOrderAndDays) {
  struct Case {
    const char* name;
    FormatSettings settings;
  };
  const Case cases[] = {{"yyyy.MM.dd.", DottedSettings()}, {"d/M/yy", SlashedSettings()}};

  PlanState saved;
  const int subjects = 25;
  for (int k = 1; k <= subjects; ++k) {
    saved.names.push_back(k % 3 == 0 ? "  Subject " + IntToStr(k) + " " : "Subject " + IntToStr(k));
    // Every fourth subject has no dates, so it sits between two that have.
    const int count = k % 4;
    // The remainder keeps years within 2003 to 2020, which d/M/yy can write with two digits and
    // read back in the right century. Subject 7 gets 1 August 2010 as base and three dates: 21
    // August, 4 August and 1 September.
    const DaySerial base = Day(2003 + k % 18, 1 + k % 12, 1);
    const int offsets[] = {20, 3, 31};  // marking order, not date order
    saved.plan.SetCandidateCount(k, count);
    for (int j = 1; j <= count; ++j) saved.plan.SetCandidateDate(k, j, base + offsets[j - 1]);
    saved.plan.SetPrepDays(k, k % 5 - 2);
  }
  saved.plan.Restore(1);
  // SavePlan writes the box text into the current subject's days. Taking the box from subject 1
  // itself, -1 here, makes that commit change nothing, so the loaded plan can be compared with
  // saved.
  const std::string box = IntToStr(saved.plan.prepDays(1));

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    PlanState state = saved;
    RecordingSink sink;
    SavePlan(state.plan, state.names, box, folder.File("plan.txt"), c.settings, sink);
    EXPECT_TRUE(sink.messages.empty());

    PlanState loaded;
    const auto shown = LoadPlan(loaded.plan, loaded.names, "7", folder.File("plan.txt"), c.settings,
                                FixedClock(2026));
    EXPECT_EQ(shown, box);
    EXPECT_EQ(Describe(loaded, DottedSettings()), Describe(saved, DottedSettings()));
  }
}

TEST(SaveAndLoad, APlanFromAnotherLocaleIsSavedInTheUsersFormat) {
  ScratchFolder folder;
  // Line by line: 2 subjects, their names, 2 and 0 dates, Math's two dates, a 0 holding the place
  // of Physics's dates, then days 7 and 0. The dates are slashed and month first although the
  // settings are dotted, so 3/10/2080 must be read as 10 March.
  WriteBytes(folder.File("c.txt"),
             "2\r\nMath\r\nPhysics\r\n2\r\n0\r\n3/3/03\r\n3/10/2080\r\n0\r\n7\r\n0\r\n");
  PlanState state;
  const auto shown = LoadPlan(state.plan, state.names, "4", folder.File("c.txt"), DottedSettings(),
                              FixedClock(2026));
  EXPECT_EQ(shown, "7");
  RecordingSink sink;
  SavePlan(state.plan, state.names, "7", folder.File("dotted.txt"), DottedSettings(), sink);
  EXPECT_EQ(ReadBytes(folder.File("dotted.txt")),
            "2\r\nMath\r\nPhysics\r\n2\r\n0\r\n2003.03.03.\r\n2080.03.10.\r\n0\r\n7\r\n0\r\n");
}

TEST(Save, CommitsWhatTheCalendarAndTheBoxShow) {
  struct Case {
    const char* name;
    std::string box;
    std::vector<std::string> messages;
    std::string bytes;
  };
  // Physics starts with no committed date and -1 days. The mark makes its count 1 and adds
  // 2003.05.05. after Math's dates, and the box replaces the -1: " 5" reads as 5 in spite of the
  // space, while "5 days" sends a message, is stored as 7 and lets the save go on.
  const std::vector<Case> cases = {
      {"days as typed",
       " 5",
       {},
       "3\r\nMath\r\nPhysics\r\nChemistry\r\n2\r\n1\r\n1\r\n2003.03.10.\r\n2003.03.03.\r\n"
       "2003.05.05.\r\n2003.04.01.\r\n2\r\n5\r\n9\r\n"},
      {"days that are not a number give 7",
       "5 days",
       {"Napnak egész számnak kell lennie!"},
       "3\r\nMath\r\nPhysics\r\nChemistry\r\n2\r\n1\r\n1\r\n2003.03.10.\r\n2003.03.03.\r\n"
       "2003.05.05.\r\n2003.04.01.\r\n2\r\n7\r\n9\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    PlanState state = SomePlan();
    RecordingSink sink;
    SavePlan(state.plan, state.names, c.box, folder.File("plan.txt"), DottedSettings(), sink);
    EXPECT_EQ(sink.messages, c.messages);
    EXPECT_EQ(ReadBytes(folder.File("plan.txt")), c.bytes);
    EXPECT_EQ(state.plan.candidateCount(2), 1);
  }
}

TEST(Save, CancelledDoesNothing) {
  for (const std::optional<std::string>& fileName : {std::optional<std::string>(), {""}}) {
    PlanState state = SomePlan();
    const std::string before = Describe(state, DottedSettings());
    RecordingSink sink;
    // Had the commit run, this box text would have sent a message and stored 7, and the pending
    // mark would have become a candidate date. An unchanged plan and an empty sink show that a
    // cancelled save stops before the commit.
    SavePlan(state.plan, state.names, "not a number", fileName, DottedSettings(), sink);
    EXPECT_EQ(Describe(state, DottedSettings()), before);
    EXPECT_TRUE(sink.messages.empty());
  }
}

TEST(Save, NewFileModeFollowsTheUmaskAndAnOldFileKeepsItsMode) {
  struct Case {
    const char* name;
    std::optional<mode_t> oldMode;
    mode_t umaskValue;
    mode_t expected;
  };
  // A new file gets 0666 without the umask bits: 0666 & ~027 is 0640. Under umask 022 a fresh file
  // would be 0644, so an old file that comes out as 0604 really had its mode carried over.
  const Case cases[] = {
      {"new file", std::nullopt, 027, 0640},
      {"old file", 0604, 022, 0604},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    const std::string path = folder.File("plan.txt");
    if (c.oldMode) {
      WriteBytes(path, "old");
      chmod(path.c_str(), *c.oldMode);
    }
    // The umask belongs to the whole process, so it is changed just around the save and put back
    // before an assertion can leave the test.
    const mode_t previous = umask(c.umaskValue);
    PlanState state = SomePlan();
    RecordingSink sink;
    SavePlan(state.plan, state.names, "1", path, DottedSettings(), sink);
    umask(previous);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.expected);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"plan.txt"});
  }
}

TEST(Save, ThroughASymbolicLinkReplacesTheTarget) {
  ScratchFolder folder;
  WriteBytes(folder.File("real.txt"), "old");
  // Renaming a new file onto link.txt would replace the link itself and leave real.txt with its
  // old content, so the save has to resolve the link first.
  std::filesystem::create_symlink("real.txt", folder.File("link.txt"));
  PlanState state;
  RecordingSink sink;
  SavePlan(state.plan, state.names, "1", folder.File("link.txt"), DottedSettings(), sink);
  EXPECT_TRUE(std::filesystem::is_symlink(folder.File("link.txt")));
  EXPECT_EQ(ReadBytes(folder.File("real.txt")), "0\r\n");
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"link.txt", "real.txt"}));
}

TEST(Save, ThroughADanglingLinkCreatesTheTargetInTheLinksFolder) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder.File("sub"));
  // The target new.txt is relative to the link's own folder, so the save must create sub/new.txt.
  // A file made in the scratch folder itself would show up beside sub in Entries.
  std::filesystem::create_symlink("new.txt", folder.File("sub/link.txt"));
  PlanState state;
  RecordingSink sink;
  SavePlan(state.plan, state.names, "1", folder.File("sub/link.txt"), DottedSettings(), sink);
  EXPECT_TRUE(std::filesystem::is_symlink(folder.File("sub/link.txt")));
  EXPECT_EQ(ReadBytes(folder.File("sub/new.txt")), "0\r\n");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"sub"});
}

// Each failure must leave the old file whole and no temporary file behind.
TEST(Save, FailureKeepsTheOldFile) {
  const std::string oldBytes = "1\r\nOld\r\n0\r\n0\r\n3\r\n";

  {
    SCOPED_TRACE("write fails midway");
    ScratchFolder folder;
    const std::string path = folder.File("plan.txt");
    WriteBytes(path, oldBytes);
    chmod(path.c_str(), 0666);
    chmod(folder.path().c_str(), 0777);
    const std::string message = testing::MessageThrownUnprivileged([&] {
      // A file size limit fails the write after a few bytes, as a full disk would.
      std::signal(SIGXFSZ, SIG_IGN);
      // The limit of 8 bytes is used up by 3, CR, LF, Math and CR. With SIGXFSZ ignored, a write
      // past it returns EFBIG, number 27 on Linux, in place of killing the process, and that
      // number ends up in the message.
      const rlimit limit{8, 8};
      setrlimit(RLIMIT_FSIZE, &limit);
      PlanState state = SomePlan();
      RecordingSink sink;
      SavePlan(state.plan, state.names, "1", path, DottedSettings(), sink);
    });
    EXPECT_EQ(message, "I/O error 27");
    EXPECT_EQ(ReadBytes(path), oldBytes);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"plan.txt"});
  }
  {
    SCOPED_TRACE("read-only file");
    ScratchFolder folder;
    const std::string path = folder.File("plan.txt");
    WriteBytes(path, oldBytes);
    // The folder's mode would allow renaming over the file, so the file's own missing write
    // permission has to be what refuses the save. It runs unprivileged because root isn't held by
    // mode bits.
    chmod(path.c_str(), 0444);
    chmod(folder.path().c_str(), 0777);
    const std::string message = testing::MessageThrownUnprivileged([&] {
      PlanState state = SomePlan();
      RecordingSink sink;
      SavePlan(state.plan, state.names, "1", path, DottedSettings(), sink);
    });
    EXPECT_EQ(message, "File access denied");
    EXPECT_EQ(ReadBytes(path), oldBytes);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"plan.txt"});
  }
  {
    SCOPED_TRACE("a folder holds the name");
    ScratchFolder folder;
    std::filesystem::create_directory(folder.File("plan.txt"));
    PlanState state = SomePlan();
    RecordingSink sink;
    try {
      SavePlan(state.plan, state.names, "1", folder.File("plan.txt"), DottedSettings(), sink);
      ADD_FAILURE() << "no failure";
    } catch (const EInOutError& e) {
      EXPECT_STREQ(e.what(), "File access denied");
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.File("plan.txt")));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"plan.txt"});
  }
}

// Where the file could be written but not replaced, it is written in place.
TEST(Save, WritesInPlaceWhereOnlyTheFileIsWritable) {
  // Mode 0555 forbids creating or renaming entries in the folder. With 01777 others may create
  // files, but the sticky bit keeps them from renaming over a file they don't own. In both cases
  // plan.txt has mode 0666, so writing into it is the one way left.
  struct Case {
    const char* name;
    mode_t folderMode;
  } cases[] = {{"folder not writable", 0555}, {"sticky folder, another's file", 01777}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    const std::string path = folder.File("plan.txt");
    WriteBytes(path, "old");
    chmod(path.c_str(), 0666);
    chmod(folder.path().c_str(), c.folderMode);
    const std::string message = testing::MessageThrownUnprivileged([&] {
      PlanState state = SomePlan();
      RecordingSink sink;
      SavePlan(state.plan, state.names, "1", path, DottedSettings(), sink);
    });
    chmod(folder.path().c_str(), 0755);
    EXPECT_EQ(message, "");
    EXPECT_EQ(ReadBytes(path).substr(0, 3), "3\r\n");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"plan.txt"});
  }
}

// A Save killed at its first write: an unnamed file leaves nothing behind, and
// a named one already has the old file's mode, so no byte was readable to others.
TEST(Save, KilledMidwayLeavesNothingReadable) {
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "named temporary" : "unnamed temporary");
    ScratchFolder folder;
    const std::string path = folder.File("plan.txt");
    WriteBytes(path, "old");
    chmod(path.c_str(), 0600);
    const pid_t pid = fork();
    if (pid == 0) {
      detail::forceNamedTemporary = named;
      // The default action of SIGXFSZ kills the process at the write.
      const rlimit limit{1, 1};
      setrlimit(RLIMIT_FSIZE, &limit);
      PlanState state = SomePlan();
      RecordingSink sink;
      SavePlan(state.plan, state.names, "1", path, DottedSettings(), sink);
      // Reached just when the save wasn't killed; the status then isn't a signal and the assertion
      // below fails. _exit runs no destructors, so the child doesn't clear the scratch folder that
      // the parent still has to inspect.
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(ReadBytes(path), "old");
    const auto entries = folder.Entries();
    if (!named) {
      EXPECT_EQ(entries, std::vector<std::string>{"plan.txt"});
      continue;
    }
    // The dot sorts before the p of plan.txt, so the temporary file is expected as the first
    // entry. Its mode must already be the old file's 0600.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0].starts_with(".dorvena-"));
    struct stat st;
    ASSERT_EQ(stat(folder.File(entries[0]).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
  }
}

TEST(Save, ToADeviceWritesIntoItAndKeepsIt) {
  ScratchFolder folder;
  const std::string device = folder.File("null");
  // Device 1, 3 is the null device on Linux. A save that renamed a new file over the name would
  // turn it into a regular file, which the S_ISCHR check would catch.
  if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "making a device node needs root";
  }
  PlanState state = SomePlan();
  RecordingSink sink;
  SavePlan(state.plan, state.names, "1", device, DottedSettings(), sink);
  struct stat st;
  ASSERT_EQ(stat(device.c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"null"});
}

TEST(Save, TheLongestNameTheFolderTakes) {
  ScratchFolder folder;
  // 255 bytes is the usual Linux limit for one file name, so a temporary name made by adding to
  // this one would be too long to create.
  const std::string path = folder.File(std::string(255, 'p'));
  PlanState state = SomePlan();
  RecordingSink sink;
  SavePlan(state.plan, state.names, "1", path, DottedSettings(), sink);
  EXPECT_EQ(ReadBytes(path).substr(0, 3), "3\r\n");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{std::string(255, 'p')});
}

TEST(Load, CancelledKeepsThePlan) {
  for (const std::optional<std::string>& fileName : {std::optional<std::string>(), {""}}) {
    PlanState state = SomePlan();
    const std::string before = Describe(state, DottedSettings());
    EXPECT_EQ(LoadPlan(state.plan, state.names, "4", fileName, DottedSettings()), std::nullopt);
    EXPECT_EQ(Describe(state, DottedSettings()), before);
  }
}

TEST(Load, ReplacesThePlanAndShowsTheFirstSubjectsDays) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string shown;
    std::vector<std::string> names;
    int current;
    std::vector<DaySerial> working;
  };
  // Biology has 1 date and -3 days, History no date and 4 days. Subject 1 becomes current, so the
  // box shows -3 and the working dates are Biology's. A file with no subjects leaves subject 0
  // current and returns the box text passed in, 8.
  const std::vector<Case> cases = {
      {"two subjects",
       "2\r\nBiology\r\nHistory\r\n1\r\n0\r\n2003.06.02.\r\n0\r\n-3\r\n4\r\n",
       "-3",
       {"Biology", "History"},
       1,
       {Day(2003, 6, 2)}},
      {"no subject keeps the box", "0\r\n", "8", {}, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    WriteBytes(folder.File("plan.txt"), c.bytes);
    PlanState state = SomePlan();
    const auto shown =
        LoadPlan(state.plan, state.names, "8", folder.File("plan.txt"), DottedSettings());
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(state.names, c.names);
    EXPECT_EQ(state.plan.currentSubject(), c.current);
    EXPECT_EQ(state.plan.workDates(), c.working);
    // Nothing of the old plan survives past the loaded subjects.
    for (int k = static_cast<int>(c.names.size()) + 1; k <= 3; ++k) {
      EXPECT_EQ(state.plan.candidateCount(k), 0) << k;
      EXPECT_EQ(state.plan.prepDays(k), 0) << k;
    }
  }
}

TEST(Load, FailureKeepsThePlanAsItWas) {
  enum class Kind { InOut, Convert, Limit };
  struct Case {
    const char* name;
    std::optional<std::string> bytes;  // none: no such file
    Kind kind;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"no such file", std::nullopt, Kind::InOut, "File not found"},
      {"letter where a count belongs", "2\r\nA\r\nB\r\n1\r\nx\r\n2003.03.03.\r\n", Kind::InOut,
       "Invalid numeric input"},
      {"12abc as the subject count", "12abc\r\n", Kind::InOut, "Invalid numeric input"},
      {"days that are not a number", "1\r\nA\r\n0\r\n0\r\n7d\r\n", Kind::InOut,
       "Invalid numeric input"},
      {"a line that is not a date", "1\r\nA\r\n2\r\n2003.03.03.\r\nx\r\n0\r\n", Kind::Convert,
       "'x' is not a valid date"},
      {"a date in no known format", "1\r\nA\r\n1\r\n13/13/03\r\n0\r\n", Kind::Convert,
       "'13/13/03' is not a valid date"},
      {"a date line past the end", "1\r\nA\r\n2\r\n2003.03.03.\r\n", Kind::Convert,
       "'' is not a valid date"},
      {"too many subjects", "10001\r\n", Kind::Limit,
       "1. sor: 10001 tantárgy van, több a megengedett 10000 tantárgynál"},
      {"the largest subject count", "2147483647\r\nA\r\n", Kind::Limit,
       "1. sor: 2147483647 tantárgy van, több a megengedett 10000 tantárgynál"},
      {"too many dates", "2\r\nA\r\nB\r\n1\r\n0x7FFFFFFF\r\n2003.03.03.\r\n", Kind::Limit,
       "5. sor: egy tantárgynak 2147483647 dátuma van, több a megengedett 10000 dátumnál"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    const std::string path = folder.File("plan.txt");
    if (c.bytes) WriteBytes(path, *c.bytes);
    PlanState state = SomePlan();
    const std::string before = Describe(state, DottedSettings());
    std::optional<Kind> kind;
    std::string message;
    try {
      LoadPlan(state.plan, state.names, "4", path, DottedSettings(), FixedClock(2026));
    } catch (const PlanFileLimitError& e) {
      kind = Kind::Limit;
      message = e.what();
    } catch (const EInOutError& e) {
      kind = Kind::InOut;
      message = e.what();
    } catch (const EConvertError& e) {
      kind = Kind::Convert;
      message = e.what();
    }
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(message, c.message);
    // In the case with the line x, one good date has been read by the time the load fails. The
    // unchanged plan shows that nothing read so far was put into it.
    EXPECT_EQ(Describe(state, DottedSettings()), before);
  }
}

}  // namespace
}  // namespace dorvena
