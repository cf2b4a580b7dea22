#include "platform/runtime/assertions.h"

#include <gtest/gtest.h>

namespace dorvena {
namespace {

// Built with assertions, a false one stops the program and names itself;
// without, the condition is not even evaluated, so it costs nothing.
TEST(Assertions, StopAtAFalseConditionOnlyWhereTheBuildChecksThem) {
  int evaluated = 0;
  DORVENA_ASSERT(++evaluated > 0);
#if DORVENA_ASSERTIONS
  EXPECT_EQ(evaluated, 1);
  EXPECT_DEATH(DORVENA_ASSERT(evaluated == 2), "assertion failed: evaluated == 2");
#else
  EXPECT_EQ(evaluated, 0);
  DORVENA_ASSERT(evaluated == 2);
#endif
}

}  // namespace
}  // namespace dorvena
