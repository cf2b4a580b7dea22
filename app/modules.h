#pragma once

#include <string>

namespace dorvena {

// The path of one of dorvena-generate's modules, in their folder beside the
// executable's own (where the package and the build tree both put them);
// empty when the executable's folder cannot be told.
std::string ModulePath(const char* fileName);

// The entry of the module at path, which stays loaded: Qt's libraries do not
// expect to go away while running. nullptr, with why in reason, when the
// module or its entry cannot be loaded.
void* LoadModuleEntry(const std::string& path, const char* entryName, std::string& reason);

}  // namespace dorvena
