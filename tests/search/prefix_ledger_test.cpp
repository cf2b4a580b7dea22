#include "search/prefix_ledger.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace dorvena {
namespace {

void Nothing() {}

TEST(PrefixLedger, AKeyGoesToOneScoutAndOnlyAheadOfTheSearch) {
  PrefixLedger ledger(10, 256);
  EXPECT_FALSE(ledger.Claim(9)) << "before the search's first key";
  EXPECT_TRUE(ledger.Claim(12));
  EXPECT_FALSE(ledger.Claim(12)) << "held by another scout";
  ledger.SettleWithout(12, 0b101);
  EXPECT_EQ(ledger.Arrive(10, Nothing), std::nullopt) << "nobody's: the search's own";
  EXPECT_FALSE(ledger.Claim(10));
  EXPECT_TRUE(ledger.Passed(10));
  EXPECT_FALSE(ledger.Passed(11));
  EXPECT_EQ(ledger.Arrive(12, Nothing), PrefixLedger::Levels{0b101});
  EXPECT_FALSE(ledger.Claim(12)) << "passed";
}

TEST(PrefixLedger, TheSearchWaitsForTheScoutWorkingOnItsKey) {
  PrefixLedger ledger(0, 256);
  ASSERT_TRUE(ledger.Claim(3));
  std::thread scout([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ledger.SettleWith(3);
  });
  int waits = 0;
  EXPECT_EQ(ledger.Arrive(3, [&] { ++waits; }), std::nullopt) << "a schedule below: searched";
  scout.join();
  EXPECT_GT(waits, 0);
}

// A scout that a claim would hold back is let go by the ledger's closing, so
// that a claim that should have gone through shows as refused, not as a hang.
bool ClaimsAtOnce(PrefixLedger& ledger, std::uint64_t key) {
  bool claimed = false;
  std::thread scout([&] { claimed = ledger.Claim(key); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ledger.Close();
  scout.join();
  return claimed;
}

TEST(PrefixLedger, KeysPassedWhileWorkedOutAreDroppedAndNoLongerHoldTheScoutsBack) {
  PrefixLedger ledger(0, 1);
  ASSERT_TRUE(ledger.Claim(1));
  ASSERT_TRUE(ledger.Claim(2));
  ledger.SettleWithout(2, 1);
  EXPECT_EQ(ledger.Arrive(5, Nothing), std::nullopt) << "a jump past both";
  ledger.SettleWithout(1, 1);
  EXPECT_TRUE(ClaimsAtOnce(ledger, 7));
}

TEST(PrefixLedger, ScoutsWaitWhenFarAheadUntilTheSearchTakesOne) {
  PrefixLedger ledger(0, 2);
  for (std::uint64_t key : {1, 2}) {
    ASSERT_TRUE(ledger.Claim(key));
    ledger.SettleWithout(key, 1);
  }
  std::atomic<bool> claimed = false;
  std::thread scout([&] { claimed = ledger.Claim(3); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(claimed);
  EXPECT_EQ(ledger.Arrive(1, Nothing), PrefixLedger::Levels{1});
  scout.join();
  EXPECT_TRUE(claimed);

  ledger.SettleWithout(3, 0b11);
  EXPECT_FALSE(ClaimsAtOnce(ledger, 4)) << "two ahead again, then closed";
  EXPECT_EQ(ledger.Arrive(3, Nothing), PrefixLedger::Levels{0b11}) << "settled before it closed";
}

TEST(PrefixLedger, ClosesOnceMostSubtreesHaveASchedule) {
  PrefixLedger ledger(0, 256);
  std::uint64_t key = 0;
  for (int k = 0; k < 20; ++k) {
    ASSERT_TRUE(ledger.Claim(++key));
    ledger.SettleWithout(key, 1);
  }
  for (int k = 0; k < 10; ++k) {
    ASSERT_TRUE(ledger.Claim(++key));
    ledger.SettleWith(key);
  }
  EXPECT_FALSE(ledger.closed()) << "10 of 30";
  for (int k = 0; k < 11 && !ledger.closed(); ++k) {
    ASSERT_TRUE(ledger.Claim(++key));
    ledger.SettleWith(key);
  }
  EXPECT_TRUE(ledger.closed());
  EXPECT_TRUE(ledger.closedFlag().load());
}

}  // namespace
}  // namespace dorvena
