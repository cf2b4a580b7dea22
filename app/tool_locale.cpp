/*
 * Supplies the locale's format settings and time zones, loading the locale module only when it is
 * needed. The settings come from the first source that has them: the defaults under the C locale,
 * then the cache, then the module, whose answer is stored in the cache for later runs. The time
 * zones come straight from the module.
 */
#include "app/tool_locale.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "app/modules.h"
#include "platform/locale/locale_module.h"
#include "platform/locale/settings_cache.h"
#include "platform/locale/time_locale.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/translation.h"

extern char** environ;

namespace dorvena {

namespace {

// Loads the module on the first call and returns the same one from then on, whatever path a later
// call gives. If loading throws, the static stays null and the next call tries again.
const LocaleModule& Module(const std::string& path) {
  static const LocaleModule* module = nullptr;
  if (module != nullptr) return *module;
  std::string reason;
  const auto entry =
      reinterpret_cast<LocaleModuleEntry>(LoadModuleEntry(path, kLocaleModuleEntryName, reason));
  if (entry == nullptr) {
    throw Exception(FillIn(
        TranslatedText("ToolLocale", "A területi beállításokat olvasó modul nem tölthető be: %1"),
        {reason}));
  }
  module = entry();
  return *module;
}

}  // namespace

FormatSettings ToolFormatSettings() {
  if (SystemTimeLocaleIsC() && SystemNumericLocaleIsC()) return DefaultFormatSettings();
  const std::string path = ModulePath(kLocaleModuleFile);
  const std::vector<std::string> environment = LocaleVariables(environ);
  const std::string folder =
      SettingsCacheFolder(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
  if (std::optional<FormatSettings> cached = ReadCachedSettings(folder, environment, path)) {
    return *std::move(cached);
  }
  const LocaleModule& module = Module(path);
  FormatSettings settings;
  module.readSettings(&settings);
  // Stored with the same environment and module path that the lookup above was given, and with the
  // Qt library the module reports.
  WriteCachedSettings(folder, {environment, path, module.qtLibrary()}, settings);
  return settings;
}

const TimeZones& ToolTimeZones() { return *Module(ModulePath(kLocaleModuleFile)).timeZones(); }

}  // namespace dorvena
