#pragma once

#include <string>
#include <vector>

#include "platform/runtime/messages.h"

namespace dorvena::testing {

// The message boxes a command showed, in order.
class RecordingSink final : public MessageSink {
 public:
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  std::vector<std::string> messages;
};

}  // namespace dorvena::testing
