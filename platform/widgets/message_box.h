#pragma once

#include <QString>
#include <string>

#include "platform/runtime/messages.h"

namespace dorvena {

// The caption of every message and error box, and the program's name.
inline constexpr char kApplicationTitle[] = "Dorvena generáló";

// ShowMessage: a modal box centred on the screen, no icon, one OK button.
class MessageBoxes : public MessageSink {
 public:
  void ShowMessage(const std::string& text) override;
  // The note under the text, in the box's second text line.
  void ShowMessageWithNote(const std::string& text, const std::string& note) override;
};

// The box a failing handler ends in: error icon, one OK button.
void ShowErrorBox(const QString& text);

}  // namespace dorvena
