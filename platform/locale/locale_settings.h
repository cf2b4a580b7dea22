#pragma once

#include <QLocale>
#include <QString>
#include <string>

#include "platform/runtime/dates.h"

namespace dorvena {

// The user's regional settings, on Linux the locale. The C/POSIX locale gives
// none, hence "m/d/yy" and "/": Qt's own C pattern has month names and a plan
// saved under it would not load back.
FormatSettings FormatSettingsFromLocale(const QLocale& locale);
// From QLocale::system(), taking the locale that dates follow (LC_ALL, LC_TIME,
// LANG) to decide whether it is the C locale.
FormatSettings SystemFormatSettings();

// A Qt date format as our pattern: d, M, y become d, m, y; Qt's literal text
// stays literal.
std::string ShortDateFormatFromQt(const QString& qtFormat);
// The first character after the format's first field that is not a letter, a
// quote or a blank (invisible marks count as blanks); "/" when there is none.
std::string DateSeparatorFromQt(const QString& qtFormat);

}  // namespace dorvena
