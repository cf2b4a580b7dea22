#include "app/pdf_writer_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string_view>

#include "platform/runtime/errors.h"
#include "platform/runtime/translation.h"
#include "printing/pdf_module.h"

namespace dorvena {

namespace {

[[noreturn]] void CannotLoad(const char* reason) {
  throw Exception(
      FillIn(TranslatedText("PdfWriter", "A PDF-író nem tölthető be: %1"), {reason ? reason : ""}));
}

// Without the executable's own folder the module would be looked for
// relative to the current one, where anything may lie.
std::string ModulePath() {
  char executable[PATH_MAX + 1];
  const ssize_t length = readlink("/proc/self/exe", executable, PATH_MAX);
  const std::string_view folder(executable, length > 0 ? static_cast<std::size_t>(length) : 0);
  const std::size_t slash = folder.rfind('/');
  if (slash == std::string_view::npos) {
    CannotLoad(TranslatedText("PdfWriter", "a program saját mappája nem állapítható meg").c_str());
  }
  return std::string(folder.substr(0, slash + 1)) + DORVENA_MODULE_FROM_BIN "/dorvena-pdf.so";
}

PdfModuleEntry& Entry() {
  static PdfModuleEntry entry = nullptr;
  return entry;
}

}  // namespace

void LoadPdfWriter() {
  PdfModuleEntry& entry = Entry();
  if (entry != nullptr) return;
  // Never unloaded: Qt's libraries do not expect to go away while running.
  void* module = dlopen(ModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) CannotLoad(dlerror());
  entry = reinterpret_cast<PdfModuleEntry>(dlsym(module, kPdfModuleEntryName));
  if (entry == nullptr) CannotLoad(dlerror());
}

std::string PdfBytesThroughModule(const PrintTable& table) {
  LoadPdfWriter();
  std::string bytes;
  if (!Entry()(&table, &bytes)) throw Exception(bytes);
  return bytes;
}

}  // namespace dorvena
