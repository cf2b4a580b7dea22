#pragma once

#include <string>

#include "printing/print_table.h"

namespace dorvena {

// Loads the PDF module, once, from its place beside the executable's folder
// (where the package and the build tree both put it). Throws Exception when
// it cannot be loaded.
void LoadPdfWriter();

// The table as a PDF file's bytes, on the locale's paper, through the PDF
// module, loaded first if need be. Throws Exception when that fails.
std::string PdfBytesThroughModule(const PrintTable& table);

}  // namespace dorvena
