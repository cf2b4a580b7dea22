#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/translation.h"
#include "search/search.h"

namespace dorvena {

// The rules as the program offers them, in the Options menu's order: the
// name a setting or the command line gives each, and its caption.
struct PrepDaysRuleChoice {
  PrepDaysRule rule;
  std::string_view key;
  const char* caption;
};

inline constexpr std::array<PrepDaysRuleChoice, 2> kPrepDaysRuleChoices = {{
    {PrepDaysRule::ListOrder, "list",
     DORVENA_TRANSLATE_NOOP("PrepDaysRule", "A tantárgyak sorrendjében")},
    {PrepDaysRule::BeforeEachExam, "before-exam",
     DORVENA_TRANSLATE_NOOP("PrepDaysRule", "Minden vizsga előtt")},
}};

// std::nullopt for a name no rule has.
std::optional<PrepDaysRule> PrepDaysRuleNamed(std::string_view key);
std::string_view PrepDaysRuleKey(PrepDaysRule rule);
// The caption in the user's language.
std::string PrepDaysRuleCaption(PrepDaysRule rule);
// "Felkészülési idő: Minden vizsga előtt", for where the rule in use is named.
std::string PrepDaysRuleLine(PrepDaysRule rule);

}  // namespace dorvena
