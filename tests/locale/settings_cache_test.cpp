/*
 * Tests a cache that keeps format settings on disk: which environment variables belong to an
 * entry, where the folder lies, and when a stored entry may still be used. CacheWithAnEntry makes
 * two small files and writes one entry tied to them; a test then alters the variables, the files
 * or the entry's bytes and reads again. The reader is given the environment and the module but not
 * the Qt library's path, so it has to find that path through what was written.
 */
#include "platform/locale/settings_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace dorvena {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;

// Names must match from their start to the equals sign: LANGX and XLC_ALL merely contain a wanted
// name and are dropped. An empty LC_ALL is kept. Sorting makes the list independent of the order
// in the environment, and a null array gives an empty list.
TEST(LocaleVariables, KeepsWhatDecidesTheLocaleSorted) {
  const char* const environment[] = {"PATH=/bin",      "LC_TIME=hu_HU.UTF-8",
                                     "LANG=C.UTF-8",   "HOME=/root",
                                     "LANGUAGE=hu:en", "LANGX=1",
                                     "LC_ALL=",        "LD_LIBRARY_PATH=/q",
                                     "XLC_ALL=hu",     "LD_PRELOAD=/x",
                                     nullptr};
  EXPECT_EQ(LocaleVariables(environment),
            (std::vector<std::string>{"LANG=C.UTF-8", "LANGUAGE=hu:en",
                                      "LC_ALL=", "LC_TIME=hu_HU.UTF-8", "LD_LIBRARY_PATH=/q"}));
  EXPECT_TRUE(LocaleVariables(nullptr).empty());
}

// A relative, empty or unset cache home gives way to the home folder with .cache added. Without an
// absolute home either, the result is the empty string.
TEST(SettingsCacheFolder, FollowsXdgThenHome) {
  struct {
    const char* xdgCacheHome;
    const char* home;
    std::string expected;
  } cases[] = {
      {"/var/cache/me", "/home/me", "/var/cache/me/dorvena"},
      {"relative", "/home/me", "/home/me/.cache/dorvena"},
      {"", "/home/me", "/home/me/.cache/dorvena"},
      {nullptr, "/home/me", "/home/me/.cache/dorvena"},
      {nullptr, "relative", ""},
      {nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SettingsCacheFolder(c.xdgCacheHome, c.home), c.expected)
        << (c.xdgCacheHome ? c.xdgCacheHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}

// The names differ from one another, most by their index, so an entry read back with its lines
// shifted or swapped would not compare equal. The accented letters and blanks have to survive too.
FormatSettings HungarianLike() {
  FormatSettings settings;
  settings.shortDateFormat = "yyyy. mm. dd.";
  settings.dateSeparator = ".";
  for (int i = 0; i < 12; ++i) {
    settings.shortMonthNames[i] = "hó " + std::to_string(i + 1) + ".";
    settings.longMonthNames[i] = "március " + std::to_string(i + 1);
  }
  for (int i = 0; i < 7; ++i) {
    settings.shortDayNames[i] = "V" + std::to_string(i);
    settings.longDayNames[i] = i == 0 ? "vasárnap" : "nap " + std::to_string(i);
  }
  settings.decimalSeparator = ",";
  return settings;
}

// With an error_code the iterator for a missing folder comes out empty instead of throwing, so a
// cache that was never made counts as one without entries.
std::vector<std::string> EntriesOf(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code none;
  for (const auto& entry : std::filesystem::directory_iterator(folder, none)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// A failing ASSERT returns from the function, which is why this one returns void; the caller
// carries on after it.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// A cache folder with one entry, for stand-ins of the module and of QtCore.
struct CacheWithAnEntry {
  // Both files are written before the entry because it is tied to their state at that moment.
  CacheWithAnEntry() {
    WriteFile(module, "module");
    WriteFile(qtLibrary, "QtCore");
    WriteCachedSettings(cache, {environment, module, qtLibrary}, HungarianLike());
  }
  // Uses the members as they are now, so a test asks for something else by changing environment or
  // module.
  std::optional<FormatSettings> Read() const {
    return ReadCachedSettings(cache, environment, module);
  }
  // Gives the empty string unless the folder holds exactly one name, so a leftover file is
  // noticed.
  std::string EntryPath() const {
    const std::vector<std::string> entries = EntriesOf(cache);
    return entries.size() == 1 ? cache + "/" + entries[0] : "";
  }

  // Has to stay the first member: members are initialised in the order they are declared, and the
  // paths below are built from it.
  ScratchFolder scratch;
  std::string cache = scratch.File("cache/dorvena");
  std::string module = scratch.File("dorvena-locale.so");
  std::string qtLibrary = scratch.File("libQt6Core.so.6");
  std::vector<std::string> environment = {"LANG=C.UTF-8", "LC_ALL=hu_HU.UTF-8"};
};

TEST(SettingsCache, GivesBackWhatWasWrittenForTheSameEnvironmentAndFiles) {
  CacheWithAnEntry entry;
  EXPECT_EQ(entry.Read(), HungarianLike());
  struct stat info = {};
  ASSERT_EQ(stat(entry.cache.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u) << "a cache folder is the user's own";
  EXPECT_NE(entry.EntryPath(), "") << "one entry, and no file left half-written";

  // A second environment has an entry of its own beside the first.
  std::vector<std::string> other = {"LC_ALL=nl_NL.UTF-8"};
  FormatSettings dutch = DefaultFormatSettings();
  dutch.shortDateFormat = "dd-mm-yyyy";
  WriteCachedSettings(entry.cache, {other, entry.module, entry.qtLibrary}, dutch);
  EXPECT_EQ(ReadCachedSettings(entry.cache, other, entry.module), dutch);
  EXPECT_EQ(entry.Read(), HungarianLike());
}

TEST(SettingsCache, AnEntryCountsOnlyWhileWhatItWasReadWithIsUnchanged) {
  struct {
    const char* name;
    std::function<void(CacheWithAnEntry&)> change;
  } cases[] = {
      {"another locale variable",
       [](CacheWithAnEntry& e) { e.environment.push_back("LC_TIME=de_DE.UTF-8"); }},
      {"another module", [](CacheWithAnEntry& e) { e.module = e.scratch.File("other.so"); }},
      {"the module rebuilt", [](CacheWithAnEntry& e) { WriteFile(e.module, "module, rebuilt"); }},
      {"QtCore upgraded, as a package does it",
       [](CacheWithAnEntry& e) {
         // The new file has the same bytes and so the same size. The rename puts a different file
         // at the old path, and that alone must end the entry's use.
         WriteFile(e.qtLibrary + ".new", "QtCore");
         std::rename((e.qtLibrary + ".new").c_str(), e.qtLibrary.c_str());
       }},
      {"QtCore gone", [](CacheWithAnEntry& e) { std::remove(e.qtLibrary.c_str()); }},
      {"the entry cut short",
       [](CacheWithAnEntry& e) {
         // Drops the last line. The search starts before the final newline and so finds the one
         // that ends the line before: in "a\nb\n" it starts at 2, finds 1 and leaves "a\n".
         const std::string bytes = ReadBytes(e.EntryPath());
         WriteFile(e.EntryPath(), bytes.substr(0, bytes.rfind('\n', bytes.size() - 2) + 1));
       }},
      {"the entry cut within a line",
       [](CacheWithAnEntry& e) {
         const std::string bytes = ReadBytes(e.EntryPath());
         // Takes off just the last byte, the newline, so the text of the last line is still whole
         // and the entry must be refused all the same.
         WriteFile(e.EntryPath(), bytes.substr(0, bytes.size() - 1));
       }},
      {"an entry from before the decimal separator was kept",
       [](CacheWithAnEntry& e) {
         std::string bytes = ReadBytes(e.EntryPath());
         // Changes the first line, which names the format and its number, as well as dropping the
         // last one, so the entry has the shape of format 1 and is not merely cut short.
         bytes.replace(0, bytes.find('\n'), "dorvena-locale-settings 1");
         WriteFile(e.EntryPath(), bytes.substr(0, bytes.rfind('\n', bytes.size() - 2) + 1));
       }},
      {"a line too many",
       [](CacheWithAnEntry& e) { WriteFile(e.EntryPath(), ReadBytes(e.EntryPath()) + "x\n"); }},
  };
  for (const auto& c : cases) {
    // Each change gets a fresh entry that has just been read with success, so the refusal
    // afterwards is due to that change.
    CacheWithAnEntry entry;
    ASSERT_TRUE(entry.Read()) << c.name;
    c.change(entry);
    EXPECT_FALSE(entry.Read()) << c.name;
  }
}

TEST(SettingsCache, WhatCannotBeKeptIsLeftOut) {
  ScratchFolder scratch;
  const std::string module = scratch.File("dorvena-locale.so");
  const std::string qtLibrary = scratch.File("libQt6Core.so.6");
  WriteFile(module, "module");
  WriteFile(qtLibrary, "QtCore");
  const std::vector<std::string> environment = {"LANG=hu_HU.UTF-8"};

  FormatSettings broken = HungarianLike();
  // Entries are made of lines, and a newline within a name would split one. Such settings are not
  // written at all, so the folder has no entry.
  broken.longMonthNames[4] = "má\njus";
  const std::string cache = scratch.File("cache");
  WriteCachedSettings(cache, {environment, module, qtLibrary}, broken);
  EXPECT_FALSE(ReadCachedSettings(cache, environment, module));
  EXPECT_TRUE(EntriesOf(cache).empty());

  // A folder that cannot be made: nothing written, nothing thrown.
  const std::string underAFile = module + "/cache";
  WriteCachedSettings(underAFile, {environment, module, qtLibrary}, HungarianLike());
  EXPECT_FALSE(ReadCachedSettings(underAFile, environment, module));
  EXPECT_FALSE(ReadCachedSettings("", environment, module));
}

}  // namespace
}  // namespace dorvena
