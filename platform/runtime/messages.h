#pragma once

#include <string>

namespace dorvena {

// Where the core's message boxes go: the window's modal box, a tool's
// standard output, or a test's list.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void ShowMessage(const std::string& text) = 0;
};

}  // namespace dorvena
