/*
 * Passes texts through a replaceable translator held in one atomic pointer, and fills numbered
 * places in a pattern.
 */
#include "platform/runtime/translation.h"

#include <atomic>
#include <vector>

namespace dorvena {

namespace {
std::atomic<TextTranslator> installed{nullptr};
}  // namespace

std::string TranslatedText(const char* context, const char* text) {
  // Loaded once, so that the pointer tested is the one called even if another thread removes it
  // meanwhile.
  const TextTranslator translator = installed.load(std::memory_order_acquire);
  return translator ? translator(context, text) : std::string(text);
}

void SetTextTranslator(TextTranslator translator) {
  installed.store(translator, std::memory_order_release);
}

std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
  const std::vector<std::string_view> args(arguments);
  std::string text;
  text.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    const auto number = static_cast<std::size_t>(next - '1');
    // A number without an argument stays as written: with two arguments %3 is copied, and %12
    // becomes the first argument followed by 2.
    if (pattern[i] == '%' && next >= '1' && next <= '9' && number < args.size()) {
      text += args[number];
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

}  // namespace dorvena
