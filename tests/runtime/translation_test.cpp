/*
 * Checks the filling of numbered placeholders and the translator hook. FillIn is given patterns
 * with three fixed arguments, and TranslatedText is called before, during and after the
 * installation of a translator.
 */
#include "platform/runtime/translation.h"

#include <gtest/gtest.h>

#include <string>

namespace dorvena {
namespace {

TEST(FillIn, ReplacesNumberedPlaceholders) {
  const struct {
    const char* name;
    const char* pattern;
    std::string expected;
  } cases[] = {
      {"in order", "%1. %2 %3.", "2027. június 24."},
      {"reordered by a translation", "%3 %2 %1", "24 június 2027"},
      {"one used twice", "%1–%1", "2027–2027"},
      {"a placeholder without an argument stays", "%1 %4", "2027 %4"},
      {"a percent sign of its own", "100% biztos", "100% biztos"},
      {"a trailing percent sign", "%1%", "2027%"},
      {"%0 is no placeholder", "%0", "%0"},
  };
  for (const auto& c : cases) {
    // Arguments are numbered from 1, so %1 is 2027 and %3 is 24, while %0 and %4 have none and
    // stay as written.
    EXPECT_EQ(FillIn(c.pattern, {"2027", "június", "24"}), c.expected) << c.name;
  }
  // An argument that itself looks like a placeholder is not filled in again.
  EXPECT_EQ(FillIn("%1 %2", {"%2", "b"}), "%2 b");
}

// Puts both parameters into its result, so a lost context or text would show.
std::string Shouting(const char* context, const char* text) {
  return std::string(context) + ":" + text + "!";
}

TEST(TranslatedText, UsesTheInstalledTranslatorOrTheTextAsWritten) {
  EXPECT_EQ(TranslatedText("Calendar", "június"), "június");
  SetTextTranslator(Shouting);
  EXPECT_EQ(TranslatedText("Calendar", "június"), "Calendar:június!");
  // The translator outlives the call that set it, so it is taken back before other tests run.
  SetTextTranslator(nullptr);
  EXPECT_EQ(TranslatedText("Calendar", "június"), "június");
  // The marker leaves the text itself.
  EXPECT_STREQ(DORVENA_TRANSLATE_NOOP("Calendar", "július"), "július");
}

}  // namespace
}  // namespace dorvena
