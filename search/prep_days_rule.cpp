/*
 * Looks the rules up in kPrepDaysRuleChoices both ways, from key to rule and from rule to key or
 * translated caption.
 */
#include "search/prep_days_rule.h"

namespace dorvena {

namespace {
const PrepDaysRuleChoice& ChoiceOf(PrepDaysRule rule) {
  for (const PrepDaysRuleChoice& choice : kPrepDaysRuleChoices) {
    if (choice.rule == rule) return choice;
  }
  // A value without a row gets the first one, ListOrder, so the returned reference is always
  // valid.
  return kPrepDaysRuleChoices.front();
}
}  // namespace

std::optional<PrepDaysRule> PrepDaysRuleNamed(std::string_view key) {
  for (const PrepDaysRuleChoice& choice : kPrepDaysRuleChoices) {
    // The match is exact, case included: "List" names no rule.
    if (choice.key == key) return choice.rule;
  }
  return std::nullopt;
}

std::string_view PrepDaysRuleKey(PrepDaysRule rule) { return ChoiceOf(rule).key; }

std::string PrepDaysRuleCaption(PrepDaysRule rule) {
  return TranslatedText("PrepDaysRule", ChoiceOf(rule).caption);
}

std::string PrepDaysRuleLine(PrepDaysRule rule) {
  return FillIn(TranslatedText("PrepDaysRule", "Felkészülési idő: %1"),
                {PrepDaysRuleCaption(rule)});
}

}  // namespace dorvena
