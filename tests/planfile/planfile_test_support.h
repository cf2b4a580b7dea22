#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "planfile/commands.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/integers.h"
#include "platform/runtime/messages.h"

namespace dorvena::testing {

inline FormatSettings DottedSettings() {
  FormatSettings settings = DefaultFormatSettings();
  settings.ShortDateFormat = "yyyy.MM.dd.";
  settings.DateSeparator = ".";
  return settings;
}

inline FormatSettings SlashedSettings() {
  FormatSettings settings = DefaultFormatSettings();
  settings.ShortDateFormat = "d/M/yy";
  settings.DateSeparator = "/";
  return settings;
}

class RecordingSink final : public MessageSink {
 public:
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  std::vector<std::string> messages;
};

// A fresh folder under /tmp that an unprivileged user can reach but not write.
class ScratchFolder {
 public:
  ScratchFolder() {
    char pattern[] = "/tmp/dorvena-planfile-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    path_ = pattern;
    chmod(path_.c_str(), 0755);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string File(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string path_;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Everything a command can change, as text, so that a failed expectation shows
// what differs. Slots a little past the names are included to catch strays.
inline std::string Describe(const Plan& plan, const std::vector<std::string>& names,
                            const FormatSettings& settings) {
  std::string text;
  for (const auto& name : names) text += "name [" + name + "]\n";
  const int slots = static_cast<int>(names.size()) + 2;
  for (int k = 1; k <= slots; ++k) {
    text += "subject " + IntToStr(k) + ": count " + IntToStr(plan.candidateCount(k)) + ", prep " +
            IntToStr(plan.prepDays(k)) + ", dates";
    for (DaySerial date : plan.candidateDates(k)) text += " " + DateToStr(date, settings);
    text += "\n";
  }
  text += "current " + IntToStr(plan.currentSubject()) + ", working";
  for (DaySerial date : plan.workDates()) text += " " + DateToStr(date, settings);
  return text + "\n";
}

// A plan with its selector's entries, as the window holds them.
struct PlanState {
  Plan plan;
  std::vector<std::string> names;
};

inline std::string Describe(const PlanState& state, const FormatSettings& settings) {
  return Describe(state.plan, state.names, settings);
}

}  // namespace dorvena::testing
