#pragma once

#include "platform/runtime/dates.h"
#include "platform/runtime/time_zones.h"

namespace dorvena {

// The locale's settings, as the windows read them: none to read when dates
// and numbers both follow the C locale, else the settings cache's entry, else read through the
// locale module and put in the cache. Throws Exception when the module is needed and cannot be
// loaded.
FormatSettings ToolFormatSettings();

// The system's zone database, through the locale module; throws as above.
const TimeZones& ToolTimeZones();

}  // namespace dorvena
