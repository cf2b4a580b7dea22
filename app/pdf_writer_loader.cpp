/*
 * Makes PDF bytes from a print table through a module loaded at first use. The module's entry is
 * kept in a static, so later calls skip the loading; a failed load leaves it null, and the next
 * call tries again.
 */
#include "app/pdf_writer_loader.h"

#include "app/modules.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/translation.h"
#include "printing/pdf_module.h"

namespace dorvena {

namespace {

PdfModuleEntry& Entry() {
  static PdfModuleEntry entry = nullptr;
  return entry;
}

}  // namespace

void LoadPdfWriter() {
  PdfModuleEntry& entry = Entry();
  if (entry != nullptr) return;
  std::string reason;
  entry = reinterpret_cast<PdfModuleEntry>(
      LoadModuleEntry(ModulePath("dorvena-pdf.so"), kPdfModuleEntryName, reason));
  if (entry == nullptr) {
    throw Exception(FillIn(TranslatedText("PdfWriter", "A PDF-író nem tölthető be: %1"), {reason}));
  }
}

std::string PdfBytesThroughModule(const PrintTable& table) {
  LoadPdfWriter();
  std::string bytes;
  // The one string carries the PDF's bytes on success and the error text when the entry returns
  // false.
  if (!Entry()(&table, &bytes)) throw Exception(bytes);
  return bytes;
}

}  // namespace dorvena
