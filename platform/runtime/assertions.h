#pragma once

#include <cstdio>
#include <cstdlib>

// DORVENA_ASSERT(condition) checks an invariant the code relies on. Only a
// build configured with DORVENA_ASSERTIONS (the tests' and the sanitizers')
// evaluates it, and a false one stops the program with the condition named;
// elsewhere it compiles to nothing, so that it may stand in a hot loop.
// RelWithDebInfo defines NDEBUG, which is why this is not assert.
#if DORVENA_ASSERTIONS
#define DORVENA_ASSERT(condition) \
  ((condition) ? void(0) : ::dorvena::AssertionFailed(#condition, __FILE__, __LINE__))
#else
#define DORVENA_ASSERT(condition) static_cast<void>(sizeof(static_cast<bool>(condition)))
#endif

namespace dorvena {

[[noreturn]] inline void AssertionFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, condition);
  std::abort();
}

}  // namespace dorvena
