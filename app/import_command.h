#pragma once

#include <string>

namespace dorvena {

// dorvena-generate --import DATES PLAN: the offered dates of DATES added to
// PLAN, a new plan file when there is none, as File -> Import dates adds
// them; prints what was added and what was skipped. 0 when PLAN is written.
int RunImportCommand(const std::string& datesFile, const std::string& planFile);

}  // namespace dorvena
