#include "ui/settings_model.h"

#include "platform/runtime/messages.h"

namespace dorvena {

bool AcceptSettings(const std::string& outputFileName, MessageSink& messages) {
  if (outputFileName == kOutputFileNamePlaceholder) {
    messages.ShowMessage("Please write output filename!");
    return false;
  }
  return true;
}

}  // namespace dorvena
