#pragma once

#include <string>

namespace dorvena {

class MessageSink;

inline constexpr char kOutputFileNamePlaceholder[] = "output.filename";

// The settings window's Ok: the placeholder is no file name, so it asks for
// one and the window stays open. True when the window may close.
bool AcceptSettings(const std::string& outputFileName, MessageSink& messages);

}  // namespace dorvena
