#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace dorvena {

// The runtime's failures. A handler lets them escape; the application object
// turns each into the error box. The message is kept whole: what() stops at a
// NUL byte, and a plan file's text can hold one.
class Exception : public std::runtime_error {
 public:
  explicit Exception(std::string message)
      : std::runtime_error(message), message_(std::move(message)) {}
  const std::string& Message() const { return message_; }

 private:
  std::string message_;
};

// The whole message of a failure: Message() for ours, what() for the others.
std::string MessageOf(const std::exception& failure);

// Conversion failures: "'x' is not a valid integer value", "'x' is not a valid
// date", "Invalid argument to date encode".
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// File failures. The code is 2, 3, 4 or 5 for the four named failures, the
// runtime's own 105 (output that has no file) and 106 (invalid numeric input),
// and otherwise the system's errno.
class EInOutError : public Exception {
 public:
  explicit EInOutError(int code);
  // A failed system call. Its errno keeps its own number in the message even
  // where that number is one of the four named codes (EIO is 5).
  static EInOutError FromErrno(int err);
  int ErrorCode() const { return code_; }

 private:
  EInOutError(int code, std::string message);
  int code_;
};

inline constexpr int kFileNotFound = 2;
inline constexpr int kInvalidFilename = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kFileAccessDenied = 5;
inline constexpr int kFileNotOpenForOutput = 105;
inline constexpr int kInvalidNumericInput = 106;

// "File not found", ..., "I/O error 28".
std::string InOutErrorMessage(int code);

// The error box's text: the message with a period appended when its last
// byte comes after '.' in code order.
std::string ErrorBoxText(std::string_view message);

}  // namespace dorvena
