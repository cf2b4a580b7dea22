// Any bytes as a plan file: it loads, or fails with one of the reader's own
// messages. A crash, a hang or an allocation past the limits is a finding.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_settings.h"
#include "planfile/planfile.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/textfile.h"

namespace {

// The size check must come first: for a text shorter than the tail the subtraction would wrap
// round to a huge position, and compare would throw.
bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

[[noreturn]] void Unexpected(const std::string& message) {
  std::fprintf(stderr, "unexpected failure: %s\n", message.c_str());
  std::abort();
}

}  // namespace

// An exception that matches none of the handlers leaves the function and ends the run, so it
// counts as a finding too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dorvena;
  static const auto kSettings = fuzzing::LocaleSettings();
  if (size == 0) return 0;
  // The first byte chooses the date format and the rest is the file: with 5 locales, a first byte
  // of 7 gives index 2, dd.mm.yy. The size check above keeps data[0] and size - 1 valid.
  const FormatSettings& settings = kSettings[data[0] % kSettings.size()];
  TextReader reader =
      TextReader::FromBytes(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  try {
    const PlanFileContents contents = ReadPlan(reader, settings, FixedClock(2026));
    if (contents.names.size() > static_cast<std::size_t>(kMaxPlanSubjects)) {
      Unexpected("more subjects than the limit");
    }
  } catch (const PlanFileLimitError& e) {
    if (e.Message().find(". sor: ") == std::string::npos ||
        e.Message().find(", több a megengedett ") == std::string::npos) {
      Unexpected(e.Message());
    }
  } catch (const EInOutError& e) {
    if (e.Message() != "Invalid numeric input") Unexpected(e.Message());
  } catch (const EConvertError& e) {
    if (e.Message().rfind("'", 0) != 0 || !EndsWith(e.Message(), "' is not a valid date")) {
      Unexpected(e.Message());
    }
  }
  return 0;
}
