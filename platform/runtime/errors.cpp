/*
 * Turns failure codes and exceptions into the text a user reads. FromErrno folds an errno into a
 * named code where one fits, and the public constructor then takes its message from
 * InOutErrorMessage; other errnos go through the private constructor with their number spelled
 * out. MessageOf recovers the whole text from a caught exception, and ErrorBoxText finishes it for
 * display.
 */
#include "platform/runtime/errors.h"

#include <cerrno>
#include <optional>
#include <utility>

namespace dorvena {

namespace {
std::optional<int> NamedCode(int err) {
  switch (err) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
      return kInvalidFilename;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return kFileAccessDenied;
    default:
      return std::nullopt;
  }
}
}  // namespace

EInOutError::EInOutError(int code) : Exception(InOutErrorMessage(code)), code_(code) {}

EInOutError::EInOutError(int code, std::string message)
    : Exception(std::move(message)), code_(code) {}

EInOutError EInOutError::FromErrno(int err) {
  if (const auto named = NamedCode(err)) return EInOutError(*named);
  // Only the message sets such a failure apart: for EIO, ErrorCode() returns 5, the same as
  // kFileAccessDenied.
  return EInOutError(err, "I/O error " + std::to_string(err));
}

std::string InOutErrorMessage(int code) {
  switch (code) {
    case kFileNotFound:
      return "File not found";
    case kInvalidFilename:
      return "Invalid filename";
    case kTooManyOpenFiles:
      return "Too many open files";
    case kFileAccessDenied:
      return "File access denied";
    case kInvalidNumericInput:
      return "Invalid numeric input";
    default:
      return "I/O error " + std::to_string(code);
  }
}

std::string MessageOf(const std::exception& failure) {
  if (const auto* ours = dynamic_cast<const Exception*>(&failure)) return ours->Message();
  return failure.what();
}

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  // The cast keeps UTF-8 bytes above '.' where char is signed. A final '!' or ')' sorts below it
  // and gets no period.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

}  // namespace dorvena
