#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/dates.h"

namespace dorvena {

// dorvena-generate keeps the locale's settings in a small file for each
// environment, so that a short run need not load QtCore and its libraries,
// most of such a run's time, to read them again. An entry counts only while
// what it was read with is unchanged: the locale variables, the module that
// read them and the QtCore that module loaded.
struct SettingsSource {
  std::vector<std::string> environment;  // as LocaleVariables gives them
  std::string module;
  std::string qtLibrary;
};

// The "NAME=value" entries of `environment` (laid out as environ) that can
// change what Qt makes of the locale: LANG, LANGUAGE, every LC_* and, as it
// picks the QtCore that is loaded, LD_LIBRARY_PATH. Sorted.
std::vector<std::string> LocaleVariables(const char* const* environment);

// $XDG_CACHE_HOME/dorvena, or $HOME/.cache/dorvena when that is unset or not
// an absolute path; empty when neither gives a folder.
std::string SettingsCacheFolder(const char* xdgCacheHome, const char* home);

// The settings kept for this environment, when an entry for it names this
// module and both files are as they were when it was written.
std::optional<FormatSettings> ReadCachedSettings(const std::string& folder,
                                                 const std::vector<std::string>& environment,
                                                 const std::string& module);

// Never fails: a cache that cannot be written only makes the next run slower.
// Settings whose texts hold a line break are not kept.
void WriteCachedSettings(const std::string& folder, const SettingsSource& source,
                         const FormatSettings& settings);

}  // namespace dorvena
