// Prints the system's format settings, one field a line, for the locale tests
// to run under a chosen environment: Qt reads the environment once a process.
#include <cstdio>

#include "platform/locale/locale_settings.h"

int main() {
  const dorvena::FormatSettings settings = dorvena::SystemFormatSettings();
  std::printf("%s\n%s\n%s\n%s\n%s\n", settings.shortDateFormat.c_str(),
              settings.dateSeparator.c_str(), settings.longMonthNames[2].c_str(),
              settings.shortDayNames[0].c_str(), settings.decimalSeparator.c_str());
}
