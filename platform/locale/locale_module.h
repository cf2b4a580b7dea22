#pragma once

#include "platform/runtime/dates.h"
#include "platform/runtime/time_zones.h"

namespace dorvena {

// dorvena-generate reads the locale, and the zones for an import, through a
// module it loads only when its settings cache has no entry: the module
// brings QtCore, whose loading alone would take most of a short run.
struct LocaleModule {
  void (*readSettings)(FormatSettings* settings);  // as SystemFormatSettings gives them
  const TimeZones* (*timeZones)();                 // SystemTimeZones
  const char* (*qtLibrary)();                      // the path of the QtCore it loaded
};

using LocaleModuleEntry = const LocaleModule* (*)();
inline constexpr const char* kLocaleModuleEntryName = "DorvenaLocaleModule";
inline constexpr const char* kLocaleModuleFile = "dorvena-locale.so";

}  // namespace dorvena
