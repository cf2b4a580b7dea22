// Faults through the commands the windows call: each gives its exact message,
// changes nothing else, and the next Save, Load and Generate still work.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "planfile/commands.h"
#include "planfile/planfile.h"
#include "platform/runtime/errors.h"
#include "results/results_store.h"
#include "search/generate.h"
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
using testing::WriteBytes;

// The loader and the oracle below read dates against the same fixed year, so whatever a date takes
// from the clock is equal in both and on every run.
const FixedClock kClock(2026);

// Three subjects: dates in marking order, one without dates, negative days.
PlanState SavedPlan() {
  PlanState state;
  state.names = {"Math", " Physics ", "Chemistry"};
  Plan& plan = state.plan;
  plan.SetCandidateCount(1, 2);
  plan.SetCandidateDate(1, 1, EncodeDate(2003, 3, 13));
  plan.SetCandidateDate(1, 2, EncodeDate(2003, 3, 3));
  plan.SetPrepDays(1, 12);
  plan.SetPrepDays(2, -1);
  plan.SetCandidateCount(3, 1);
  plan.SetCandidateDate(3, 1, EncodeDate(2003, 4, 21));
  plan.SetPrepDays(3, 10);
  // With Math current, no mark pending and 12 as its days, saving with the box text 12 commits
  // nothing new. Tests rely on this when they expect the plan to be the same after a failed save.
  plan.Restore(1);
  return state;
}

std::string SavedBytes(const ScratchFolder& folder) {
  PlanState state = SavedPlan();
  RecordingSink sink;
  SavePlan(state.plan, state.names, "12", folder.File("saved.txt"), DottedSettings(), sink);
  return ReadBytes(folder.File("saved.txt"));
}

// Save, Load and Generate of the plan that is left, each as the window runs it.
void ExpectTheNextCommandsWork(PlanState state, const ScratchFolder& folder) {
  RecordingSink sink;
  // The state comes by value, so this save's commit doesn't reach the caller's plan. After a load
  // without subjects the current subject is 0, and prepDays is then asked for subject 0.
  const std::string box = IntToStr(state.plan.prepDays(state.plan.currentSubject()));
  SavePlan(state.plan, state.names, box, folder.File("next.txt"), DottedSettings(), sink);
  PlanState loaded;
  ASSERT_TRUE(
      LoadPlan(loaded.plan, loaded.names, box, folder.File("next.txt"), DottedSettings(), kClock));
  EXPECT_EQ(loaded.names, state.names);
  ResultsStore results;
  Generate(loaded.plan,
           {loaded.names, box, folder.File("next-out.txt"), DottedSettings(), &sink, &results});
  // No subjects: Generate writes two empty lines and says nothing.
  if (loaded.names.empty()) {
    EXPECT_TRUE(sink.messages.empty());
    return;
  }
  ASSERT_FALSE(sink.messages.empty());
  // Cut and edited files can lead to a plan with or without a possible schedule, so both closing
  // messages count as success.
  EXPECT_TRUE(sink.messages.back().ends_with("megoldást találtam!") ||
              sink.messages.back() == kNoScheduleMessage)
      << sink.messages.back();
}

// The outcome of a Load: the whole message of its failure, or "" and the state.
struct LoadOutcome {
  std::string message;
  std::string state;
  friend bool operator==(const LoadOutcome&, const LoadOutcome&) = default;
};

// Loads path over SavedPlan with a pending mark added and folds the result into a LoadOutcome. On
// failure the old plan must be unchanged, and in both cases the plan that is left then goes
// through save, load and generate. Those write next.txt and next-out.txt in the folder, so path
// must be another file.
LoadOutcome LoadThroughTheCommand(const std::string& path, const ScratchFolder& folder) {
  PlanState state = SavedPlan();
  state.plan.Mark(EncodeDate(2003, 5, 5));
  const std::string before = Describe(state, DottedSettings());
  try {
    LoadPlan(state.plan, state.names, "12", path, DottedSettings(), kClock);
  } catch (const Exception& e) {
    EXPECT_EQ(Describe(state, DottedSettings()), before) << e.Message();
    ExpectTheNextCommandsWork(state, folder);
    return {e.Message(), ""};
  }
  ExpectTheNextCommandsWork(state, folder);
  return {"", Describe(state, DottedSettings())};
}

// What the reading rules give for a prefix of a file the writer made, read a
// line at a time: the oracle for the byte reader on cut and edited files.
LoadOutcome Expected(const std::string& bytes) {
  // A line ends at its CR and the next begins two bytes on. A cut between CR and LF puts the
  // position one past the end, which stops the loop, and a last piece without a CR still counts as
  // a line.
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find('\r', at);
    lines.push_back(bytes.substr(at, end == std::string::npos ? std::string::npos : end - at));
    at = end == std::string::npos ? bytes.size() : end + 2;
  }
  std::size_t next = 0;
  auto line = [&]() -> std::string { return next < lines.size() ? lines[next++] : ""; };
  auto number = [&]() {
    // A number past the end is 0, while a line that is there but isn't a number throws. So a file
    // cut after the 1 of 12 loads with days 1, 0 and 0, but one cut after the minus sign of -1
    // fails.
    if (next >= lines.size()) return 0;
    const auto value = TryStrToInt(line());
    if (!value) throw EInOutError(kInvalidNumericInput);
    return *value;
  };
  PlanState state;
  try {
    // The order of reading decides which fault is reported: subject count, names, date counts,
    // dates, days. A subject without dates uses up one line that is never converted.
    const int n = number();
    for (int k = 1; k <= n; ++k) state.names.push_back(line());
    for (int k = 1; k <= n; ++k) state.plan.SetCandidateCount(k, number());
    for (int k = 1; k <= n; ++k) {
      const int count = state.plan.candidateCount(k);
      if (count == 0) line();
      for (int j = 1; j <= count; ++j) {
        state.plan.SetCandidateDate(k, j, StrToDate(line(), DottedSettings(), kClock));
      }
    }
    for (int k = 1; k <= n; ++k) state.plan.SetPrepDays(k, number());
  } catch (const Exception& e) {
    return {e.Message(), ""};
  }
  state.plan.Restore(state.names.empty() ? 0 : 1);
  return {"", Describe(state, DottedSettings())};
}

TEST(LoadFaults, CutAtEveryByteOrEndedByCtrlZThere) {
  ScratchFolder folder;
  const std::string saved = SavedBytes(folder);
  // Cut 0 gives an empty file and the last cut the whole one. A cut after 1 byte leaves just the
  // 3, which gives three subjects without dates and with 0 days, not an error.
  for (std::size_t cut = 0; cut <= saved.size(); ++cut) {
    const std::string prefix = saved.substr(0, cut);
    const LoadOutcome expected = Expected(prefix);
    WriteBytes(folder.File("cut.txt"), prefix);
    EXPECT_EQ(LoadThroughTheCommand(folder.File("cut.txt"), folder), expected) << "cut at " << cut;
    // Reading has to stop at the Ctrl-Z byte, so the saved bytes that follow it must not change
    // the outcome of the plain cut.
    WriteBytes(folder.File("ctrlz.txt"), prefix + '\x1A' + saved.substr(cut));
    EXPECT_EQ(LoadThroughTheCommand(folder.File("ctrlz.txt"), folder), expected)
        << "Ctrl-Z at " << cut;
  }
}

// Each line of the saved file, with its section: n, names, counts, dates or
// placeholders, days.
std::vector<std::pair<char, std::string>> SectionedLines(const std::string& saved) {
  std::vector<std::pair<char, std::string>> lines;
  const PlanState plan = SavedPlan();
  // For SavedPlan the letters come out as N, TTT, NNN, DD0D, NNN: 14 letters for 14 lines. They
  // are worked out from the plan, not from the file, so the final check on the position fails if
  // the file's layout differs.
  std::string sections = "N";
  sections += std::string(plan.names.size(), 'T') + std::string(plan.names.size(), 'N');
  for (int k = 1; k <= 3; ++k) {
    sections += plan.plan.candidateCount(k) == 0 ? std::string("0")
                                                 : std::string(plan.plan.candidateCount(k), 'D');
  }
  sections += std::string(plan.names.size(), 'N');
  std::size_t at = 0;
  for (char section : sections) {
    const std::size_t end = saved.find("\r\n", at);
    lines.push_back({section, saved.substr(at, end - at)});
    at = end + 2;
  }
  EXPECT_EQ(at, saved.size());
  return lines;
}

std::string Joined(const std::vector<std::pair<char, std::string>>& lines) {
  std::string bytes;
  for (const auto& [section, text] : lines) bytes += text + "\r\n";
  return bytes;
}

TEST(LoadFaults, ALetterInEveryNumericPositionAndABadDateInEveryDatePosition) {
  ScratchFolder folder;
  const std::string saved = SavedBytes(folder);
  const auto lines = SectionedLines(saved);
  const LoadOutcome whole = LoadThroughTheCommand(folder.File("saved.txt"), folder);
  int cases = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto& [section, text] = lines[i];
    std::vector<std::pair<std::string, LoadOutcome>> edits;
    if (section == 'N' || section == '0') {
      // q is no hex prefix; a placeholder line is skipped, never read.
      for (std::size_t c = 0; c < text.size(); ++c) {
        std::string edited = text;
        edited[c] = 'q';
        edits.push_back(
            {edited, section == '0' ? whole : LoadOutcome{"Invalid numeric input", ""}});
      }
    } else if (section == 'D') {
      // 30 February has the right form but no such day exists; 0q isn't a number at all. The
      // message must quote the line whole, with its last dot.
      edits.push_back({"2003.02.30.", {"'2003.02.30.' is not a valid date", ""}});
      edits.push_back({"2003.0q.03.", {"'2003.0q.03.' is not a valid date", ""}});
    }
    for (const auto& [edited, expected] : edits) {
      auto changed = lines;
      changed[i].second = edited;
      WriteBytes(folder.File("edited.txt"), Joined(changed));
      EXPECT_EQ(LoadThroughTheCommand(folder.File("edited.txt"), folder), expected)
          << "line " << i + 1 << " as " << edited;
      ++cases;
    }
  }
  EXPECT_GT(cases, 0);
}

TEST(LoadFaults, FilesThatAreNotPlans) {
  ScratchFolder folder;
  // 67108864 bytes are 64 MiB. /dev/zero has no length to ask for and never ends, so the limit
  // must also work on bytes as they are read.
  const std::string tooLarge = "A fájl nagyobb a megengedett 67108864 bájtnál";
  std::filesystem::create_directory(folder.File("folder"));
  {
    // A sparse 30 GB file costs no disk, and must cost no memory either.
    const int fd = open(folder.File("sparse.txt").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, off_t{30} << 30), 0);
    close(fd);
  }
  std::string manyDates = "200\r\n";
  for (int k = 0; k < 200; ++k) manyDates += "S\r\n";
  for (int k = 0; k < 200; ++k) manyDates += "5001\r\n";
  struct Case {
    const char* name;
    std::string path;
    std::string message;
  } cases[] = {
      {"missing", folder.File("missing.txt"), "File not found"},
      {"a folder", folder.File("folder"), "File access denied"},
      {"endless zeros", "/dev/zero", tooLarge},
      {"sparse 30 GB", folder.File("sparse.txt"), tooLarge},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LoadThroughTheCommand(c.path, folder), (LoadOutcome{c.message, ""})) << c.name;
  }
  WriteBytes(folder.File("many.txt"), manyDates);
  EXPECT_EQ(LoadThroughTheCommand(folder.File("many.txt"), folder).message,
            "401. sor: összesen 1000200 dátum van, több a megengedett 1000000 dátumnál");
}

TEST(LoadFaults, UnreadableFile) {
  ScratchFolder folder;
  WriteBytes(folder.File("plan.txt"), SavedBytes(folder));
  chmod(folder.File("plan.txt").c_str(), 0200);
  const std::string message = testing::MessageThrownUnprivileged([&] {
    PlanState state = SavedPlan();
    const std::string before = Describe(state, DottedSettings());
    try {
      LoadPlan(state.plan, state.names, "12", folder.File("plan.txt"), DottedSettings(), kClock);
    } catch (const Exception&) {
      // The outcome leaves the lambda as an exception's message, so a plan that changed is
      // reported by throwing a different one.
      if (Describe(state, DottedSettings()) != before) throw std::runtime_error("changed");
      throw;
    }
  });
  EXPECT_EQ(message, "File access denied");
}

TEST(LoadFaults, NamedPipeThatSendsAPlanThenCtrlZAndStaysOpen) {
  ScratchFolder folder;
  const std::string saved = SavedBytes(folder);
  const std::string pipe = folder.File("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // Two plain pipes carry one-byte signals: senderOpen tells the test that the plan has been
  // written, readerDone tells the sender that it may close.
  int readerDone[2];
  ASSERT_EQ(::pipe(readerDone), 0);
  int senderOpen[2];
  ASSERT_EQ(::pipe(senderOpen), 0);
  // A reader of our own lets the sender's open return; the load comes once the
  // sender is there, as a FIFO with no writer is refused.
  const int holder = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(holder, 0);
  std::thread sender([&] {
    const int fd = open(pipe.c_str(), O_WRONLY);
    if (fd < 0) std::abort();
    // Ctrl-Z is the only end the loader gets, because the sender keeps its side open. A loader
    // that waited for end of file would hang here.
    const std::string bytes = saved + '\x1A';
    if (write(fd, bytes.data(), bytes.size()) < 0) std::abort();
    if (write(senderOpen[1], "x", 1) < 0) std::abort();
    char done;
    if (read(readerDone[0], &done, 1) < 0) std::abort();  // open until the load returns
    close(fd);
  });
  char opened;
  ASSERT_EQ(read(senderOpen[0], &opened, 1), 1);
  const LoadOutcome outcome = LoadThroughTheCommand(pipe, folder);
  close(holder);
  close(senderOpen[0]);
  close(senderOpen[1]);
  // This must come before the join, since the sender blocks until the byte arrives.
  if (write(readerDone[1], "x", 1) < 0) std::abort();
  sender.join();
  close(readerDone[0]);
  close(readerDone[1]);
  EXPECT_EQ(outcome, Expected(saved));
}

// Save's failures leave the earlier plan file byte for byte.
TEST(SaveFaults, KeepTheEarlierFile) {
  ScratchFolder folder;
  const std::string earlier = SavedBytes(folder);
  {
    SCOPED_TRACE("read-only folder, read-only file");
    WriteBytes(folder.File("plan.txt"), earlier);
    chmod(folder.File("plan.txt").c_str(), 0444);
    chmod(folder.path().c_str(), 0555);
    const std::string message = testing::MessageThrownUnprivileged([&] {
      PlanState state = SavedPlan();
      RecordingSink sink;
      // With folder and file both read-only, neither replacing nor writing in place is possible.
      // The box text 1 would turn Math's days from 12 to 1, so a file written in spite of the
      // failure couldn't equal the earlier one.
      SavePlan(state.plan, state.names, "1", folder.File("plan.txt"), DottedSettings(), sink);
    });
    chmod(folder.path().c_str(), 0755);
    EXPECT_EQ(message, "File access denied");
    EXPECT_EQ(ReadBytes(folder.File("plan.txt")), earlier);
    std::filesystem::remove(folder.File("plan.txt"));
  }
  {
    SCOPED_TRACE("read-only folder, new file");
    // Without write permission on the folder no new entry can be made, and there is no old file to
    // write into instead.
    chmod(folder.path().c_str(), 0555);
    const std::string message = testing::MessageThrownUnprivileged([&] {
      PlanState state = SavedPlan();
      RecordingSink sink;
      SavePlan(state.plan, state.names, "1", folder.File("new.txt"), DottedSettings(), sink);
    });
    chmod(folder.path().c_str(), 0755);
    EXPECT_EQ(message, "File access denied");
    EXPECT_FALSE(std::filesystem::exists(folder.File("new.txt")));
  }
  ExpectTheNextCommandsWork(SavedPlan(), folder);
}

TEST(SaveFaults, FullDiskAtABufferAndAtTheClose) {
  ScratchFolder folder;
  // The small plan fits in the buffer, so /dev/full refuses it at the close, while the large one
  // fails earlier. Both must give the same error, ENOSPC, which is 28 on Linux.
  PlanState small = SavedPlan();
  PlanState large = SavedPlan();
  // More than one buffer of names, so the first flush already fails.
  large.names.assign(3, std::string(40000, 'n'));
  for (PlanState* state : {&small, &large}) {
    const std::string before = Describe(*state, DottedSettings());
    RecordingSink sink;
    try {
      SavePlan(state->plan, state->names, "12", "/dev/full", DottedSettings(), sink);
      ADD_FAILURE() << "no failure";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Message(), "I/O error 28");
    }
    // Save commits first, and the commit stays; nothing else changes.
    EXPECT_EQ(Describe(*state, DottedSettings()), before);
    ExpectTheNextCommandsWork(*state, folder);
  }
}

TEST(GenerateFaults, OutputThatCannotBeWritten) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder.File("taken"));
  struct Case {
    const char* name;
    std::string path;
    std::string message;
  } cases[] = {
      {"missing folder", folder.File("missing/out.txt"), "File not found"},
      {"a folder at the name", folder.File("taken"), "File access denied"},
      {"full disk at the close", "/dev/full", "I/O error 28"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlanState state = SavedPlan();
    RecordingSink sink;
    ResultsStore results;
    try {
      Generate(state.plan, {state.names, "12", c.path, DottedSettings(), &sink, &results});
      ADD_FAILURE() << "no failure";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    // Generate is given 12, the days Math already has, so a failed run must leave the plan equal
    // to a fresh SavedPlan.
    EXPECT_EQ(Describe(state, DottedSettings()), Describe(SavedPlan(), DottedSettings()));
    ExpectTheNextCommandsWork(state, folder);
  }
  std::filesystem::create_directory(folder.File("readonly"));
  chmod(folder.File("readonly").c_str(), 0555);
  const std::string message = testing::MessageThrownUnprivileged([&] {
    PlanState state = SavedPlan();
    RecordingSink sink;
    ResultsStore results;
    Generate(state.plan, {state.names, "12", folder.File("readonly/out.txt"), DottedSettings(),
                          &sink, &results});
  });
  EXPECT_EQ(message, "File access denied");
  EXPECT_TRUE(std::filesystem::is_empty(folder.File("readonly")));
}

TEST(GenerateCommandLine, RefusesAnOutputThatIsThePlan) {
  ScratchFolder folder;
  const std::string saved = SavedBytes(folder);
  // A hard link is the same file under a second name and a symbolic link leads to it, so comparing
  // the paths as text would miss both.
  std::filesystem::create_hard_link(folder.File("saved.txt"), folder.File("hard.txt"));
  std::filesystem::create_symlink("saved.txt", folder.File("soft.txt"));
  for (const char* name : {"saved.txt", "hard.txt", "soft.txt"}) {
    try {
      RefuseOutputOverPlan(folder.File("saved.txt"), folder.File(name));
      ADD_FAILURE() << name << ": not refused";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "A kimeneti fájl maga a tervfájl") << name;
    }
  }
  // other.txt doesn't exist, and that must not be refused: an exception here would fail the test.
  RefuseOutputOverPlan(folder.File("saved.txt"), folder.File("other.txt"));
  EXPECT_EQ(ReadBytes(folder.File("saved.txt")), saved);
}

}  // namespace
}  // namespace dorvena
