#include "platform/locale/settings_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/runtime/errors.h"
#include "platform/runtime/file_replacement.h"

namespace dorvena {

namespace {

// Raised whenever the fields change, so an older entry counts as stale
// rather than being read into the wrong fields.
constexpr std::string_view kFirstLine = "dorvena-locale-settings 2";
// Far above any real entry; a larger file is not one of ours.
constexpr std::size_t kLargestEntry = 64 * 1024;

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

// What replacing or rebuilding a file changes.
std::optional<std::string> FileIdentity(const std::string& path) {
  struct stat info = {};
  if (path.empty() || stat(path.c_str(), &info) != 0) return std::nullopt;
  char text[128];
  std::snprintf(text, sizeof text, "%llu %llu %lld %lld.%09ld",
                static_cast<unsigned long long>(info.st_dev),
                static_cast<unsigned long long>(info.st_ino), static_cast<long long>(info.st_size),
                static_cast<long long>(info.st_mtim.tv_sec), info.st_mtim.tv_nsec);
  return std::string(text);
}

// A name of its own for each environment and module, so that a build tree
// and the installed tool do not take turns rewriting one entry; the entry
// itself says what it is for.
std::string EntryPath(const std::string& folder, const std::vector<std::string>& environment,
                      const std::string& module) {
  std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
  const auto add = [&hash](std::string_view text) {
    for (const unsigned char c : text) hash = (hash ^ c) * 1099511628211ULL;
    hash = (hash ^ 0xFFU) * 1099511628211ULL;
  };
  add(module);
  for (const std::string& variable : environment) add(variable);
  char name[32];
  std::snprintf(name, sizeof name, "/locale-%016llx", static_cast<unsigned long long>(hash));
  return folder + name;
}

template <typename Settings, typename Visit>
void ForEachText(Settings& settings, Visit visit) {
  visit(settings.shortDateFormat);
  visit(settings.dateSeparator);
  for (auto& name : settings.shortMonthNames) visit(name);
  for (auto& name : settings.longMonthNames) visit(name);
  for (auto& name : settings.shortDayNames) visit(name);
  for (auto& name : settings.longDayNames) visit(name);
  visit(settings.decimalSeparator);
}

// The lines that say what the settings were read with, the QtCore's path
// given as the entry names it.
std::optional<std::vector<std::string>> KeyLines(const std::vector<std::string>& environment,
                                                 const std::string& module,
                                                 const std::string& qtLibrary) {
  const std::optional<std::string> moduleFile = FileIdentity(module);
  const std::optional<std::string> qtFile = FileIdentity(qtLibrary);
  if (!moduleFile || !qtFile) return std::nullopt;
  std::vector<std::string> lines = {std::string(kFirstLine),
                                    "module " + module,
                                    *moduleFile,
                                    "qt " + qtLibrary,
                                    *qtFile,
                                    std::to_string(environment.size())};
  lines.insert(lines.end(), environment.begin(), environment.end());
  return lines;
}

std::optional<std::string> ReadSmallFile(const std::string& path) {
  try {
    std::string bytes = ReadFileBytes(path, kLargestEntry, Links::Refuse);
    if (bytes.size() > kLargestEntry) return std::nullopt;
    return bytes;
  } catch (const EInOutError&) {
    return std::nullopt;
  }
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      lines.clear();  // cut short while written by something else
      break;
    }
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Like mkdir -p, with the mode XDG asks of a cache folder it creates.
bool MakeFolders(const std::string& path) {
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string prefix = path.substr(0, slash);
    if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

}  // namespace

std::vector<std::string> LocaleVariables(const char* const* environment) {
  std::vector<std::string> variables;
  for (; environment != nullptr && *environment != nullptr; ++environment) {
    const std::string_view entry = *environment;
    const std::string_view name = entry.substr(0, entry.find('='));
    if (name == "LANG" || name == "LANGUAGE" || name.substr(0, 3) == "LC_" ||
        name == "LD_LIBRARY_PATH") {
      variables.emplace_back(entry);
    }
  }
  std::sort(variables.begin(), variables.end());
  return variables;
}

std::string SettingsCacheFolder(const char* xdgCacheHome, const char* home) {
  if (IsSet(xdgCacheHome) && xdgCacheHome[0] == '/') return std::string(xdgCacheHome) + "/dorvena";
  if (IsSet(home) && home[0] == '/') return std::string(home) + "/.cache/dorvena";
  return {};
}

std::optional<FormatSettings> ReadCachedSettings(const std::string& folder,
                                                 const std::vector<std::string>& environment,
                                                 const std::string& module) {
  if (folder.empty()) return std::nullopt;
  const std::optional<std::string> bytes = ReadSmallFile(EntryPath(folder, environment, module));
  if (!bytes) return std::nullopt;
  const std::vector<std::string_view> lines = SplitLines(*bytes);
  constexpr std::string_view kQt = "qt ";
  if (lines.size() < 4 || lines[3].substr(0, kQt.size()) != kQt) return std::nullopt;
  const std::optional<std::vector<std::string>> key =
      KeyLines(environment, module, std::string(lines[3].substr(kQt.size())));
  if (!key || lines.size() < key->size() || !std::equal(key->begin(), key->end(), lines.begin())) {
    return std::nullopt;
  }
  FormatSettings settings;
  std::size_t next = key->size();
  bool complete = true;
  ForEachText(settings, [&](std::string& text) {
    if (next < lines.size()) {
      text = lines[next++];
    } else {
      complete = false;
    }
  });
  if (!complete || next != lines.size()) return std::nullopt;
  return settings;
}

void WriteCachedSettings(const std::string& folder, const SettingsSource& source,
                         const FormatSettings& settings) {
  if (folder.empty()) return;
  const std::optional<std::vector<std::string>> key =
      KeyLines(source.environment, source.module, source.qtLibrary);
  if (!key) return;
  std::string bytes;
  bool oneLineEach = true;
  const auto add = [&](const std::string& line) {
    oneLineEach = oneLineEach && line.find_first_of("\n\r") == std::string::npos;
    bytes += line;
    bytes += '\n';
  };
  for (const std::string& line : *key) add(line);
  ForEachText(settings, add);
  if (!oneLineEach || !MakeFolders(folder)) return;

  // Under a name of its own until complete: a run beside this one reads the
  // old entry or the new one, never half of one.
  const std::string path = EntryPath(folder, source.environment, source.module);
  try {
    ReplaceFile(path, bytes, Links::Refuse);
  } catch (const EInOutError&) {
    // A cache that cannot be written is read from the system the next time.
  }
}

}  // namespace dorvena
