/*
 * Exports one C entry that hands out a constant table of three functions, so a program that loads
 * this module at run time reaches the Qt locale and zone code through a single symbol.
 */
#include "platform/locale/locale_module.h"

#include <dlfcn.h>

#include <QtGlobal>
#include <string>

#include "platform/locale/locale_settings.h"
#include "platform/locale/system_time_zones.h"

namespace {

void ReadSettings(dorvena::FormatSettings* settings) {
  *settings = dorvena::SystemFormatSettings();
}

const dorvena::TimeZones* TimeZones() { return &dorvena::SystemTimeZones(); }

const char* QtLibrary() {
  static const std::string kPath = [] {
    // Asks the loader which file holds qVersion. The static string keeps the returned pointer
    // valid after the call, and an empty path makes WriteCachedSettings keep no entry.
    Dl_info info = {};
    const bool found = dladdr(reinterpret_cast<void*>(&qVersion), &info) != 0;
    return std::string(found && info.dli_fname != nullptr ? info.dli_fname : "");
  }();
  return kPath.c_str();
}

constexpr dorvena::LocaleModule kModule = {ReadSettings, TimeZones, QtLibrary};

}  // namespace

extern "C" __attribute__((visibility("default"))) const dorvena::LocaleModule*
DorvenaLocaleModule() {
  static_assert(std::is_same_v<decltype(&DorvenaLocaleModule), dorvena::LocaleModuleEntry>);
  return &kModule;
}
