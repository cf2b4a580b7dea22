#include "app/modules.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string_view>

#include "platform/runtime/translation.h"

namespace dorvena {

// Without the executable's own folder a module would be looked for relative
// to the current one, where anything may lie.
std::string ModulePath(const char* fileName) {
  char executable[PATH_MAX + 1];
  const ssize_t length = readlink("/proc/self/exe", executable, PATH_MAX);
  const std::string_view folder(executable, length > 0 ? static_cast<std::size_t>(length) : 0);
  const std::size_t slash = folder.rfind('/');
  if (slash == std::string_view::npos) return {};
  return std::string(folder.substr(0, slash + 1)) + DORVENA_MODULE_FROM_BIN "/" + fileName;
}

void* LoadModuleEntry(const std::string& path, const char* entryName, std::string& reason) {
  if (path.empty()) {
    reason = TranslatedText("Modules", "a program saját mappája nem állapítható meg");
    return nullptr;
  }
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* entry = module != nullptr ? dlsym(module, entryName) : nullptr;
  if (entry == nullptr) {
    const char* error = dlerror();
    reason = error != nullptr ? error : "";
  }
  return entry;
}

}  // namespace dorvena
