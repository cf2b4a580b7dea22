/*
 * Checks what the settings window holds before it may close, and words the refusal of a subject
 * name already taken. The first failed check shows its message and ends the run, so one attempt
 * yields one message.
 */
#include "ui/settings_model.h"

#include <set>

#include "platform/runtime/messages.h"
#include "platform/runtime/translation.h"

namespace dorvena {

bool AcceptSettings(const std::string& outputFileName, const std::vector<std::string>& lines,
                    const std::vector<std::string>& subjects, MessageSink& messages) {
  if (outputFileName == kOutputFileNamePlaceholder) {
    messages.ShowMessage("Please write output filename!");
    return false;
  }
  // Holds the existing subjects and then the typed lines too, so one failed insert catches either
  // clash: {header, "A", "", "A"} is refused at index 3.
  std::set<std::string> taken(subjects.begin(), subjects.end());
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& name = lines[i];
    if (name.empty()) continue;
    if (!taken.insert(name).second) {
      messages.ShowMessage(NameTakenMessage(name));
      return false;
    }
  }
  return true;
}

std::string NameTakenMessage(const std::string& name) {
  return FillIn(TranslatedText("Settings", "Ez a tantárgy már szerepel: %1"), {name});
}

}  // namespace dorvena
