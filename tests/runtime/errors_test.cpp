/*
 * Checks the texts shown for errors and the way system error numbers become I/O error codes. A
 * code with a fixed text gets that text and other codes get "I/O error" with the number, so
 * FromErrno has to settle both the code and the message.
 */
#include "platform/runtime/errors.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace dorvena {
namespace {

// The last byte decides: a period is added when it is greater than the period's own code. Bytes
// must compare as unsigned, or the final byte of an accented UTF-8 letter would be negative and
// get no period.
TEST(ErrorBoxText, AppendsAPeriodAfterCharactersAboveIt) {
  struct Case {
    const char* name;
    const char* message;
    const char* text;
  } cases[] = {
      {"letter", "File not found", "File not found."},
      {"digit", "I/O error 28", "I/O error 28."},
      {"slash, just above the period", "a/", "a/."},
      {"period", "Done.", "Done."},
      {"hyphen, just below the period", "a-", "a-"},
      {"blank", "a ", "a "},
      {"exclamation mark", "Napnak egész számnak kell lennie!",
       "Napnak egész számnak kell lennie!"},
      {"quote", "'x'", "'x'"},
      {"accented letter, byte above 127", "megoldása", "megoldása."},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorBoxText(c.message), c.text) << c.name;
}

TEST(InOutError, MessagesByCode) {
  struct Case {
    int code;
    const char* message;
  } cases[] = {
      {kFileNotFound, "File not found"},
      {kInvalidFilename, "Invalid filename"},
      {kTooManyOpenFiles, "Too many open files"},
      {kFileAccessDenied, "File access denied"},
      {kInvalidNumericInput, "Invalid numeric input"},
      {kFileNotOpenForOutput, "I/O error 105"},
      {ENOSPC, "I/O error 28"},
      {0, "I/O error 0"},
  };
  // The free function and an exception built from the same code must give the same text.
  for (const Case& c : cases) {
    EXPECT_EQ(InOutErrorMessage(c.code), c.message) << c.code;
    const EInOutError error(c.code);
    EXPECT_EQ(error.ErrorCode(), c.code);
    EXPECT_STREQ(error.what(), c.message);
  }
}

// Several errno values share one code, while ENOSPC and EDQUOT pass through as their own numbers.
TEST(InOutError, CodesFromErrno) {
  struct Case {
    const char* name;
    int err;
    int code;
  } cases[] = {
      {"ENOENT", ENOENT, kFileNotFound},
      {"ENOTDIR", ENOTDIR, kInvalidFilename},
      {"ENAMETOOLONG", ENAMETOOLONG, kInvalidFilename},
      {"EINVAL", EINVAL, kInvalidFilename},
      {"EMFILE", EMFILE, kTooManyOpenFiles},
      {"ENFILE", ENFILE, kTooManyOpenFiles},
      {"EACCES", EACCES, kFileAccessDenied},
      {"EPERM", EPERM, kFileAccessDenied},
      {"EISDIR", EISDIR, kFileAccessDenied},
      {"EROFS", EROFS, kFileAccessDenied},
      {"ENOSPC", ENOSPC, ENOSPC},
      {"EDQUOT", EDQUOT, EDQUOT},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EInOutError::FromErrno(c.err).ErrorCode(), c.code) << c.name;
}

TEST(InOutError, FromErrnoKeepsAnUnnamedErrnoInTheMessage) {
  struct Case {
    const char* name;
    int err;
    const char* message;
  } cases[] = {
      {"ENOENT is named", ENOENT, "File not found"},
      {"EACCES is named", EACCES, "File access denied"},
      {"ENOSPC", ENOSPC, "I/O error 28"},
      // EIO's number is 5, the code of "File access denied": a disk failure must not say that.
      {"EIO", EIO, "I/O error 5"},
  };
  for (const Case& c : cases) {
    // The message has to be chosen from the errno: looking up code 5 afterwards would give "File
    // access denied" for EIO.
    EXPECT_STREQ(EInOutError::FromErrno(c.err).what(), c.message) << c.name;
  }
}

}  // namespace
}  // namespace dorvena
