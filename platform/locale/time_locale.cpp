/*
 * Decides from the environment variables alone whether dates or numbers follow the C locale.
 */
#include "platform/locale/time_locale.h"

#include <cstdlib>
#include <string_view>

namespace dorvena {

namespace {

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

bool TimeLocaleIsC(const char* lcAll, const char* lcTime, const char* lang) {
  const char* chosen = IsSet(lcAll) ? lcAll : IsSet(lcTime) ? lcTime : lang;
  std::string_view name = chosen != nullptr ? chosen : "";
  // Drops the codeset and modifier, so "C.UTF-8" counts as C while "en_US.UTF-8" leaves "en_US".
  // With no variable set the name is empty, which is C too.
  name = name.substr(0, name.find_first_of(".@"));
  return name.empty() || name == "C" || name == "POSIX";
}

bool SystemTimeLocaleIsC() {
  return TimeLocaleIsC(std::getenv("LC_ALL"), std::getenv("LC_TIME"), std::getenv("LANG"));
}

bool SystemNumericLocaleIsC() {
  return TimeLocaleIsC(std::getenv("LC_ALL"), std::getenv("LC_NUMERIC"), std::getenv("LANG"));
}

}  // namespace dorvena
