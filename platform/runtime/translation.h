#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Our own texts are Hungarian in the source and reach other languages through
// Qt's translation files, also from the libraries without Qt. lupdate collects
// them from the two spellings below (see CONTRIBUTING.md).

// Marks a text kept in a table; whoever shows it looks it up by the same
// context, with TranslatedText in plain C++ or QCoreApplication::translate.
#define DORVENA_TRANSLATE_NOOP(context, text) text

namespace dorvena {

// The text in the user's language, through the translator the windows
// install; without one (the command-line tool, the core's tests) the text as
// written.
std::string TranslatedText(const char* context, const char* text);

using TextTranslator = std::string (*)(const char* context, const char* text);
// Set once at start-up, before any search thread runs; nullptr removes it.
void SetTextTranslator(TextTranslator translator);

// pattern with %1 … %9 replaced by the arguments, as QString::arg numbers
// them: a translation may put them in another order.
std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> arguments);

}  // namespace dorvena
