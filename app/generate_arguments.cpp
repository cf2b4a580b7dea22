#include "app/generate_arguments.h"

#include <cstdlib>
#include <string_view>
#include <vector>

namespace dorvena {

std::optional<GenerateArguments> ParseGenerateArguments(int argc, char** argv) {
  GenerateArguments a;
  std::vector<std::string> files;
  bool ordered = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--explain") {
      a.explain = true;
    } else if (arg == "--order" && i + 1 < argc && !ordered) {
      const std::string_view name = argv[++i];
      if (name == "gap") {
        a.order = ScheduleOrder::WidestGap;
      } else if (name == "span") {
        a.order = ScheduleOrder::ShortestSpan;
      } else {
        return std::nullopt;
      }
      ordered = true;
    } else if (arg == "--ics" && i + 2 < argc && a.calendarRow == 0) {
      const std::string row = argv[++i];
      char* end = nullptr;
      const long r = std::strtol(row.c_str(), &end, 10);
      if (row.empty() || *end != '\0' || row[0] == '+' || r < 1 || r > 0x7FFFFFFF) {
        return std::nullopt;
      }
      a.calendarRow = static_cast<int>(r);
      a.calendarFile = argv[++i];
    } else if (arg.size() > 1 && arg.substr(0, 2) == "--") {
      return std::nullopt;
    } else {
      files.emplace_back(arg);
    }
  }
  if (a.explain) {
    if (files.size() != 1 || ordered || a.calendarRow != 0) return std::nullopt;
    a.plan = files[0];
    return a;
  }
  if (files.size() != 2) return std::nullopt;
  a.plan = files[0];
  a.output = files[1];
  return a;
}

}  // namespace dorvena
