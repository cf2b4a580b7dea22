#pragma once

#include "platform/runtime/time_zones.h"

namespace dorvena {

// The system's zone database through QTimeZone: a TZID as the IANA names it,
// the local time as the process's (TZ, /etc/localtime).
const TimeZones& SystemTimeZones();

}  // namespace dorvena
