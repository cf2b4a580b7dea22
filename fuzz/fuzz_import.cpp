// Any bytes as a file of offered dates: they give dates within the plan's
// years, each on a line of the file, or are refused with the import's own
// reason. A crash, a hang or another failure is a finding.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_settings.h"
#include "import/date_import.h"

namespace {

[[noreturn]] void Unexpected(const std::string& message) {
  std::fprintf(stderr, "unexpected: %s\n", message.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dorvena;
  static const auto kSettings = fuzzing::LocaleSettings();
  static const FixedClock kClock(2026);
  if (size == 0) return 0;
  const FormatSettings& settings = kSettings[data[0] % kSettings.size()];
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    const OfferedDates offered = ReadOfferedDates(bytes, settings, {2003, 2099, nullptr, &kClock});
    const int lines = 1 + static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n') +
                                           std::count(bytes.begin(), bytes.end(), '\r'));
    for (const OfferedDate& date : offered.dates) {
      const int year = DecodeDate(date.date).year;
      if (year < 2003 || year > 2099) Unexpected("a date outside the plan's years");
      if (date.line < 1 || date.line > lines) Unexpected("a line that the file does not have");
      if (date.subject.empty() || date.subject.find_first_of("\r\n") != std::string::npos)
        Unexpected("a subject name the plan file cannot hold");
    }
    Plan plan;
    std::vector<std::string> names;
    const ImportProposal proposal = ProposeImport(offered, plan, names);
    ApplyImport(plan, names, proposal);
    if (names.size() != static_cast<std::size_t>(proposal.newSubjectCount()))
      Unexpected("subjects added other than proposed");
  } catch (const ImportRefusedError&) {
  }
  return 0;
}
