#pragma once

#include <string>

#include "printing/print_table.h"

namespace dorvena {

// The table as a PDF file's bytes, on the locale's paper, through the PDF
// module, which is loaded on the first call from its place beside the
// executable's folder (where the package and the build tree both put it).
// Throws Exception when it cannot be loaded or fails.
std::string PdfBytesThroughModule(const PrintTable& table);

}  // namespace dorvena
