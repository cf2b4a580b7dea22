// The recovery copy of an unsaved plan: where it lives, that it is a plan
// file, and that a copy is offered only once the program holding it is gone.

#include "planfile/recovery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plan/plan.h"
#include "planfile/planfile.h"
#include "tests/support/formats.h"
#include "tests/support/scratch_folder.h"

namespace dorvena {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;

TEST(RecoveryFolder, StateHomeFirstThenTheHomeFolder) {
  struct Case {
    const char* name;
    const char* stateHome;
    const char* home;
    std::string folder;
  } cases[] = {
      {"state home set", "/s", "/h", "/s/dorvena"},
      {"state home unset", nullptr, "/h", "/h/.local/state/dorvena"},
      {"state home empty", "", "/h", "/h/.local/state/dorvena"},
      {"state home relative is ignored", "state", "/h", "/h/.local/state/dorvena"},
      {"neither", nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RecoveryFolder(c.stateHome, c.home), c.folder) << c.name;
  }
}

// Two subjects: Math on 3 and 10 March 2003 with 7 days, Physics with none.
struct TwoSubjects {
  TwoSubjects() {
    plan.SetCandidateCount(1, 2);
    plan.SetCandidateDate(1, 1, EncodeDate(2003, 3, 3));
    plan.SetCandidateDate(1, 2, EncodeDate(2003, 3, 10));
    plan.SetPrepDays(1, 7);
    plan.SetCandidateCount(2, 0);
  }
  Plan plan;
  std::vector<std::string> names{"Math", "Physics"};
  FormatSettings settings = testing::DottedSettings();
};

std::vector<std::string> WithSuffix(const ScratchFolder& folder, const std::string& suffix) {
  std::vector<std::string> found;
  for (const std::string& name : folder.Entries()) {
    if (name.ends_with(suffix)) found.push_back(name);
  }
  return found;
}

TEST(RecoveryCopy, IsAPlanFileLeftForTheNextProgramWithItsPlanFileName) {
  ScratchFolder root;
  const std::string folder = root.File("state/dorvena");
  const TwoSubjects two;
  std::string copyPath;
  {
    RecoveryCopy killed(folder);
    killed.Write(two.plan, two.names, "/home/me/exams.plan", two.settings);
    copyPath = killed.planPath();
    // Once more, as a later change writes it: replaced whole, nothing beside it.
    killed.Write(two.plan, two.names, "/home/me/exams.plan", two.settings);
  }  // a kill leaves the files, and the kernel lets the lock go
  WritePlanFile(root.File("saved.plan"), two.plan, two.names, two.settings);
  EXPECT_EQ(ReadBytes(copyPath), ReadBytes(root.File("saved.plan")));
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files.push_back(entry.path().extension().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{".lock", ".name", ".plan"}));
  EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);

  RecoveryCopy next(folder);
  std::optional<LeftCopy> left = next.TakeLeftCopy(two.settings);
  ASSERT_TRUE(left.has_value());
  EXPECT_EQ(left->planFileName, "/home/me/exams.plan");
  ASSERT_TRUE(left->plan.has_value());
  EXPECT_EQ(left->plan->names, two.names);
  EXPECT_EQ(left->plan->plan.candidateDates(1), two.plan.candidateDates(1));
  EXPECT_EQ(left->plan->plan.prepDays(1), 7);
  // While this program decides, another one starting is not offered it.
  RecoveryCopy third(folder);
  EXPECT_FALSE(third.TakeLeftCopy(two.settings).has_value());
  // Adopted, it is this program's copy: its next write replaces it.
  next.Adopt(std::move(*left));
  EXPECT_EQ(next.planPath(), copyPath);
  EXPECT_FALSE(third.TakeLeftCopy(two.settings).has_value());
  next.Remove();
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// The copy is a plan file, so a date past the two-digit year's window keeps
// its year there too.
TEST(RecoveryCopy, KeepsADateBeyondTheTwoDigitWindowInTheCLocale) {
  ScratchFolder root;
  const std::string folder = root.File("state/dorvena");
  Plan plan;
  plan.SetCandidateCount(1, 2);
  const DaySerial late = EncodeDate(SystemClock().CurrentYear() + 50, 1, 1);
  plan.SetCandidateDate(1, 1, late - 1);
  plan.SetCandidateDate(1, 2, late);
  {
    RecoveryCopy killed(folder);
    killed.Write(plan, {"Math"}, "", DefaultFormatSettings());
  }
  RecoveryCopy next(folder);
  const std::optional<LeftCopy> left = next.TakeLeftCopy(DefaultFormatSettings());
  ASSERT_TRUE(left.has_value() && left->plan.has_value());
  EXPECT_EQ(left->plan->plan.candidateDates(1), (std::vector<DaySerial>{late - 1, late}));
}

// Links planted in the state folder, in place of the copy's files or as a
// left copy, lead nowhere: nothing is read or written through them.
TEST(RecoveryCopy, NeverFollowsALinkInItsFolder) {
  ScratchFolder root;
  const std::string folder = root.File("state");
  const TwoSubjects two;
  const std::string other = root.File("other.plan");
  testing::WriteBytes(other, "1\r\nOther\r\n0\r\n0\r\n3\r\n");
  const std::string otherBytes = ReadBytes(other);
  RecoveryCopy copy(folder);
  copy.Write(two.plan, two.names, "exams.plan", two.settings);
  for (const char* suffix : {".plan", ".name"}) {
    std::string name = copy.planPath();
    name.replace(name.size() - 5, 5, suffix);
    std::filesystem::remove(name);
    std::filesystem::create_symlink(other, name);
  }
  copy.Write(two.plan, two.names, "exams.plan", two.settings);
  EXPECT_EQ(ReadBytes(other), otherBytes);
  EXPECT_FALSE(std::filesystem::is_symlink(copy.planPath()));
  WritePlanFile(root.File("saved.plan"), two.plan, two.names, two.settings);
  EXPECT_EQ(ReadBytes(copy.planPath()), ReadBytes(root.File("saved.plan")));

  std::filesystem::create_symlink(other, folder + "/recovery-planted.plan");
  RecoveryCopy next(folder);
  std::optional<LeftCopy> left = next.TakeLeftCopy(two.settings);
  EXPECT_FALSE(left.has_value()) << "a link offered as " << left->id;
}

TEST(RecoveryCopy, TwoProgramsAtOnceKeepTheirOwnCopies) {
  ScratchFolder folder;
  const TwoSubjects two;
  auto first = std::make_unique<RecoveryCopy>(folder.path());
  RecoveryCopy second(folder.path());
  first->Write(two.plan, {"First"}, "", two.settings);
  second.Write(two.plan, {"Second"}, "", two.settings);
  EXPECT_NE(first->planPath(), second.planPath());
  EXPECT_EQ(WithSuffix(folder, ".plan").size(), 2u);
  EXPECT_FALSE(second.TakeLeftCopy(two.settings).has_value());
  EXPECT_FALSE(first->TakeLeftCopy(two.settings).has_value());
  first.reset();  // killed
  std::optional<LeftCopy> left = second.TakeLeftCopy(two.settings);
  ASSERT_TRUE(left && left->plan);
  EXPECT_EQ(left->plan->names, std::vector<std::string>{"First"});
  // A clean end of the second removes its own copy only.
  second.Discard(std::move(*left));
  second.Remove();
  EXPECT_TRUE(folder.Entries().empty());
}

TEST(RecoveryCopy, RemovedCopiesAreNotOfferedAndAnUnreadableOneSaysWhy) {
  ScratchFolder folder;
  const TwoSubjects two;
  {
    RecoveryCopy saved(folder.path());
    saved.Write(two.plan, two.names, "", two.settings);
    saved.Remove();  // Save or a clean end
    EXPECT_FALSE(saved.written());
    EXPECT_TRUE(folder.Entries().empty());
    saved.Write(two.plan, two.names, "", two.settings);  // the next change starts a new one
  }
  {
    RecoveryCopy damaged(folder.path());
    damaged.Write(two.plan, two.names, "", two.settings);
    testing::WriteBytes(damaged.planPath(), "1\r\nArt\r\n1\r\nnot a date\r\n");
  }
  RecoveryCopy next(folder.path());
  std::vector<std::string> failures;
  int readable = 0;
  while (std::optional<LeftCopy> left = next.TakeLeftCopy(two.settings)) {
    if (left->plan) {
      ++readable;
    } else {
      failures.push_back(left->failure);
    }
    next.Discard(std::move(*left));
  }
  EXPECT_EQ(readable, 1);
  EXPECT_EQ(failures, std::vector<std::string>{"'not a date' is not a valid date."});
  EXPECT_TRUE(folder.Entries().empty());
}

}  // namespace
}  // namespace dorvena
