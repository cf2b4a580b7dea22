#include "search/schedule_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "plan/plan.h"
#include "platform/runtime/text_writer.h"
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


// Every schedule in lexicographic order, the last subject's as the search
// hands them over: the first line of a prefix whole, the rest with another
// last text. A buffer of a few lines makes many of them cross its end, or
// go one by one.
TEST_F(ScheduleFiles, LinesWithAnotherLastTextKeepTheSubjectsBeforeIt) {
  const std::vector<std::vector<std::string>> texts = {
      {"3/1/03", std::string(40, 'a'), "12/31/03"},
      {"b", std::string(33, 'c'), "", "dd"},
      {"3/5/03", "12/25/03", std::string(45, 'e'), "x", std::string(31, 'f')},
  };
  std::mt19937 random(11);
  for (const std::size_t bufferSize : {std::size_t{100}, std::size_t{1000}, std::size_t{1} << 16}) {
    SCOPED_TRACE(bufferSize);
    ScheduleLines lines(texts);
    std::string expected;
    {
      TextWriter out(File("out.txt"), bufferSize);
      std::vector<int> choice(3);
      for (choice[0] = 1; choice[0] <= 3; ++choice[0]) {
        for (choice[1] = 1; choice[1] <= 4; ++choice[1]) {
          // Not always every last text, nor always the first.
          std::vector<int> last;
          for (int j = 1; j <= 5; ++j) {
            if (random() % 3 != 0) last.push_back(j);
          }
          if (last.empty()) continue;
          choice[2] = last[0];
          expected += PlainLine(texts, choice);
          EXPECT_EQ(lines.Write(choice, out), PlainLine(texts, choice).size());
          const std::size_t written = lines.WriteEachLast(
              std::span<const int>(last).subspan(1), out, [&](int position, std::size_t bytes) {
                choice[2] = position;
                expected += PlainLine(texts, choice);
                EXPECT_EQ(bytes, PlainLine(texts, choice).size());
                return true;
              });
          EXPECT_EQ(written, last.size() - 1);
        }
      }
      out.Close();
    }
    EXPECT_EQ(testing::ReadBytes(File("out.txt")), expected);
  }
}

}  // namespace
}  // namespace dorvena
