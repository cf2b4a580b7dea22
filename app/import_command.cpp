/*
 * Adds the dates offered in one file to a plan and writes the plan back, from the command line.
 * The offered dates are matched against the plan's contents to make a proposal; the same proposal
 * is then applied to the plan and later described on standard output. Failures arrive as
 * exceptions, and their text goes to standard error with exit code 1.
 */
#include "app/import_command.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <vector>

#include "app/tool_locale.h"
#include "import/date_import.h"
#include "planfile/planfile.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/translation.h"

namespace dorvena {

namespace {
// The years the main window's year selector offers.
constexpr int kFirstYear = 2003;
constexpr int kLastYear = 2099;
}  // namespace

int RunImportCommand(const std::string& datesFile, const std::string& planFile) {
  try {
    const FormatSettings settings = ToolFormatSettings();
    // Read first: a refused file leaves PLAN as it was.
    const OfferedDates offered = ReadOfferedDatesFile(
        datesFile, settings, {kFirstYear, kLastYear, &ToolTimeZones(), nullptr});
    PlanFileContents contents;
    std::error_code unknown;
    // When there is no such file, contents stays as constructed and the import builds on that.
    if (std::filesystem::exists(planFile, unknown)) contents = ReadPlanFile(planFile, settings);
    const ImportProposal proposal = ProposeImport(offered, contents.plan, contents.names);
    ApplyImport(contents.plan, contents.names, proposal);
    WritePlanFile(planFile, contents.plan, contents.names, settings);
    // Described only after the write has succeeded, so a plan that could not be written never has
    // its dates listed as added.
    for (const std::string& line : DescribeImport(proposal, settings)) {
      std::fwrite(line.data(), 1, line.size(), stdout);
      std::fputc('\n', stdout);
    }
    return 0;
  } catch (const std::bad_alloc&) {
    // Printed as written: a translation would need memory.
    std::fputs(DORVENA_TRANSLATE_NOOP("GenerateCommand", "Nincs elég memória.") "\n", stderr);
  } catch (const std::exception& e) {
    const std::string text = ErrorBoxText(MessageOf(e)) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
  }
  return 1;
}

}  // namespace dorvena
