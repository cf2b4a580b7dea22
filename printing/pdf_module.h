#pragma once

#include <string>

#include "printing/print_table.h"

namespace dorvena {

// dorvena-generate writes a PDF through a module it loads only when asked
// for one: the module brings Qt's GUI libraries, whose loading would double
// the time of every other start. The entry fills bytes with the PDF of the
// table on the locale's paper and returns true, or fills it with the reason
// and returns false.
using PdfModuleEntry = bool (*)(const PrintTable* table, std::string* bytes);
inline constexpr const char* kPdfModuleEntryName = "DorvenaPdfBytes";

}  // namespace dorvena
