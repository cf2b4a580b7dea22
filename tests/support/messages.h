#pragma once

#include <string>
#include <vector>

#include "platform/runtime/messages.h"

namespace dorvena::testing {

// The message boxes a command showed, in order, and the note under each ("" for none).
class RecordingSink final : public MessageSink {
 public:
  void ShowMessage(const std::string& text) override { ShowMessageWithNote(text, {}); }
  void ShowMessageWithNote(const std::string& text, const std::string& note) override {
    messages.push_back(text);
    notes.push_back(note);
  }
  std::vector<std::string> messages;
  std::vector<std::string> notes;
};

}  // namespace dorvena::testing
