/*
 * Checks the store that keeps schedules as candidate positions and turns them back into texts. A
 * run begins with Start, which sets the subject names, then SetCandidateTexts, whose longest list
 * sets the bytes per position, then one AddSchedule for each row. Row 0 reads as the names and
 * schedules follow from row 1.
 */
#include "results/results_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dorvena {
namespace {

// Numbered from 1 like the positions, so position 3 in Texts(3, "a") reads as a3.
std::vector<std::string> Texts(int count, const std::string& prefix) {
  std::vector<std::string> texts;
  for (int j = 1; j <= count; ++j) texts.push_back(prefix + std::to_string(j));
  return texts;
}

TEST(ResultsStore, NamesInRowZeroSchedulesBelowNothingOutside) {
  ResultsStore store;
  store.Start({"A", "B"});
  store.SetCandidateTexts({Texts(3, "a"), Texts(2, "b")});
  const std::vector<int> first{3, 1}, second{1, 2};
  store.AddSchedule(first);
  store.AddSchedule(second);
  EXPECT_EQ(store.ColumnCount(), 2);
  EXPECT_EQ(store.RowCount(), 3);
  EXPECT_EQ(store.Width(), 150);
  const std::vector<std::vector<std::string>> rows = {{"A", "B"}, {"a3", "b1"}, {"a1", "b2"}};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 2; ++c) EXPECT_EQ(store.Cell(c, r), rows[r][c]) << c << "," << r;
  }
  // One column or row past the end, then one before the start: with two columns and three rows,
  // column 2 and row 3 are already outside.
  for (auto [c, r] : {std::pair{2, 0}, {0, 3}, {-1, 1}, {0, -1}}) {
    EXPECT_EQ(store.Cell(c, r), "") << c << "," << r;
  }
}

TEST(ResultsStore, StartForgetsTheLastRun) {
  ResultsStore store;
  store.Start({"A", "B", "C"});
  store.SetCandidateTexts({Texts(1, "a"), Texts(1, "b"), Texts(1, "c")});
  const std::vector<int> choice{1, 1, 1};
  store.AddSchedule(choice);
  store.AddSchedule(choice);
  store.Start({"X"});
  EXPECT_EQ(store.ColumnCount(), 1);
  EXPECT_EQ(store.RowCount(), 1);
  EXPECT_EQ(store.Cell(0, 0), "X");
  EXPECT_EQ(store.Cell(0, 1), "");
}

// Positions count from 1, so 255 is the largest that fits a byte and a list of 256 needs two. The
// width is shared: the short list of B is stored as wide as A's. Storing the last position shows
// that the largest value survives.
TEST(ResultsStore, WidensPositionsOnlyForLongLists) {
  struct Case {
    const char* name;
    int longest;
    int bytes;
  } cases[] = {{"255 candidates fit a byte", 255, 1},
               {"256 need two", 256, 2},
               {"65535 fit two", 65535, 2},
               {"65536 need four", 65536, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResultsStore store;
    store.Start({"A", "B"});
    store.SetCandidateTexts({Texts(c.longest, "a"), Texts(2, "b")});
    EXPECT_EQ(store.BytesPerChoice(), c.bytes);
    const std::vector<int> last{c.longest, 2}, first{1, 1};
    store.AddSchedule(last);
    store.AddSchedule(first);
    EXPECT_EQ(store.Cell(0, 1), "a" + std::to_string(c.longest));
    EXPECT_EQ(store.Cell(1, 1), "b2");
    EXPECT_EQ(store.Cell(0, 2), "a1");
  }
}

TEST(ResultsStore, KeepsEveryRowAcrossItsBlocks) {
  // Three subjects at a byte each: a few blocks' worth of rows.
  ResultsStore store;
  store.Start({"A", "B", "C"});
  store.SetCandidateTexts({Texts(200, "a"), Texts(200, "b"), Texts(200, "c")});
  constexpr int kRows = 1'000'000;
  // Row 200 gives {1, 2, 5}. The columns repeat at different paces, so a row lost or shifted where
  // one block meets the next shows up as a wrong position.
  auto choiceOf = [](int r) { return std::vector<int>{r % 200 + 1, r / 200 % 200 + 1, r % 7 + 1}; };
  for (int r = 1; r <= kRows; ++r) store.AddSchedule(choiceOf(r));
  ASSERT_EQ(store.RowCount(), kRows + 1);
  for (int r = 1; r <= kRows; ++r) {
    const std::vector<int> expected = choiceOf(r);
    for (int c = 0; c < 3; ++c) ASSERT_EQ(store.Choice(c, r), expected[c]) << c << "," << r;
  }
}

}  // namespace
}  // namespace dorvena
