#pragma once

#include "platform/runtime/dates.h"

namespace dorvena::testing {

// "yyyy.MM.dd." with "."; no locale gives it exactly, the fixtures use it.
inline FormatSettings DottedSettings() {
  FormatSettings settings = DefaultFormatSettings();
  settings.shortDateFormat = "yyyy.MM.dd.";
  settings.dateSeparator = ".";
  return settings;
}

inline FormatSettings SlashedSettings() {
  FormatSettings settings = DefaultFormatSettings();
  settings.shortDateFormat = "d/M/yy";
  settings.dateSeparator = "/";
  return settings;
}

}  // namespace dorvena::testing
