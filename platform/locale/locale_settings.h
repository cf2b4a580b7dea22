#pragma once

#include <QLocale>

#include "platform/runtime/dates.h"

namespace dorvena {

// The user's regional settings, on Linux the locale. The C/POSIX locale gives
// none, hence "m/d/yy" and "/": Qt's own C pattern has month names and a plan
// saved under it would not load back.
FormatSettings FormatSettingsFromLocale(const QLocale& locale);
FormatSettings SystemFormatSettings();

}  // namespace dorvena
