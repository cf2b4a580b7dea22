#include "search/schedule_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "plan/plan.h"
#include "platform/runtime/messages.h"
#include "reference/workloads.h"
#include "results/results_store.h"
#include "results/schedule_order.h"
#include "search/generate.h"
#include "tests/support/formats.h"
#include "tests/support/messages.h"
#include "tests/support/scratch_folder.h"

namespace dorvena {
namespace {

std::string PlainLine(const std::vector<std::vector<std::string>>& texts,
                      const std::vector<int>& choice) {
  std::string line;
  for (std::size_t k = 0; k < texts.size(); ++k) line += texts[k][choice[k] - 1] + " ";
  return line + "\r\n";
}

// Lines in any order, as the rewrite asks for them, against plain joining:
// texts around the short slot's size, long and multi-byte ones.
TEST(ScheduleLines, EveryLineIsTheTextsEachWithItsBlank) {
  const std::vector<std::vector<std::string>> texts = {
      {"2003.03.01.", std::string(31, 'a'), std::string(32, 'b'), std::string(33, 'c')},
      {"", "2003. márc. 5.", std::string(200, 'd')},
      {"x"},
      {"1/2/03", "12/31/99", "\xC3\xA1\xC3\xA9"},
  };
  ScheduleLines lines(texts);
  std::mt19937 random(7);
  std::vector<int> choice(texts.size());
  for (int i = 0; i < 2000; ++i) {
    for (std::size_t k = 0; k < texts.size(); ++k) {
      // Often the same as before, so that only a tail changes.
      if (i == 0 || random() % 3 == 0) choice[k] = 1 + static_cast<int>(random() % texts[k].size());
    }
    ASSERT_EQ(lines.Line(choice), PlainLine(texts, choice)) << "line " << i;
  }
  ScheduleLines none({});
  EXPECT_EQ(none.Line({}), "\r\n");
}

class ScheduleFiles : public ::testing::Test {
 protected:
  std::string File(const std::string& name) const { return folder_.File(name); }
  testing::ScratchFolder folder_;
};

// The rewrite in found order gives Generate's file back byte for byte, and
// in another order the same lines moved, each as the store's cells spell it.
TEST_F(ScheduleFiles, TheRewriteWritesGeneratesLines) {
  bench::Workload w = bench::W4();  // 472 schedules
  w.names[0] = "Ének és zene";
  testing::RecordingSink messages;
  ResultsStore results;
  Generate(w.plan, {w.names, w.prepBoxText, File("out.txt"), testing::DottedSettings(), &messages,
                    &results});
  const std::string generated = testing::ReadBytes(File("out.txt"));
  ASSERT_EQ(results.ScheduleCount(), 472);
  // Kept with the dates, for the orders that read them.
  EXPECT_EQ(results.prepDays(), (std::vector<int>{2, 3, 4, 5, 2, 3}));

  WriteOrderedOutput(File("found.txt"), results, RowOrder::Found(results.ScheduleCount()));
  EXPECT_EQ(testing::ReadBytes(File("found.txt")), generated);

  const RowOrder gap = OrderSchedules(results, results.candidateDates(), ScheduleOrder::WidestGap);
  WriteOrderedOutput(File("gap.txt"), results, gap);
  std::string expected;
  for (int k = 0; k < results.ColumnCount(); ++k) expected += results.Cell(k, 0) + " ";
  expected += "\r\n";
  for (std::int64_t i = 0; i < gap.size(); ++i) {
    for (int k = 0; k < results.ColumnCount(); ++k) expected += results.Cell(k, gap[i]) + " ";
    expected += "\r\n";
  }
  EXPECT_EQ(testing::ReadBytes(File("gap.txt")), expected);
  EXPECT_NE(expected, generated);
}

}  // namespace
}  // namespace dorvena
