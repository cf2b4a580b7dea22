#pragma once

namespace dorvena {

// Whether dates follow the C or POSIX locale: the first of LC_ALL, LC_TIME
// and LANG that is set (not null, not empty) decides, whatever the locale's
// language says.
bool TimeLocaleIsC(const char* lcAll, const char* lcTime, const char* lang);
bool SystemTimeLocaleIsC();
// The same for numbers, with LC_NUMERIC in place of LC_TIME.
bool SystemNumericLocaleIsC();

}  // namespace dorvena
