/*
 * Checks the memory ceiling and the accounting against it. Limits read from control group files
 * are combined with the machine's memory into a ceiling; a budget then admits or refuses byte
 * counts under it, and what is taken is given back by hand or when a share dies. The last two
 * tests follow ResultsStore, first by its budget's figures and then by the resident size of the
 * process.
 */
#include "results/memory_budget.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "results/results_store.h"
#include "tests/support/scratch_folder.h"

namespace dorvena {
namespace {

// Zero stands for no limit, so max, empty and malformed texts all give it. The whole text must be
// a number: 16G gives 0 and not 16, and a value past 64 bits gives 0 rather than a wrapped one.
TEST(MemoryBudget, ReadsAControlGroupsLimit) {
  const struct {
    const char* name;
    const char* text;
    std::size_t bytes;
  } cases[] = {
      {"no limit", "max\n", 0},
      {"a number with its line end", "17179869184\n", std::size_t{16} << 30},
      {"a number alone", "1048576", std::size_t{1} << 20},
      {"nothing, as from a file that is not there", "", 0},
      {"not a number", "16G\n", 0},
      {"past 64 bits", "99999999999999999999999\n", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(MemoryBudget::ParseGroupLimit(c.text), c.bytes) << c.name;
}

// Folders that stand in for /proc/self and the mounted hierarchies.
TEST(MemoryBudget, TheLowestLimitOfTheProcesssOwnGroupsAndTheirParents) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  // In a mountinfo line the fourth field is the part of the hierarchy that is mounted and the
  // fifth is where. When the fourth is /docker/abc and the process's group is the same, the limit
  // file lies right at the mount point. A blank in the path is written \040.
  const std::string v2Mount = "30 24 0:26 / /sys/fs/cgroup rw,nosuid - cgroup2 cgroup2 rw\n";
  const std::string v1Mount =
      "31 24 0:27 / /sys/fs/cgroup/cpu rw - cgroup cgroup rw,cpu,cpuacct\n"
      "32 24 0:28 / /sys/fs/cgroup/memory rw - cgroup cgroup rw,memory\n";
  // 2^63 less 4096, far above the real limit beside it, so it loses when the lowest is taken.
  const std::string v1NoLimit = "9223372036854771712\n";
  // The lowest limit on the path from the group up to the mount's top wins. Under version 1 only
  // the memory hierarchy counts: the 1024 under cpu is lower than 1 GiB and must be ignored.
  struct Case {
    const char* name;
    std::string cgroup, mountinfo;
    std::vector<std::pair<std::string, std::string>> files;  // below sys/fs/cgroup
    std::size_t limit;
  } cases[] = {
      {"version 2, the parent's limit below the group's \"max\"",
       "0::/user.slice/app.scope\n",
       v2Mount,
       {{"user.slice/memory.max", "2147483648\n"}, {"user.slice/app.scope/memory.max", "max\n"}},
       2048 * kMiB},
      {"version 2, the group's own limit lower",
       "0::/a/b\n",
       v2Mount,
       {{"a/memory.max", "2147483648\n"}, {"a/b/memory.max", "536870912\n"}},
       512 * kMiB},
      {"version 1, the process's own group",
       "5:cpu,cpuacct:/job\n4:memory:/job/step\n",
       v1Mount,
       {{"memory/memory.limit_in_bytes", v1NoLimit},
        {"memory/job/memory.limit_in_bytes", "1073741824\n"},
        {"memory/job/step/memory.limit_in_bytes", v1NoLimit},
        {"cpu/job/memory.limit_in_bytes", "1024\n"}},
       1024 * kMiB},
      {"version 1, the mount's top is the group",
       "4:memory:/docker/abc\n",
       "32 24 0:28 /docker/abc /sys/fs/cgroup/memory ro - cgroup cgroup rw,memory\n",
       {{"memory/memory.limit_in_bytes", "268435456\n"}},
       256 * kMiB},
      {"both versions, the lower counts",
       "0::/g\n4:memory:/g\n",
       v2Mount + v1Mount,
       {{"g/memory.max", "805306368\n"}, {"memory/g/memory.limit_in_bytes", "402653184\n"}},
       384 * kMiB},
      {"a mount point with a blank",
       "0::/g\n",
       "30 24 0:26 / /sys/fs/cgroup/my\\040groups rw - cgroup2 cgroup2 rw\n",
       {{"my groups/g/memory.max", "104857600\n"}},
       100 * kMiB},
      {"no limit anywhere", "0::/g\n", v2Mount, {{"g/memory.max", "max\n"}}, 0},
      {"no mount table: where systems mount them",
       "0::/g\n",
       "",
       {{"g/memory.max", "104857600\n"}},
       100 * kMiB},
      {"a limit file that cannot be read",
       "0::/g\n",
       v2Mount,
       {{"g/memory.max/x", ""}, {"memory.max", "garbage\n"}},
       0},
      {"no group file", "", v2Mount, {{"memory.max", "104857600\n"}}, 100 * kMiB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScratchFolder root;
    // Parent folders are made as needed, so the path g/memory.max/x turns memory.max into a
    // folder, which cannot be read as a limit file.
    const auto put = [&](const std::string& path, const std::string& text) {
      std::filesystem::create_directories(std::filesystem::path(root.File(path)).parent_path());
      std::ofstream(root.File(path), std::ios::binary) << text;
    };
    put("proc/self/cgroup", c.cgroup);
    if (!c.mountinfo.empty()) put("proc/self/mountinfo", c.mountinfo);
    for (const auto& [path, text] : c.files) put("sys/fs/cgroup/" + path, text);
    EXPECT_EQ(MemoryBudget::GroupLimit(root.File("")), c.limit);
  }
}

TEST(MemoryBudget, CeilingIsAQuarterOfTheLowerOfMachineAndGroup) {
  constexpr std::size_t kGiB = std::size_t{1} << 30;
  const struct {
    const char* name;
    // Zero is unknown and must not win as the lower value: 0 and 16 GiB give 4 GiB, not 0. With
    // both unknown the ceiling is the largest size_t.
    std::size_t physical, group, ceiling;
  } cases[] = {
      {"no group limit", 64 * kGiB, 0, 16 * kGiB},
      {"a group limit below the machine", 64 * kGiB, 16 * kGiB, 4 * kGiB},
      {"a group limit above the machine", 8 * kGiB, 64 * kGiB, 2 * kGiB},
      {"only the group known", 0, 16 * kGiB, 4 * kGiB},
      {"neither known", 0, 0, SIZE_MAX},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MemoryBudget::CeilingFor(c.physical, c.group), c.ceiling) << c.name;
  }
  EXPECT_GT(MemoryBudget::DefaultCeiling(), 0u);
}

TEST(MemoryBudget, TakesOnlyWhatFitsAndSharesGiveBack) {
  MemoryBudget budget(100);
  EXPECT_TRUE(budget.TryTake(60));
  EXPECT_FALSE(budget.TryTake(41));
  EXPECT_EQ(budget.used(), 60u);
  {
    std::optional<MemoryShare> share = budget.Take(40);
    ASSERT_TRUE(share);
    EXPECT_EQ(budget.left(), 0u);
    EXPECT_FALSE(budget.Take(1));
    // After the move two share objects are destroyed at the block's end, yet the 40 bytes must
    // return once: used falls from 100 to 60, not to 20.
    MemoryShare moved = std::move(*share);
    EXPECT_EQ(budget.used(), 100u);
  }
  EXPECT_EQ(budget.used(), 60u);
  budget.Give(60);
  EXPECT_EQ(budget.used(), 0u);
  // A ceiling lowered below what is taken lets nothing more in.
  EXPECT_TRUE(budget.TryTake(50));
  budget.setCeiling(10);
  // With 50 taken under a ceiling of 10, an unsigned 10 - 50 would wrap to a huge amount of room.
  EXPECT_EQ(budget.left(), 0u);
  EXPECT_FALSE(budget.TryTake(1));
}

TEST(MemoryBudget, TheStoreGivesItsSchedulesBackWhenTheyAreDropped) {
  ResultsStore store;
  MemoryBudget& budget = store.memoryBudget();
  store.Start({"A", "B"});
  store.SetCandidateTexts({{"a"}, {"b"}});
  const std::vector<int> choice{1, 1};
  for (int r = 0; r < 2'000'000; ++r) store.AddSchedule(choice);
  // 2,000,000 rows of two one-byte positions are 4,000,000 bytes; the 2 MiB on top allow for
  // memory taken in whole chunks.
  EXPECT_GE(budget.used(), std::size_t{4'000'000});
  EXPECT_LE(budget.used(), std::size_t{4'000'000} + (std::size_t{2} << 20));
  store.ReleaseSchedules();
  EXPECT_EQ(store.ScheduleCount(), 0);
  EXPECT_EQ(store.Cell(1, 0), "B");
  EXPECT_EQ(budget.used(), 0u);
  // A new run takes its first chunk afresh.
  store.Start({"X"});
  store.SetCandidateTexts({{"x"}});
  EXPECT_EQ(budget.used(), std::size_t{1} << 20);
}

// The second figure in statm is the resident size in pages, hence the scaling by the page size.
std::size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Twice, as two Generates would: the allocator keeps the first run's freed
// blocks for the second, so only handing them back empties the process.
TEST(MemoryBudget, DroppedSchedulesGoBackToTheSystem) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine";
#endif
#endif
  ResultsStore store;
  // Measured once, before both runs, so memory left over from the first counts against the second.
  const std::size_t before = ResidentBytes();
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    // On a thread of its own, as Generate fills it: 200 MB.
    std::thread fill([&store] {
      store.Start({"A", "B", "C", "D", "E", "F", "G", "H"});
      store.SetCandidateTexts(std::vector<std::vector<std::string>>(8, {"a"}));
      const std::vector<int> choice(8, 1);
      for (int r = 0; r < 25'000'000; ++r) store.AddSchedule(choice);
    });
    fill.join();
    // The bounds leave slack: the 200 MB filled must show as more than 150 MiB, and after the
    // release less than 20 MiB may remain.
    EXPECT_GT(ResidentBytes(), before + (std::size_t{150} << 20));
    store.ReleaseSchedules();
    EXPECT_LT(ResidentBytes(), before + (std::size_t{20} << 20));
  }
}

}  // namespace
}  // namespace dorvena
