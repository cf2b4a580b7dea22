/*
 * Turns the command line into a GenerateCommand in two stages. The loop reads the arguments from
 * left to right, fills the option fields and gathers the remaining arguments as file names; a
 * value option given twice or a bad value ends it at once with a translated problem. After the
 * loop, options are checked against each other, because they may come in any order, and then the
 * file names get their roles by position. Only the text is judged here: whether a given row or
 * offer exists is found out once the plan has been searched or diagnosed.
 */
#include "app/generate_arguments.h"

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/translation.h"
#include "search/prep_days_rule.h"

namespace dorvena {

namespace {

// The problem arrives translated and filled in. The caller prints it with the usage and exits with
// 2, so the half-filled arguments are dropped along with the local command.
GenerateCommand BadUsage(std::string problem) {
  GenerateCommand command;
  command.kind = GenerateCommand::Kind::BadUsage;
  command.problem = std::move(problem);
  return command;
}

// Decimal digits only, 1 to 2147483647; 0 for anything else.
int WholeNumber(std::string_view text) {
  // 0 can stand for failure because it is no valid row, offer or window, and the fields filled
  // from here use it for "not given".
  int row = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), row);
  // from_chars would accept "-5" and return a nonzero number that passes the callers' tests for 0,
  // hence the look at the sign. The comparison with the end refuses "12x", where parsing stops
  // after 12, and the error refuses 2147483648, which does not fit an int.
  if (text.empty() || text[0] == '-' || error != std::errc() || end != text.data() + text.size()) {
    return 0;
  }
  return row;
}

// Options and their values are placeholders: they are typed the same in
// every language.
// A pattern marked with DORVENA_TRANSLATE_NOOP, filled in after its lookup.
std::string Problem(const char* pattern, std::initializer_list<std::string_view> values) {
  return FillIn(TranslatedText("GenerateArguments", pattern), values);
}

// Takes the first file name beyond those the command accepts, so the user sees which argument to
// drop.
std::string Surplus(const std::string& argument) {
  return Problem(DORVENA_TRANSLATE_NOOP("GenerateArguments", "fölösleges argumentum: %1"),
                 {argument});
}

// These four patterns serve several options each, so the option as typed is filled in as %1.
constexpr char kGivenTwice[] =
    DORVENA_TRANSLATE_NOOP("GenerateArguments", "%1: csak egyszer adható meg");
constexpr char kRowAndFileNeeded[] =
    DORVENA_TRANSLATE_NOOP("GenerateArguments", "%1: megoldásszám és fájlnév kell utána");
constexpr char kFileNeeded[] =
    DORVENA_TRANSLATE_NOOP("GenerateArguments", "%1: fájlnév kell utána");
constexpr char kRowNeeded[] = DORVENA_TRANSLATE_NOOP(
    "GenerateArguments", "%1: 1-től kezdődő megoldásszám kell, ez nem az: %2");

}  // namespace

// Each value option looks for a repeat first, then for a missing value, and only then moves i onto
// the value. Keep that order in a new option: argv must not be read past argc, and a value must
// not come round again as an argument of its own.
GenerateCommand ParseGenerateCommand(int argc, char** argv) {
  GenerateCommand command;
  GenerateArguments& a = command.arguments;
  std::vector<std::string> files;
  // These three remember that an option was given where the field alone cannot tell: "--rule list"
  // and a window equal to the default leave their fields as they were.
  bool ordered = false;
  bool windowed = false;
  bool ruled = false;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // After "--" every argument is a file, one named "-x.txt" too.
    if (optionsEnded) {
      files.emplace_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "--version") {
      // Returns before the checks after the loop, so help is shown even beside options that
      // exclude each other. A mistake further left still wins, and "--order --help" takes --help
      // as the order's name.
      command.kind = arg == "--help" ? GenerateCommand::Kind::Help : GenerateCommand::Kind::Version;
      return command;
    } else if (arg == "--explain") {
      // Repeating --explain or --count is accepted, as the second one changes nothing.
      a.explain = true;
    } else if (arg == "--count") {
      a.count = true;
    } else if (arg == "--apply") {
      // An accepted offer number is at least 1, so a nonzero field means the option was already
      // here. --ics and --pdf rely on the same rule for their rows.
      if (a.applyOffer != 0) return BadUsage(Problem(kGivenTwice, {arg}));
      if (i + 1 >= argc) {
        return BadUsage(Problem(
            DORVENA_TRANSLATE_NOOP("GenerateArguments", "%1: hiányzik a javaslat száma"), {arg}));
      }
      const std::string_view offer = argv[++i];
      a.applyOffer = WholeNumber(offer);
      if (a.applyOffer == 0) {
        return BadUsage(
            Problem(DORVENA_TRANSLATE_NOOP("GenerateArguments",
                                           "%1: 1-től kezdődő javaslatszám kell, ez nem az: %2"),
                    {arg, offer}));
      }
    } else if (arg == "--order") {
      if (ordered) return BadUsage(Problem(kGivenTwice, {arg}));
      if (i + 1 >= argc) {
        return BadUsage(
            Problem(DORVENA_TRANSLATE_NOOP("GenerateArguments",
                                           "%1: hiányzik az értéke (%2, %3, %4 vagy %5)"),
                    {arg, "gap", "span", "retake", "crowd"}));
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
        return BadUsage(
            Problem(DORVENA_TRANSLATE_NOOP("GenerateArguments",
                                           "%1: %2, %3, %4 vagy %5 kell, ez nem az: %6"),
                    {arg, "gap", "span", "retake", "crowd", name}));
      }
      ordered = true;
    } else if (arg == "--rule") {
      if (ruled) return BadUsage(Problem(kGivenTwice, {arg}));
      // The names come from the table of rules, so the messages offer the spelling kept there.
      const std::string_view list = kPrepDaysRuleChoices[0].key;
      const std::string_view beforeExam = kPrepDaysRuleChoices[1].key;
      if (i + 1 >= argc) {
        return BadUsage(Problem(
            DORVENA_TRANSLATE_NOOP("GenerateArguments", "%1: hiányzik az értéke (%2 vagy %3)"),
            {arg, list, beforeExam}));
      }
      const std::string_view name = argv[++i];
      const std::optional<PrepDaysRule> rule = PrepDaysRuleNamed(name);
      if (!rule) {
        return BadUsage(Problem(
            DORVENA_TRANSLATE_NOOP("GenerateArguments", "%1: %2 vagy %3 kell, ez nem az: %4"),
            {arg, list, beforeExam, name}));
      }
      a.rule = *rule;
      ruled = true;
    } else if (arg == "--window") {
      if (windowed) return BadUsage(Problem(kGivenTwice, {arg}));
      if (i + 1 >= argc)
        return BadUsage(Problem(
            DORVENA_TRANSLATE_NOOP("GenerateArguments", "%1: hiányzik a napok száma"), {arg}));
      const std::string_view days = argv[++i];
      a.crowdWindow = WholeNumber(days);
      // Text that is no number comes back as 0, which is below the shortest window, so this one
      // test refuses both "abc" and a number out of range.
      if (a.crowdWindow < kShortestCrowdWindow || a.crowdWindow > kLongestCrowdWindow) {
        // The temporary strings from to_string live until the end of the whole expression, long
        // enough for Problem to copy them into its result through the views.
        return BadUsage(
            Problem(DORVENA_TRANSLATE_NOOP("GenerateArguments",
                                           "%1: %2 és %3 közötti napszám kell, ez nem az: %4"),
                    {arg, std::to_string(kShortestCrowdWindow), std::to_string(kLongestCrowdWindow),
                     days}));
      }
      windowed = true;
    } else if (arg == "--ics") {
      if (a.calendarRow != 0) return BadUsage(Problem(kGivenTwice, {arg}));
      // Two more arguments are needed: with --ics at i, the row is at i + 1 and the file at i + 2.
      // The bound is tested first, so the first character is read only when the argument exists.
      if (i + 2 >= argc || argv[i + 2][0] == '\0') {
        return BadUsage(Problem(kRowAndFileNeeded, {arg}));
      }
      const std::string_view row = argv[++i];
      a.calendarRow = WholeNumber(row);
      if (a.calendarRow == 0) return BadUsage(Problem(kRowNeeded, {arg, row}));
      a.calendarFile = argv[++i];
    } else if (arg == "--csv") {
      // An empty tableFile means no --csv, so an empty name is refused below; accepted, it would
      // lose the option silently and let a second --csv through. --date-counts works the same way.
      if (!a.tableFile.empty()) return BadUsage(Problem(kGivenTwice, {arg}));
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        return BadUsage(Problem(kFileNeeded, {arg}));
      }
      a.tableFile = argv[++i];
    } else if (arg == "--csv-separator") {
      if (a.tableSeparator != 0) return BadUsage(Problem(kGivenTwice, {arg}));
      if (i + 1 >= argc) {
        return BadUsage(Problem(
            DORVENA_TRANSLATE_NOOP("GenerateArguments", "%1: hiányzik az értéke (%2 %3 vagy %4)"),
            {arg, ",", ";", "tab"}));
      }
      const std::string_view separator = argv[++i];
      // The tab is spelled out as a word; every other value is refused, so 0 stays free to mean
      // "not given".
      if (separator == "," || separator == ";") {
        a.tableSeparator = separator[0];
      } else if (separator == "tab") {
        a.tableSeparator = '\t';
      } else {
        return BadUsage(Problem(
            DORVENA_TRANSLATE_NOOP("GenerateArguments", "%1: %2 %3 vagy %4 kell, ez nem az: %5"),
            {arg, ",", ";", "tab", separator}));
      }
    } else if (arg == "--pdf") {
      if (a.printRow != 0) return BadUsage(Problem(kGivenTwice, {arg}));
      if (i + 2 >= argc || argv[i + 2][0] == '\0') {
        return BadUsage(Problem(kRowAndFileNeeded, {arg}));
      }
      const std::string_view row = argv[++i];
      a.printRow = WholeNumber(row);
      if (a.printRow == 0) return BadUsage(Problem(kRowNeeded, {arg, row}));
      a.printFile = argv[++i];
    } else if (arg == "--date-counts") {
      if (!a.dateCountsFile.empty()) return BadUsage(Problem(kGivenTwice, {arg}));
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        return BadUsage(Problem(kFileNeeded, {arg}));
      }
      a.dateCountsFile = argv[++i];
    } else if (arg.starts_with("--")) {
      // Only two dashes make an option; an argument such as "-x" falls through to the files.
      return BadUsage(
          Problem(DORVENA_TRANSLATE_NOOP("GenerateArguments", "ismeretlen kapcsoló: %1"), {arg}));
    } else {
      files.emplace_back(arg);
    }
  }
  // Tested after the loop, so "--window 5 --order crowd" is as good as the other way round.
  if (windowed && a.order != ScheduleOrder::LeastCrowded) {
    return BadUsage(
        Problem(DORVENA_TRANSLATE_NOOP("GenerateArguments", "%1 csak %2 mellett adható meg"),
                {"--window", "--order crowd"}));
  }
  // The separator serves both CSV files, so either of them is enough.
  if (a.tableSeparator != 0 && a.tableFile.empty() && a.dateCountsFile.empty()) {
    return BadUsage(Problem(
        DORVENA_TRANSLATE_NOOP("GenerateArguments", "%1 csak %2 vagy %3 mellett adható meg"),
        {"--csv-separator", "--csv", "--date-counts"}));
  }
  if (a.applyOffer != 0 && !a.explain) {
    return BadUsage(
        Problem(DORVENA_TRANSLATE_NOOP("GenerateArguments", "%1 csak %2 mellett adható meg"),
                {"--apply", "--explain"}));
  }
  if (a.explain && a.count) {
    return BadUsage(
        Problem(DORVENA_TRANSLATE_NOOP("GenerateArguments", "%1 mellett nem adható meg %2"),
                {"--count", "--explain"}));
  }
  // These commands write none of the search's outputs. --window and --csv-separator need no
  // mention: the checks above let them through only beside --order, --csv or --date-counts, which
  // are refused here.
  if (a.explain || a.count) {
    const char* const alone = a.explain ? "--explain" : "--count";
    if (ordered || a.calendarRow != 0 || !a.tableFile.empty() || a.printRow != 0) {
      return BadUsage(Problem(
          DORVENA_TRANSLATE_NOOP("GenerateArguments", "%1 mellett nem adható meg %2, %3, %4 és %5"),
          {alone, "--order", "--ics", "--csv", "--pdf"}));
    }
    if (!a.dateCountsFile.empty()) {
      return BadUsage(
          Problem(DORVENA_TRANSLATE_NOOP("GenerateArguments", "%1 mellett nem adható meg %2"),
                  {alone, "--date-counts"}));
    }
    if (files.empty())
      return BadUsage(
          Problem(DORVENA_TRANSLATE_NOOP("GenerateArguments", "%1: hiányzik a TERV"), {alone}));
    // --apply reads one plan and writes another, so it takes two names; otherwise there is one.
    // files[wanted] below is then the first name too many: for "--count a b" it is files[1], "b".
    const std::size_t wanted = a.applyOffer != 0 ? 2 : 1;
    // With at least one name present, this can hold only for --apply, so the message can name it
    // outright.
    if (files.size() < wanted) {
      return BadUsage(Problem(DORVENA_TRANSLATE_NOOP("GenerateArguments", "%1: hiányzik az ÚJTERV"),
                              {"--apply"}));
    }
    if (files.size() > wanted) return BadUsage(Surplus(files[wanted]));
    a.plan = files[0];
    if (a.applyOffer != 0) a.newPlan = files[1];
    return command;
  }
  if (files.empty())
    return BadUsage(
        Problem(DORVENA_TRANSLATE_NOOP("GenerateArguments", "hiányzik a TERV és a KIMENET"), {}));
  if (files.size() == 1)
    return BadUsage(Problem(DORVENA_TRANSLATE_NOOP("GenerateArguments", "hiányzik a KIMENET"), {}));
  if (files.size() > 2) return BadUsage(Surplus(files[2]));
  // The kind has stayed Run since the command was made; from here the plan and the output are both
  // set.
  a.plan = files[0];
  a.output = files[1];
  return command;
}

}  // namespace dorvena
