#include "app/generate_arguments.h"

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

namespace dorvena {

namespace {

GenerateCommand BadUsage(std::string problem) {
  GenerateCommand command;
  command.kind = GenerateCommand::Kind::BadUsage;
  command.problem = std::move(problem);
  return command;
}

// Decimal digits only, 1 to 2147483647; 0 for anything else.
int WholeNumber(std::string_view text) {
  int row = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), row);
  if (text.empty() || text[0] == '-' || error != std::errc() || end != text.data() + text.size()) {
    return 0;
  }
  return row;
}

}  // namespace

GenerateCommand ParseGenerateCommand(int argc, char** argv) {
  GenerateCommand command;
  GenerateArguments& a = command.arguments;
  std::vector<std::string> files;
  bool ordered = false;
  bool windowed = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "--version") {
      command.kind = arg == "--help" ? GenerateCommand::Kind::Help : GenerateCommand::Kind::Version;
      return command;
    } else if (arg == "--explain") {
      a.explain = true;
    } else if (arg == "--order") {
      if (ordered) return BadUsage("--order: csak egyszer adható meg");
      if (i + 1 >= argc) {
        return BadUsage("--order: hiányzik az értéke (gap, span, retake vagy crowd)");
      }
      const std::string_view name = argv[++i];
      if (name == "gap") {
        a.order = ScheduleOrder::WidestGap;
      } else if (name == "span") {
        a.order = ScheduleOrder::ShortestSpan;
      } else if (name == "retake") {
        a.order = ScheduleOrder::MostRetakes;
      } else if (name == "crowd") {
        a.order = ScheduleOrder::LeastCrowded;
      } else {
        return BadUsage("--order: gap, span, retake vagy crowd kell, ez nem az: " +
                        std::string(name));
      }
      ordered = true;
    } else if (arg == "--window") {
      if (windowed) return BadUsage("--window: csak egyszer adható meg");
      if (i + 1 >= argc) return BadUsage("--window: hiányzik a napok száma");
      const std::string_view days = argv[++i];
      a.crowdWindow = WholeNumber(days);
      if (a.crowdWindow < kShortestCrowdWindow || a.crowdWindow > kLongestCrowdWindow) {
        return BadUsage("--window: " + std::to_string(kShortestCrowdWindow) + " és " +
                        std::to_string(kLongestCrowdWindow) +
                        " közötti napszám kell, ez nem az: " + std::string(days));
      }
      windowed = true;
    } else if (arg == "--ics") {
      if (a.calendarRow != 0) return BadUsage("--ics: csak egyszer adható meg");
      if (i + 2 >= argc || argv[i + 2][0] == '\0') {
        return BadUsage("--ics: megoldásszám és fájlnév kell utána");
      }
      const std::string_view row = argv[++i];
      a.calendarRow = WholeNumber(row);
      if (a.calendarRow == 0) {
        return BadUsage("--ics: 1-től kezdődő megoldásszám kell, ez nem az: " + std::string(row));
      }
      a.calendarFile = argv[++i];
    } else if (arg == "--csv") {
      if (!a.tableFile.empty()) return BadUsage("--csv: csak egyszer adható meg");
      if (i + 1 >= argc || argv[i + 1][0] == '\0') return BadUsage("--csv: fájlnév kell utána");
      a.tableFile = argv[++i];
    } else if (arg == "--csv-separator") {
      if (a.tableSeparator != 0) return BadUsage("--csv-separator: csak egyszer adható meg");
      if (i + 1 >= argc) return BadUsage("--csv-separator: hiányzik az értéke (, ; vagy tab)");
      const std::string_view separator = argv[++i];
      if (separator == "," || separator == ";") {
        a.tableSeparator = separator[0];
      } else if (separator == "tab") {
        a.tableSeparator = '\t';
      } else {
        return BadUsage("--csv-separator: , ; vagy tab kell, ez nem az: " + std::string(separator));
      }
    } else if (arg == "--pdf") {
      if (a.printRow != 0) return BadUsage("--pdf: csak egyszer adható meg");
      if (i + 2 >= argc || argv[i + 2][0] == '\0') {
        return BadUsage("--pdf: megoldásszám és fájlnév kell utána");
      }
      const std::string_view row = argv[++i];
      a.printRow = WholeNumber(row);
      if (a.printRow == 0) {
        return BadUsage("--pdf: 1-től kezdődő megoldásszám kell, ez nem az: " + std::string(row));
      }
      a.printFile = argv[++i];
    } else if (arg.starts_with("--")) {
      return BadUsage("ismeretlen kapcsoló: " + std::string(arg));
    } else {
      files.emplace_back(arg);
    }
  }
  if (windowed && a.order != ScheduleOrder::LeastCrowded) {
    return BadUsage("--window csak --order crowd mellett adható meg");
  }
  if (a.tableSeparator != 0 && a.tableFile.empty()) {
    return BadUsage("--csv-separator csak --csv mellett adható meg");
  }
  if (a.explain) {
    if (ordered || a.calendarRow != 0 || !a.tableFile.empty() || a.printRow != 0) {
      return BadUsage("--explain mellett nem adható meg --order, --ics, --csv és --pdf");
    }
    if (files.empty()) return BadUsage("--explain: hiányzik a TERV");
    if (files.size() > 1) return BadUsage("fölösleges argumentum: " + files[1]);
    a.plan = files[0];
    return command;
  }
  if (files.empty()) return BadUsage("hiányzik a TERV és a KIMENET");
  if (files.size() == 1) return BadUsage("hiányzik a KIMENET");
  if (files.size() > 2) return BadUsage("fölösleges argumentum: " + files[2]);
  a.plan = files[0];
  a.output = files[1];
  return command;
}

}  // namespace dorvena
