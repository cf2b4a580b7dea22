#pragma once

#include "platform/runtime/dates.h"

namespace dorvena::testing {

// "yyyy.MM.dd." with "."; no locale gives it exactly, the fixtures use it.
inline FormatSettings DottedSettings() {
  FormatSettings settings = DefaultFormatSettings();
  settings.ShortDateFormat = "yyyy.MM.dd.";
  settings.DateSeparator = ".";
  return settings;
}

inline FormatSettings SlashedSettings() {
  FormatSettings settings = DefaultFormatSettings();
  settings.ShortDateFormat = "d/M/yy";
  settings.DateSeparator = "/";
  return settings;
}

}  // namespace dorvena::testing
