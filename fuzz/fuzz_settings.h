#pragma once

#include <array>
#include <string>

#include "platform/runtime/dates.h"

namespace dorvena::fuzzing {

// The short date formats of the locales the program is used in, as the
// locale loader gives them.
inline std::array<FormatSettings, 5> LocaleSettings() {
  const struct {
    const char* pattern;
    const char* separator;
  } kLocales[] = {
      {"m/d/yy", "/"},         // C
      {"yyyy. mm. dd.", "."},  // hu_HU
      {"dd.mm.yy", "."},       // de_DE
      {"dd-mm-yyyy", "-"},     // nl_NL
      {"m/d/yy", "/"},         // en_US
  };
  std::array<FormatSettings, 5> settings;
  for (std::size_t i = 0; i < settings.size(); ++i) {
    settings[i] = DefaultFormatSettings();
    settings[i].shortDateFormat = kLocales[i].pattern;
    settings[i].dateSeparator = kLocales[i].separator;
  }
  return settings;
}

}  // namespace dorvena::fuzzing
