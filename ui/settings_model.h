#pragma once

#include <string>
#include <vector>

namespace dorvena {

class MessageSink;

inline constexpr char kOutputFileNamePlaceholder[] = "output.filename";

// The settings window's Ok: the placeholder is no file name, so it asks for
// one and the window stays open. lines are the name box's lines, the header
// first; a name among subjects, or typed twice, is refused by its name, as
// the list would hold it twice. Empty names are never refused: each empty
// line is a subject of its own. True when the window may close.
bool AcceptSettings(const std::string& outputFileName, const std::vector<std::string>& lines,
                    const std::vector<std::string>& subjects, MessageSink& messages);

// The message that refuses a name the subject list holds already.
std::string NameTakenMessage(const std::string& name);

}  // namespace dorvena
