#pragma once

#include <string>

namespace dorvena {

// Where the core's message boxes go: the window's modal box, a tool's
// standard output, or a test's list.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void ShowMessage(const std::string& text) = 0;
  // The same with a note in a line of its own under the text; a sink that
  // keeps only the texts leaves the note out.
  virtual void ShowMessageWithNote(const std::string& text, const std::string& /*note*/) {
    ShowMessage(text);
  }
};

}  // namespace dorvena
